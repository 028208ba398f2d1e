// The Thai lexicon: a trie built by our own serializer, read back, checked
// against damaged files; the word break's fixed rules.
#include "app/CThaiWordBreaker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Thai words in code page 874 (consonants 0xA1-0xCE, vowels after).
const std::string kWordA = "\xA1\xD2";          // consonant + following vowel
const std::string kWordAB = "\xA1\xD2\xC3";     // longer word sharing the prefix
const std::string kWordC = "\xBB\xD2\xA1";

// kWordA goes in twice, so each test on this lexicon also covers a duplicate word, which must
// leave the trie as a single insertion would.
std::vector<uint8_t> BuildLexicon() {
    CThaiLexicon lexicon;
    for (const std::string& w : {kWordA, kWordAB, kWordC, kWordA}) lexicon.AddWord(w);
    return lexicon.Serialize();
}

// Overwrites four bytes in place, lowest byte first: 0x7FFFFFFF becomes FF FF FF 7F. The file must
// already reach at + 4 bytes, since nothing here grows it or checks the range.
void PutU32(std::vector<uint8_t>& file, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(ThaiLexicon, WordsRoundTripThroughTheTrie) {
    CThaiLexicon lexicon;
    ASSERT_TRUE(lexicon.LoadFromBytes(BuildLexicon()));
    EXPECT_TRUE(lexicon.IsLoaded());
    EXPECT_TRUE(lexicon.Contains(kWordA));
    EXPECT_TRUE(lexicon.Contains(kWordAB));
    EXPECT_TRUE(lexicon.Contains(kWordC));
    EXPECT_FALSE(lexicon.Contains(""));
    EXPECT_FALSE(lexicon.Contains("\xA1")) << "a prefix alone is no word";
    EXPECT_FALSE(lexicon.Contains(kWordAB + "\xA1"));
    // Two words start at the first byte, one of two bytes and one of three, so both lengths come
    // back, the shorter first.
    EXPECT_EQ(lexicon.WordEnds(kWordAB.data(), 3, 100), (std::vector<int>{2, 3}));
}

TEST(ThaiLexicon, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = BuildLexicon();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // The cut at 270 falls two bytes after the start of the check value at 268, and so before the
    // data size at 272.
    cases.push_back({"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 270)});
    cases.push_back({"data cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    {
        std::vector<uint8_t> b = good;
        b[268] ^= 1;  // check value off by one
        cases.push_back({"check value", b});
    }
    {
        std::vector<uint8_t> b = good;
        PutU32(b, 272, 0x7FFFFFFF);
        cases.push_back({"absurd data size", b});
    }
    {
        std::vector<uint8_t> b = good;
        b[280] = 0x3F;  // the root's first entry points far past the data
        b[281] = 0xFF;
        b[282] = 0xFF;
        cases.push_back({"trie offset outside the data", b});
    }
    // Each case gets a fresh lexicon, so no earlier load can hide a failure. A refused load must
    // also leave nothing searchable behind.
    for (const Case& c : cases) {
        CThaiLexicon lexicon;
        EXPECT_FALSE(lexicon.LoadFromBytes(c.bytes)) << c.name;
        EXPECT_FALSE(lexicon.IsLoaded()) << c.name;
        EXPECT_FALSE(lexicon.Contains(kWordA)) << c.name;
    }
}

TEST(ThaiWordBreaker, FixedRulesAndDictionaryWords) {
    CThaiWordBreaker breaker;
    breaker.LoadLexiconBytes(BuildLexicon());
    int out[16] = {};
    // A length of 0 makes the breaker take the text up to its terminator. Letters and digits stay
    // together in one segment of six.
    EXPECT_EQ(breaker.Break("ABC123", 0, out, 16, 0), 1);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[1], 0);

    const std::string crlf = "ab\r\ncd";
    // The segments are "ab", CR LF and "cd", each two bytes long.
    const int n = breaker.Break(crlf.c_str(), 0, out, 16, 0);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[1], 2) << "CR LF is one segment of two";

    const std::string thai = kWordAB + kWordC;
    // The longer word wins: taking the two bytes of kWordA first would leave 0xC3 over. The six
    // bytes split into 3 and 3.
    ASSERT_EQ(breaker.Break(thai.c_str(), static_cast<int>(thai.size()), out, 16, 0), 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 3);

    EXPECT_EQ(breaker.Break("abc", 0, out, 1, 0), 1) << "a full output ends the walk";
    EXPECT_EQ(breaker.Break(nullptr, 0, out, 16, 0), 0);
    EXPECT_EQ(CThaiWordBreaker::CharClass(0xA1), 0x20001u);
    EXPECT_EQ(CThaiWordBreaker::CharClass(0x20), 0x1000000u);
}

}  // namespace
