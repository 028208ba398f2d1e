/*
 * Checks the cipher class against fixed hex vectors and against its own inverse, then checks what
 * it refuses and what state a refusal leaves behind. Input comes from counting patterns or hex
 * strings, and many results are compared as hex text, so a mismatch shows readable bytes. A cipher
 * object refuses work until MakeKey succeeds. That call also sets the chaining block, which CBC
 * and CFB calls then move on, so a test calls MakeKey again wherever a message must start over.
 * The last tests go through free functions that take their key from settings held by the fixture.
 */
#include "foundation/CRijndael.h"

#include "HexBytes.h"
#include "PasswordKeySetting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using tal::test::FromHex;
using tal::test::ToHex;

// The cast keeps the low eight bits, so long patterns wrap: with step 0x11, byte 15 is 0xFF and
// byte 16 is 0x110, stored as 0x10.
std::vector<uint8_t> Pattern(size_t n, int step, int start = 0) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(start + step * static_cast<int>(i));
    return bytes;
}

// Key 00 01 02 ..., plaintext 00 11 22 ...: with a 16-byte block these are the
// FIPS-197 Appendix C examples; the wider blocks were cross-checked against an
// independent Rijndael implementation.
struct KnownAnswer {
    // Sizes are in bytes. The expected round count follows the larger of the two, as its number of
    // 32-bit words plus 6: block 24 with key 16 gives 6 + 6 = 12.
    int blockSize;
    int keyLength;
    int rounds;
    const char* cipherText;
};

// GoogleTest finds this overload through argument-dependent lookup; without it a failing case
// would be reported as the raw bytes of the struct.
void PrintTo(const KnownAnswer& c, std::ostream* os) { *os << "block " << c.blockSize << " key " << c.keyLength; }

class RijndaelKnownAnswer : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(RijndaelKnownAnswer, EnciphersAndDeciphersTheVector) {
    const KnownAnswer& c = GetParam();
    std::vector<uint8_t> key = Pattern(static_cast<size_t>(c.keyLength), 1);
    std::vector<uint8_t> plain = Pattern(static_cast<size_t>(c.blockSize), 0x11);
    CRijndael cipher;
    // Neither the single-block calls nor ECB chain, so a null chaining block is enough here.
    ASSERT_TRUE(cipher.MakeKey(key.data(), nullptr, c.keyLength, c.blockSize));
    EXPECT_EQ(cipher.GetRounds(), c.rounds);

    std::vector<uint8_t> out(plain.size());
    ASSERT_TRUE(cipher.EncryptBlock(plain.data(), out.data()));
    EXPECT_EQ(ToHex(out), c.cipherText);
    ASSERT_TRUE(cipher.DecryptBlock(out.data(), out.data()));  // in place
    EXPECT_EQ(out, plain);

    // Several blocks in ECB give the vector once per block.
    std::vector<uint8_t> three;
    // Equal plaintext blocks expose chaining: if anything carried over between blocks, the second
    // and third results would differ from the first.
    for (int i = 0; i < 3; ++i) three.insert(three.end(), plain.begin(), plain.end());
    std::vector<uint8_t> ecb(three.size());
    ASSERT_TRUE(cipher.Encrypt(three.data(), ecb.data(), ecb.size(), CRijndael::ECB));
    EXPECT_EQ(ToHex(ecb), std::string(c.cipherText) + c.cipherText + c.cipherText);
}

// Block sizes 16, 24 and 32 are each paired with key sizes 16, 24 and 32, so a mix-up of the two
// sizes shows in the unequal pairs.
INSTANTIATE_TEST_SUITE_P(
    Vectors, RijndaelKnownAnswer,
    ::testing::Values(
        KnownAnswer{16, 16, 10, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        KnownAnswer{16, 24, 12, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        KnownAnswer{16, 32, 14, "8ea2b7ca516745bfeafc49904b496089"},
        KnownAnswer{24, 16, 12, "e64018d211d8349b350f38893d7d23899fece7a9aca7c6ba"},
        KnownAnswer{24, 24, 12, "78be2d48f76d71da6966f3a175fb71ad66b70b2076c3cf1d"},
        KnownAnswer{24, 32, 14, "65d851df8d04b5cbb510935fdd1eb17b33efb8cb255ee712"},
        KnownAnswer{32, 16, 14, "98c6f98ba9631b91c34f431e0887c561b6ac44c985cecd38dbc4cb30b9170d2f"},
        KnownAnswer{32, 24, 14, "3c386395e910345a59a7dd165dcbda604bf072f0a03a6b0055a79b734e668868"},
        KnownAnswer{32, 32, 14, "288fa9d23d00d9dc0a39b33fa92867c6488b5e0f18a6f74c072078ec815462e6"}));

// The dedicated 16-byte calls must give the same vector as the general ones. The same object is
// then given a 24-byte block size, which must turn them off.
TEST(CRijndael, Block16PathsMatchAndRefuseOtherBlockLengths) {
    std::vector<uint8_t> key = Pattern(16, 1);
    std::vector<uint8_t> plain = Pattern(16, 0x11);
    CRijndael cipher;
    ASSERT_TRUE(cipher.MakeKey(key.data(), nullptr, 16, 16));
    uint8_t out[16];
    ASSERT_TRUE(cipher.EncryptBlock16(plain.data(), out));
    EXPECT_EQ(ToHex(out, 16), "69c4e0d86a7b0430d8cdb78070b4c55a");
    ASSERT_TRUE(cipher.DecryptBlock16(out, out));
    EXPECT_EQ(ToHex(out, 16), ToHex(plain));

    // The 16-byte path would compute a different cipher for a wider block.
    ASSERT_TRUE(cipher.MakeKey(key.data(), nullptr, 16, 24));
    EXPECT_FALSE(cipher.EncryptBlock16(plain.data(), out));
    EXPECT_STREQ(cipher.LastError(), "Incorrect block length");
    EXPECT_FALSE(cipher.DecryptBlock16(plain.data(), out));
}

// One MakeKey call that must fail, with the error text it must leave; nullKey replaces the key
// pointer by null.
struct BadKey {
    bool nullKey;
    int keyLength;
    int blockSize;
    const char* message;
};

// The table fixes the order of the checks: key pointer, key length, block length. With {true, 20,
// 20} all three are wrong and "Empty key" wins; with a real pointer the same sizes report the key
// length. The -16 entry shows that a negative multiple of 16 is refused too.
TEST(CRijndael, MakeKeyRefusesBadArgumentsInOrderAndKeepsTheOldKey) {
    std::vector<uint8_t> key = Pattern(32, 1);
    std::vector<uint8_t> plain = Pattern(16, 0x11);
    const BadKey cases[] = {
        {true, 20, 20, "Empty key"},
        {true, 16, 16, "Empty key"},
        {false, 20, 20, "Incorrect key length"},
        {false, 0, 16, "Incorrect key length"},
        {false, 16, 20, "Incorrect block length"},
        {false, 32, -16, "Incorrect block length"},
    };
    for (const BadKey& c : cases) {
        // A new object for each case, so that the first half starts without a key and proves that
        // a refused MakeKey does not count as initialization.
        CRijndael cipher;
        uint8_t out[32];
        EXPECT_FALSE(cipher.MakeKey(c.nullKey ? nullptr : key.data(), nullptr, c.keyLength, c.blockSize));
        EXPECT_STREQ(cipher.LastError(), c.message) << c.keyLength << "/" << c.blockSize;
        EXPECT_FALSE(cipher.EncryptBlock(plain.data(), out));  // still no key
        EXPECT_STREQ(cipher.LastError(), "Object not Initialized");

        // Second half: with a valid key loaded, the refused call must leave both the key and the
        // block size alone, or the encryption below would fail or give other bytes.
        ASSERT_TRUE(cipher.MakeKey(key.data(), nullptr, 16, 16));
        EXPECT_FALSE(cipher.MakeKey(c.nullKey ? nullptr : key.data(), nullptr, c.keyLength, c.blockSize));
        ASSERT_TRUE(cipher.EncryptBlock(plain.data(), out));
        EXPECT_EQ(ToHex(out, 16), "69c4e0d86a7b0430d8cdb78070b4c55a");
    }
}

TEST(CRijndael, EveryOperationNeedsAKey) {
    CRijndael cipher;
    uint8_t in[32] = {};
    // The 7 marks the first output byte, so a refused call that still wrote there would be
    // noticed. Xor changes its first argument, which is why out comes first in that call.
    uint8_t out[32] = {7};
    EXPECT_FALSE(cipher.EncryptBlock(in, out));
    EXPECT_FALSE(cipher.DecryptBlock(in, out));
    EXPECT_FALSE(cipher.EncryptBlock16(in, out));
    EXPECT_FALSE(cipher.DecryptBlock16(in, out));
    EXPECT_FALSE(cipher.Encrypt(in, out, 16, CRijndael::CBC));
    EXPECT_FALSE(cipher.Decrypt(in, out, 16, CRijndael::CBC));
    EXPECT_FALSE(cipher.Xor(out, in));
    // Read once, after the last call, so the text checked is the one Xor left; the calls before it
    // are checked by return value alone.
    EXPECT_STREQ(cipher.LastError(), "Object not Initialized");
    EXPECT_EQ(out[0], 7);
}

TEST(CRijndael, RefusesDataThatIsNotWholeBlocksAndKeepsTheChain) {
    std::vector<uint8_t> key = Pattern(16, 1);
    std::vector<uint8_t> iv = Pattern(16, 1);
    std::vector<uint8_t> data = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    // Grown from two blocks to three so that the refused length 40 still lies inside the buffer.
    data.resize(48);
    CRijndael cipher;
    // The temporary key vector lives until the end of this statement, which covers the whole
    // MakeKey call.
    ASSERT_TRUE(cipher.MakeKey(FromHex("2b7e151628aed2a6abf7158809cf4f3c").data(), iv.data(), 16, 16));
    std::vector<uint8_t> out(48, 0xEE);
    // Zero is refused although it is a multiple of 16. 40 is two and a half blocks and must be
    // refused before the two whole ones are written, which the 0xEE fill would reveal.
    for (size_t n : {size_t{0}, size_t{1}, size_t{15}, size_t{40}}) {
        EXPECT_FALSE(cipher.Encrypt(data.data(), out.data(), n, CRijndael::CBC)) << n;
        EXPECT_STREQ(cipher.LastError(), "Data not multiple of Block Size");
        EXPECT_FALSE(cipher.Decrypt(data.data(), out.data(), n, CRijndael::CFB)) << n;
    }
    EXPECT_EQ(out, std::vector<uint8_t>(48, 0xEE));
    // The expected text comes out only if the first block is still mixed with iv, so none of the
    // refused calls, encrypting or decrypting, may have moved the chain.
    ASSERT_TRUE(cipher.Encrypt(data.data(), out.data(), 32, CRijndael::CBC));
    EXPECT_EQ(ToHex(out.data(), 32), "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
}

// SP 800-38A examples (AES-128), and wider blocks cross-checked against an
// independent implementation.
struct ChainCase {
    // A plain int, passed to the cipher as it is, so an entry can also hold a bare number such as
    // the 3 below.
    int mode;
    int blockSize;
    const char* key;
    // Must decode to blockSize bytes. The key length has no field of its own, as it follows from
    // the hex text: 48 digits make a 24-byte key.
    const char* chain;
    const char* plain;
    const char* cipherText;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << "mode " << c.mode << " block " << c.blockSize; }

class RijndaelChaining : public ::testing::TestWithParam<ChainCase> {};

// Sends one message through four passes: encrypt whole, encrypt by block, decrypt whole, decrypt
// by block. The in-place result of the second pass is the input of the fourth.
TEST_P(RijndaelChaining, MatchesTheVectorInOneCallOrBlockByBlockAndInPlace) {
    const ChainCase& c = GetParam();
    const std::vector<uint8_t> key = FromHex(c.key);
    const std::vector<uint8_t> chain = FromHex(c.chain);
    const std::vector<uint8_t> plain = FromHex(c.plain);
    const size_t bs = static_cast<size_t>(c.blockSize);
    CRijndael cipher;
    ASSERT_TRUE(cipher.MakeKey(key.data(), chain.data(), static_cast<int>(key.size()), c.blockSize));

    std::vector<uint8_t> out(plain.size());
    ASSERT_TRUE(cipher.Encrypt(plain.data(), out.data(), out.size(), c.mode));
    EXPECT_EQ(ToHex(out), c.cipherText);

    // MakeKey restarts the chain; a call per block continues it.
    ASSERT_TRUE(cipher.MakeKey(key.data(), chain.data(), static_cast<int>(key.size()), c.blockSize));
    std::vector<uint8_t> inPlace = plain;
    // A 48-byte message with 24-byte blocks takes two calls, at offsets 0 and 24; the second
    // matches only if the object kept the chain between calls.
    for (size_t at = 0; at < inPlace.size(); at += bs) {
        ASSERT_TRUE(cipher.Encrypt(inPlace.data() + at, inPlace.data() + at, bs, c.mode));
    }
    EXPECT_EQ(ToHex(inPlace), c.cipherText);

    ASSERT_TRUE(cipher.MakeKey(key.data(), chain.data(), static_cast<int>(key.size()), c.blockSize));
    std::vector<uint8_t> back(out.size());
    ASSERT_TRUE(cipher.Decrypt(out.data(), back.data(), back.size(), c.mode));
    EXPECT_EQ(back, plain);

    ASSERT_TRUE(cipher.MakeKey(key.data(), chain.data(), static_cast<int>(key.size()), c.blockSize));
    // Decrypting in place overwrites the cipher text that the next CBC or CFB block is chained to,
    // so the cipher has to keep a copy of it across calls.
    for (size_t at = 0; at < inPlace.size(); at += bs) {
        ASSERT_TRUE(cipher.Decrypt(inPlace.data() + at, inPlace.data() + at, bs, c.mode));
    }
    EXPECT_EQ(inPlace, plain);
}

constexpr char kSpKey[] = "2b7e151628aed2a6abf7158809cf4f3c";
// The same bytes as Pattern(16, 1), which the refusal test above uses as its iv.
constexpr char kSpIv[] = "000102030405060708090a0b0c0d0e0f";
constexpr char kSpPlain[] = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51";

// The entry with mode 3 holds a single block, so its by-block loops run once and tell nothing
// about carrying the chain; the other entries hold two blocks.
INSTANTIATE_TEST_SUITE_P(
    Vectors, RijndaelChaining,
    ::testing::Values(
        ChainCase{CRijndael::CBC, 16, kSpKey, kSpIv, kSpPlain,
                  "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
        ChainCase{CRijndael::CFB, 16, kSpKey, kSpIv, kSpPlain,
                  "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"},
        ChainCase{3, 16, kSpKey, kSpIv, "00112233445566778899aabbccddeeff", "8df4e9aac5c7573a27d8d055d6e4d64b"},
        ChainCase{CRijndael::CBC, 24, "000102030405060708090a0b0c0d0e0f1011121314151617",
                  "808182838485868788898a8b8c8d8e8f9091929394959697",
                  "00112233445566778899aabbccddeeff102132435465768798a9bacbdcedfe0f"
                  "2031425364758697a8b9cadbecfd0e1f",
                  "118286d3943db939042b0acf8c234039482b03aef53ba2c6"
                  "ea2b2759b48836f2338362a377157be35b25f2cb7e2c91b7"},
        ChainCase{CRijndael::CBC, 32, "000102030405060708090a0b0c0d0e0f1011121314151617",
                  "808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f",
                  "00112233445566778899aabbccddeeff102132435465768798a9bacbdcedfe0f"
                  "2031425364758697a8b9cadbecfd0e1f30415263748596a7b8c9daebfc0d1e2f",
                  "68406c9a52f5c05adf50c4c752720bef87a70c3a924ccc47dc041834d154cc20"
                  "d4d9b96675f96e7f821d4892aff298c1e76ad5ca940c13477b019d826743f5d3"}));

// No fixed vector here, only a round trip. A cipher that copied its input would pass that, hence
// the check that the encrypted data differs from the plaintext.
TEST(CRijndael, CfbRoundTripsWithWideBlocks) {
    std::vector<uint8_t> key = Pattern(32, 3, 5);
    std::vector<uint8_t> chain = Pattern(32, 7, 1);
    // Enough for three blocks of either size: 72 bytes for 24 and 96 for 32.
    std::vector<uint8_t> plain = Pattern(96, 13, 2);
    for (int bs : {24, 32}) {
        CRijndael cipher;
        ASSERT_TRUE(cipher.MakeKey(key.data(), chain.data(), 32, bs));
        std::vector<uint8_t> data(plain.begin(), plain.begin() + 3 * bs);
        ASSERT_TRUE(cipher.Encrypt(data.data(), data.data(), data.size(), CRijndael::CFB));
        EXPECT_NE(ToHex(data), ToHex(std::vector<uint8_t>(plain.begin(), plain.begin() + 3 * bs)));
        // Encryption moved the chain on, so decryption needs it set back to the same start.
        ASSERT_TRUE(cipher.MakeKey(key.data(), chain.data(), 32, bs));
        ASSERT_TRUE(cipher.Decrypt(data.data(), data.data(), data.size(), CRijndael::CFB));
        EXPECT_EQ(data, std::vector<uint8_t>(plain.begin(), plain.begin() + 3 * bs)) << bs;
    }
}

TEST(CRijndael, XorCoversOneBlock) {
    std::vector<uint8_t> key = Pattern(16, 1);
    CRijndael cipher;
    ASSERT_TRUE(cipher.MakeKey(key.data(), nullptr, 16, 24));
    // Both buffers are longer than the 24-byte block. The first 24 bytes become 0xF0 ^ 0x0F = 0xFF
    // and the last 8 must stay 0xF0, so an overrun shows.
    std::vector<uint8_t> buf(32, 0xF0);
    std::vector<uint8_t> other(32, 0x0F);
    ASSERT_TRUE(cipher.Xor(buf.data(), other.data()));
    EXPECT_EQ(buf, [] {
        std::vector<uint8_t> want(32, 0xFF);
        for (size_t i = 24; i < 32; ++i) want[i] = 0xF0;
        return want;
    }());
}

// The password helpers read their key material from the settings.
class PasswordBlocks : public tal::test::PasswordKeySetting {};

// The expected texts are the entries above for block 24 with key 24 and block 32 with key 32, so
// each helper uses as many leading key bytes as its block is long.
TEST_F(PasswordBlocks, UseTheKeyAndChainSettingsAndInvertEachOther) {
    // With the key block 00 01 02 ... the helpers compute the known answers.
    SetValue("KeyBlock", Counting(32));
    // A chaining block that is not zero: if a helper mixed it in, the known answers would not come
    // out.
    SetValue("ChainBlock", Counting(32, 0x80));
    std::vector<uint8_t> plain = Pattern(32, 0x11);
    uint8_t out[32];
    ASSERT_TRUE(RijndaelEncryptBlock24(plain.data(), out));
    EXPECT_EQ(ToHex(out, 24), "78be2d48f76d71da6966f3a175fb71ad66b70b2076c3cf1d");
    ASSERT_TRUE(RijndaelDecryptBlock24(out, out));
    EXPECT_EQ(ToHex(out, 24), ToHex(plain.data(), 24));
    ASSERT_TRUE(RijndaelEncryptBlock32(plain.data(), out));
    EXPECT_EQ(ToHex(out, 32), "288fa9d23d00d9dc0a39b33fa92867c6488b5e0f18a6f74c072078ec815462e6");
    ASSERT_TRUE(RijndaelDecryptBlock32(out, out));
    EXPECT_EQ(ToHex(out, 32), ToHex(plain));
}

TEST_F(PasswordBlocks, AreTheSameOnEveryCallAndTheChainPlaysNoPart) {
    std::vector<uint8_t> plain = Pattern(32, 5, 9);
    uint8_t first24[24];
    uint8_t first32[32];
    ASSERT_TRUE(RijndaelEncryptBlock24(plain.data(), first24));
    ASSERT_TRUE(RijndaelEncryptBlock32(plain.data(), first32));
    SetValue("ChainBlock", Counting(32, 0x40));
    // The two sizes alternate, so state left behind by one helper would disturb the other's result
    // on the next call.
    for (int call = 0; call < 3; ++call) {
        uint8_t out[32];
        ASSERT_TRUE(RijndaelEncryptBlock24(plain.data(), out));
        EXPECT_EQ(ToHex(out, 24), ToHex(first24, 24));
        ASSERT_TRUE(RijndaelEncryptBlock32(plain.data(), out));
        EXPECT_EQ(ToHex(out, 32), ToHex(first32, 32));
    }
    // A different key block gives a different result.
    SetValue("KeyBlock", Counting(32, 1));
    // Helpers have already run with the old key by now, so a differing result shows that the
    // setting is read again and not kept from the first call.
    uint8_t other[24];
    ASSERT_TRUE(RijndaelEncryptBlock24(plain.data(), other));
    EXPECT_NE(ToHex(other, 24), ToHex(first24, 24));
}

}  // namespace
