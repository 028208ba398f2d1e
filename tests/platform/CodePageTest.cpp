#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace tal::platform {
namespace {

struct CodePageCase {
    int codePage;
    std::string bytes;
    std::string utf8;
};

class CodePageTable : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTable, ConvertsBothWays) {
    const auto& c = GetParam();
    EXPECT_EQ(ToUtf8(c.codePage, c.bytes), c.utf8);
    EXPECT_EQ(FromUtf8(c.codePage, c.utf8), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, CodePageTable,
    ::testing::Values(CodePageCase{949, "\xB0\xA1", "\xEA\xB0\x80"},           // Hangul GA
                      CodePageCase{932, "\x82\xA0", "\xE3\x81\x82"},           // Hiragana A
                      CodePageCase{936, "\xC4\xE3", "\xE4\xBD\xA0"},           // "ni"
                      CodePageCase{950, "\xA7\x41", "\xE4\xBD\xA0"},           // "ni"
                      CodePageCase{874, "\xA1", "\xE0\xB8\x81"},               // Thai KO KAI
                      CodePageCase{1251, "\xC0", "\xD0\x90"},                  // Cyrillic A
                      CodePageCase{1252, "caf\xE9", "caf\xC3\xA9"},
                      CodePageCase{1258, "abc", "abc"}));

TEST(CodePage, SupportsTheServiceCodePages) {
    for (int cp : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
        EXPECT_TRUE(IsSupportedCodePage(cp)) << cp;
    EXPECT_FALSE(IsSupportedCodePage(437));
}

TEST(CodePage, BadBytesBecomeReplacementCharacters) {
    // A lone lead byte at the end and an invalid pair in the middle.
    EXPECT_EQ(ToUtf8(949, "a\xFF\xFF" "b\xB0"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(FromUtf8(1252, "\xE4\xBD\xA0x"), "?x");
}

TEST(CodePage, SevenBitTextIsTheSameInEveryCodePage) {
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    for (int cp : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        EXPECT_EQ(ToUtf8(cp, ascii), ascii) << cp;
        EXPECT_EQ(FromUtf8(cp, ascii), ascii) << cp;
        // The same bytes after a character that needs the converter.
        EXPECT_EQ(FromUtf8(cp, ToUtf8(cp, "\xA1" + ascii)).substr(1), ascii) << cp;
    }
}

TEST(CodePage, AConversionThatStoppedHalfwayLeavesNothingForTheNext) {
    // A lead byte without its second half, then whole characters: each
    // conversion starts afresh.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(ToUtf8(949, "\xB0"), "\xEF\xBF\xBD");
        EXPECT_EQ(ToUtf8(949, "\xB0\xA1"), "\xEA\xB0\x80");
        EXPECT_EQ(FromUtf8(949, "\xEA\xB0"), "?");
        EXPECT_EQ(FromUtf8(949, "\xEA\xB0\x80"), "\xB0\xA1");
    }
}

TEST(CodePage, Utf32) {
    EXPECT_EQ(ToUtf32(949, "A\xB0\xA1"), std::u32string(U"A\uAC00"));
}

TEST(CodePage, Utf16BothWays) {
    // A character outside the basic plane goes as a surrogate pair (UTF-8
    // passes it through); one without its partner comes back as U+FFFD ('?'
    // in a code page that lacks it).
    EXPECT_EQ(ToUtf16(949, "A\xB0\xA1"), std::u16string(u"A\uAC00"));
    EXPECT_EQ(ToUtf16(65001, "\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
    EXPECT_EQ(FromUtf16(65001, u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(FromUtf16(949, u"\uAC00z"), "\xB0\xA1z");
    EXPECT_EQ(FromUtf16(65001, std::u16string{u'a', 0xD83D, u'b', 0xDE00}), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(FromUtf16(949, std::u16string(1, u'\xD83D')), "?");
}

TEST(CharsetToCodePage, Table) {
    const int table[][2] = {{128, 932},  {129, 949},  {134, 936},  {136, 950}, {161, 1253}, {162, 1254},
                            {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
                            {238, 1250}, {0, 1252},   {1, 1252},   {255, 1252}};
    for (const auto& row : table) EXPECT_EQ(CharsetToCodePage(row[0]), row[1]) << row[0];
}

}  // namespace
}  // namespace tal::platform
