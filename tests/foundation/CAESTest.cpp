/*
 * Checks the AES block functions and the CAES class against fixed results, with the key bytes
 * supplied through the AesKeyMaterial setting. For the block functions one length, 16, 24 or 32,
 * is the size of both key and block. The fixture sends log lines to the shared g_logged list, so a
 * test can tell a silent success from a reported error.
 */
#include "foundation/CAES.h"

#include "foundation/Log.h"
#include "HexBytes.h"
#include "PasswordKeySetting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tal::test::ToHex;

std::vector<std::string> g_logged;
void Capture(const std::string& line) { g_logged.push_back(line); }

// Gives 00 11 22 up to ff for the first 16 bytes. After that the cast wraps: 0x11 * 16 = 0x110 is
// stored as 10.
std::vector<uint8_t> Plain(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(0x11 * i);
    return bytes;
}

class AesBlock : public tal::test::PasswordKeySetting {
protected:
    // The list is shared by all tests, so it is emptied before the sink starts to fill it.
    void SetUp() override {
        PasswordKeySetting::SetUp();
        g_logged.clear();
        tal::SetLogSink(Capture);
    }
    void TearDown() override {
        tal::SetLogSink(nullptr);
        PasswordKeySetting::TearDown();
    }
};

TEST_F(AesBlock, KeysFromTheStartOfTheMaterial) {
    // Material 00 01 .. 2f: the key of length n is 00 .. n-1, so the results
    // are the Rijndael known answers (FIPS-197 for 16 bytes).
    SetValue("AesKeyMaterial", Counting(48));
    const struct {
        size_t length;
        const char* cipherText;
    } cases[] = {
        {16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {24, "78be2d48f76d71da6966f3a175fb71ad66b70b2076c3cf1d"},
        {32, "288fa9d23d00d9dc0a39b33fa92867c6488b5e0f18a6f74c072078ec815462e6"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> data = Plain(c.length);
        ASSERT_TRUE(AesEncryptBlock24(data.data(), data.data(), c.length));  // in place
        EXPECT_EQ(ToHex(data), c.cipherText);
        std::vector<uint8_t> back(c.length);
        ASSERT_TRUE(AesDecryptBlock24(data.data(), back.data(), c.length));
        EXPECT_EQ(back, Plain(c.length));
    }
    EXPECT_TRUE(g_logged.empty());
}

TEST_F(AesBlock, KeyBytesSixteenToTwentyThreeCountOnlyForLongerKeys) {
    std::vector<uint8_t> material = Counting(48);
    SetValue("AesKeyMaterial", material);
    std::vector<uint8_t> in = Plain(24);
    uint8_t before16[16], before24[24], after16[16], after24[24];
    ASSERT_TRUE(AesEncryptBlock24(in.data(), before16, 16));
    ASSERT_TRUE(AesEncryptBlock24(in.data(), before24, 24));
    // A XOR with a nonzero value changes every one of these bytes. The 16-byte result must stay
    // and the 24-byte one must change, which also shows that the new material is used at the next
    // call.
    for (size_t i = 16; i < 24; ++i) material[i] ^= 0x5A;
    SetValue("AesKeyMaterial", material);
    ASSERT_TRUE(AesEncryptBlock24(in.data(), after16, 16));
    ASSERT_TRUE(AesEncryptBlock24(in.data(), after24, 24));
    EXPECT_EQ(ToHex(after16, 16), ToHex(before16, 16));
    EXPECT_NE(ToHex(after24, 24), ToHex(before24, 24));
}

TEST_F(AesBlock, BuiltInMaterialGivesTheSameBlockOnEveryCall) {
    std::vector<uint8_t> in = Plain(24);
    uint8_t first[24];
    ASSERT_TRUE(AesEncryptBlock24(in.data(), first, 24));
    EXPECT_NE(ToHex(first, 24), ToHex(in));
    // Equal input must give equal output each time, so no chain or other state may carry over from
    // one call to the next.
    for (int call = 0; call < 3; ++call) {
        uint8_t out[24];
        ASSERT_TRUE(AesEncryptBlock24(in.data(), out, 24));
        EXPECT_EQ(ToHex(out, 24), ToHex(first, 24));
    }
}

TEST_F(AesBlock, WrongLengthsAreRefusedAndLeaveNoClearText) {
    for (size_t length : {size_t{0}, size_t{8}, size_t{20}, size_t{40}}) {
        std::vector<uint8_t> data(48, 0x77);
        EXPECT_FALSE(AesEncryptBlock24(data.data(), data.data(), length)) << length;
        EXPECT_FALSE(AesDecryptBlock24(data.data(), data.data(), length)) << length;
        std::vector<uint8_t> want(48, 0x77);
        // A refused call zeroes the first length bytes of its output and leaves the rest alone:
        // for 20, bytes 0 to 19 are 0 and 20 to 47 stay 0x77. Length 0 clears nothing.
        std::fill(want.begin(), want.begin() + static_cast<long>(length), 0);
        EXPECT_EQ(data, want) << length;
    }
    ASSERT_FALSE(g_logged.empty());
    EXPECT_NE(g_logged[0].find("Incorrect key length"), std::string::npos) << g_logged[0];
}

TEST_F(AesBlock, ConstructorSetsTheChainFromByteSixteen) {
    SetValue("AesKeyMaterial", Counting(48));
    // The key is taken from bytes 0 to 15 and the chain from byte 16 on. CBC mixes the chain into
    // the first block, so a wrong chain would show in this single block.
    CAES cipher(16, 16);
    ASSERT_EQ(cipher.LastError(), nullptr);
    // AES-128-CBC, key 00..0f, chain 10..1f.
    std::vector<uint8_t> data = Plain(16);
    ASSERT_TRUE(cipher.Encrypt(data.data(), data.data(), 16, CRijndael::CBC));
    EXPECT_EQ(ToHex(data), "1eca870ffea114b7fd6cf363c30b96b1");
}

TEST_F(AesBlock, ConstructorWithWrongLengthsLeavesNoKey) {
    // The row with 20 for both lengths must name the key, so the key length is checked before the
    // block size.
    const struct {
        int keyLength, blockSize;
        const char* message;
    } cases[] = {{20, 16, "Incorrect key length"}, {20, 20, "Incorrect key length"}, {32, 8, "Incorrect block length"}};
    for (const auto& c : cases) {
        CAES cipher(c.keyLength, c.blockSize);
        EXPECT_STREQ(cipher.LastError(), c.message);
        uint8_t block[32] = {};
        // The failed constructor leaves an object that refuses to encrypt, and this call replaces
        // the constructor's message with its own.
        EXPECT_FALSE(cipher.EncryptBlock(block, block));
        EXPECT_STREQ(cipher.LastError(), "Object not Initialized");
    }
}

}  // namespace
