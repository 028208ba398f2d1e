/*
 * Checks Md5Context against known digests and against its own results for the same data fed
 * differently. The first Digest helper runs the whole sequence, Init, the Update calls and Final,
 * and returns the digest as hex; the string overload hands it the text in one piece. Message
 * supplies fixed bytes for the longer tests. The last two tests compare whole objects byte by
 * byte, which covers the private state too.
 */
#include "foundation/Md5Context.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using tal::test::ToHex;

std::string Digest(const uint8_t* data, size_t size, const std::vector<int>& pieces = {}) {
    Md5Context md5;
    md5.Init();
    size_t at = 0;
    // The pattern repeats until the data runs out, and the last piece is cut to what is left. With
    // {10, 54, 128} and 1000 bytes, five rounds take 960, then come 10 and 30. A pattern needs a
    // positive entry, or the loop would not end.
    for (size_t i = 0; at < size; ++i) {
        size_t piece = pieces.empty() ? size : static_cast<size_t>(pieces[i % pieces.size()]);
        if (piece > size - at) piece = size - at;
        md5.Update(data + at, static_cast<int>(piece));
        at += piece;
    }
    uint8_t digest[16];
    md5.Final(digest);
    return ToHex(digest, 16);
}

std::string Digest(const std::string& text) {
    return Digest(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::vector<uint8_t> Message(size_t n) {
    std::vector<uint8_t> bytes(n);
    // The value wraps at 256: index 36 gives 255, index 37 gives 6. As 7 is odd, the sequence
    // repeats only after 256 bytes, so neighbouring 64-byte blocks differ.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

TEST(Md5Context, Rfc1321TestSuite) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Digest(c.text), c.digest) << '"' << c.text << '"';
}

// Lengths around the padding boundaries: 55 bytes fit one final block, 56 to
// 63 need two, 64 is followed by a block of padding alone.
TEST(Md5Context, LengthsAroundThePaddingBoundaries) {
    // Padding needs 9 bytes, a marker and the 8-byte length, and 55 + 9 = 64. 119 and 120 test the
    // same edge after one full block.
    const struct {
        size_t length;
        const char* digest;
    } cases[] = {
        {55, "52c0e574e1198de5fe3f8f11440dcb1b"},   {56, "46c9907fc908ee68b1e7b8e71286a518"},
        {63, "a62f6d59e837867693f042f5b8f5a236"},   {64, "7160b8fb5e9e4023d549c3971fbaeead"},
        {65, "70bd662e7aefbda85a0f7244167b7897"},   {119, "e84905d4214f4d1ca56c2cdcc152b143"},
        {120, "e3eb5a6c8669ea01a8c185b8abc8a5dc"},  {128, "10b2da1a82f16d99a81a7203fe9f02cb"},
        {1000, "10046f077f2082ac19676b8079f1cb1a"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> message = Message(c.length);
        EXPECT_EQ(Digest(message.data(), message.size()), c.digest) << c.length;
    }
}

TEST(Md5Context, PiecesOfAnySizeGiveTheOneShotDigest) {
    const std::vector<uint8_t> message = Message(1000);
    const std::string whole = "10046f077f2082ac19676b8079f1cb1a";
    // {10, 54, 128} fills a started block exactly and then passes two whole ones; {127, 1, 64}
    // leaves 63 bytes waiting and completes the block with one more.
    const std::vector<std::vector<int>> patterns = {
        {1}, {3}, {63}, {64}, {65}, {64, 1}, {10, 54, 128}, {0, 7, 200}, {127, 1, 64},
    };
    for (const auto& pieces : patterns) {
        EXPECT_EQ(Digest(message.data(), message.size(), pieces), whole) << ::testing::PrintToString(pieces);
    }
}

TEST(Md5Context, UnalignedDataGivesTheSameDigest) {
    const std::vector<uint8_t> message = Message(200);
    std::vector<uint8_t> shifted(message.size() + 3);
    for (size_t offset : {size_t{1}, size_t{2}, size_t{3}}) {
        std::memcpy(shifted.data() + offset, message.data(), message.size());
        EXPECT_EQ(Digest(shifted.data() + offset, message.size(), {64}), Digest(message.data(), message.size()));
    }
}

TEST(Md5Context, NonPositiveLengthTakesNothing) {
    Md5Context md5;
    md5.Init();
    const std::vector<uint8_t> message = Message(10);
    md5.Update(message.data(), 10);
    const Md5Context before = md5;
    md5.Update(message.data(), 0);
    md5.Update(message.data(), -1);
    md5.Update(message.data(), INT32_MIN);
    EXPECT_EQ(std::memcmp(&before, &md5, sizeof md5), 0);
}

TEST(Md5Context, FinalLeavesNothingOfTheMessageBehind) {
    Md5Context md5;
    md5.Init();
    const std::string secret = "key-and-password";
    md5.Update(reinterpret_cast<const uint8_t*>(secret.data()), static_cast<int>(secret.size()));
    uint8_t digest[16];
    md5.Final(digest);
    // Final must leave the object byte for byte like a value-initialised one. The digest is
    // compared as well, which shows that the wiping did not spoil the result.
    const Md5Context cleared{};
    EXPECT_EQ(std::memcmp(&cleared, &md5, sizeof md5), 0);
    EXPECT_EQ(ToHex(digest, 16), Digest(secret));
}

}  // namespace
