/*
 * Checks a block cipher that works on 4- or 8-byte blocks, using stored regression values and
 * round trips. A context is keyed for one block length first, and the encrypt and decrypt calls
 * then rewrite a block in place and report 0 or -1. The other tests cover refused input and a
 * single round, which uses up the context's tables by moving its position forward.
 */
#include "foundation/crypto/SmallBlockCipher.h"

#include "foundation/HexBytes.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using tal::test::TextBytes;
using tal::test::ToHex;


// The small-block cipher follows no published design and has no published
// vector: the values below are regression values of this build.
struct SmallBlockCase {
    // In bytes. It sizes the plaintext and must agree with the cipher text, which has two hex
    // digits per byte.
    int blockLength;
    const char* cipher;  // of bytes 00 01 02 ... under key "talve"; self-made regression value
};

const SmallBlockCase kSmallBlockCases[] = {{4, "0d4cb2fa"}, {8, "936f47b3c88754b4"}};

class SmallBlock : public ::testing::TestWithParam<SmallBlockCase> {};

TEST_P(SmallBlock, EnciphersToTheVectorAndBack) {
    const SmallBlockCase& c = GetParam();
    auto context = std::make_unique<SmallBlockContext>();
    ASSERT_EQ(SmallBlockSetKey(TextBytes("talve"), context.get(), c.blockLength), 0);
    // The offsets split blockLength squared into quarters: 0, 4, 8, 12 for a 4-byte block and 0,
    // 16, 32, 48 for an 8-byte one.
    EXPECT_EQ(context->offsets, (std::array<size_t, 4>{0, static_cast<size_t>(c.blockLength * c.blockLength / 4),
                                                        static_cast<size_t>(c.blockLength * c.blockLength / 2),
                                                        static_cast<size_t>(3 * c.blockLength * c.blockLength / 4)}));
    std::vector<uint8_t> plain(static_cast<size_t>(c.blockLength));
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> data = plain;
    ASSERT_EQ(SmallBlockEncrypt(data, context.get()), 0);
    EXPECT_EQ(ToHex(data), c.cipher);
    // Both directions share one context, so encryption must not leave behind a table position that
    // upsets the decryption after it.
    ASSERT_EQ(SmallBlockDecrypt(data, context.get()), 0);
    EXPECT_EQ(data, plain);

    // Every block of a sample comes back, and no two plaintexts meet.
    std::vector<std::vector<uint8_t>> seen;
    for (int n = 0; n < 64; ++n) {
        std::vector<uint8_t> block(plain.size(), static_cast<uint8_t>(n));
        // The cast wraps modulo 256, so n = 7 gives 259 - 256 = 3 and the block 03 07 07 07. The
        // remaining bytes still hold n, which keeps all 64 plaintexts distinct.
        block[0] = static_cast<uint8_t>(n * 37);
        const std::vector<uint8_t> original = block;
        ASSERT_EQ(SmallBlockEncrypt(block, context.get()), 0);
        // A cipher under one key must be one-to-one, so two different plaintexts may not share a
        // ciphertext.
        for (const auto& other : seen) EXPECT_NE(block, other);
        seen.push_back(block);
        ASSERT_EQ(SmallBlockDecrypt(block, context.get()), 0);
        EXPECT_EQ(block, original);
    }
}

INSTANTIATE_TEST_SUITE_P(SmallBlockCipher, SmallBlock, ::testing::ValuesIn(kSmallBlockCases));

TEST(SmallBlockCipher, RefusesWhatItCannotEncipher) {
    auto context = std::make_unique<SmallBlockContext>();
    const std::vector<uint8_t> key = TextBytes("key");
    // -4 is in the list because its square is 16, the same as for 4: a check made on the square
    // alone would let it through.
    for (int length : {0, 3, 5, 6, 7, 9, -4}) EXPECT_EQ(SmallBlockSetKey(key, context.get(), length), -1) << length;
    // The refused calls must leave the context unkeyed, since the first encryption below counts on
    // that.
    EXPECT_EQ(context->blockLength, 0);
    EXPECT_EQ(SmallBlockSetKey({}, context.get(), 4), -1);
    EXPECT_EQ(SmallBlockSetKey(key, nullptr, 4), -1);

    std::vector<uint8_t> block(4, 1);
    EXPECT_EQ(SmallBlockEncrypt(block, context.get()), -1);  // not keyed yet
    ASSERT_EQ(SmallBlockSetKey(key, context.get(), 4), 0);
    // Eight bytes is a valid block length in itself, but not for a context keyed for four.
    std::vector<uint8_t> wrong(8, 1);
    EXPECT_EQ(SmallBlockEncrypt(wrong, context.get()), -1);
    EXPECT_EQ(SmallBlockDecrypt(wrong, context.get()), -1);
    EXPECT_EQ(SmallBlockEncrypt(block, nullptr), -1);
    // A refused call must not have touched the caller's bytes.
    EXPECT_EQ(wrong, std::vector<uint8_t>(8, 1));
}

TEST(SmallBlockCipher, RoundRefusesLengthsAndRunningOutOfTables) {
    auto context = std::make_unique<SmallBlockContext>();
    ASSERT_EQ(SmallBlockSetKey(TextBytes("key"), context.get(), 4), 0);
    std::array<uint8_t, 4> in = {1, 2, 3, 4}, out{};
    // Both spans agree on three bytes here, so it is the length itself that is refused; the next
    // call fails on spans of unequal length.
    EXPECT_EQ(SmallBlockRound(std::span<const uint8_t>(in.data(), 3), std::span<uint8_t>(out.data(), 3), *context), -1);
    EXPECT_EQ(SmallBlockRound(std::span<const uint8_t>(in.data(), 2), out, *context), -1);
    // 16 tables: two 4-byte rounds of 8 tables each, then none are left.
    context->position = 0;
    EXPECT_EQ(SmallBlockRound(in, out, *context), 0);
    EXPECT_EQ(context->position, 8u);
    EXPECT_EQ(SmallBlockRound(in, out, *context), 0);
    // Two rounds of eight have used all 16 tables, so even a shorter round is refused.
    EXPECT_EQ(SmallBlockRound(std::span<const uint8_t>(in.data(), 2), std::span<uint8_t>(out.data(), 2), *context),
              -1);
}

}  // namespace
