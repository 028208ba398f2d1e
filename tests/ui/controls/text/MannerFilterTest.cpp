/*
 * Checks the word filter that finds listed words in chat text and overwrites them with stars.
 * CMannerFilter is a singleton, so the word list is emptied before and after a fixture test, and
 * code page 949 is set first because matching and lowering must tell double-byte characters from
 * single bytes. Words come from AddWord or from a file, and IsClean and MaskText have to agree on
 * the same text.
 */
#include "ui/controls/text/MannerFilter.h"

#include "app/CMode.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class MannerFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetServiceCodePage(949);
        filter.ClearWords();
    }
    void TearDown() override { filter.ClearWords(); }
    std::string Masked(const std::string& text) {
        std::string out = text;
        // With a null buffer MaskText works on the string; the table test below also passes a
        // buffer, which is masked in place.
        filter.MaskText(nullptr, out);
        return out;
    }
    CMannerFilter& filter = CMannerFilter::GetInstance();
};

const std::string kHan2 = "\xB0\xA1\xB0\xA2";  // two double-byte characters

TEST_F(MannerFilterTest, EmptyListAndEmptyTextAreClean) {
    EXPECT_TRUE(filter.IsClean("anything at all"));
    filter.AddWord("grub");
    EXPECT_TRUE(filter.IsClean(""));
    EXPECT_FALSE(filter.ContainsWord(""));
}

TEST_F(MannerFilterTest, FindsAndMasksWords) {
    filter.AddWord("GruB");
    filter.AddWord(kHan2);
    filter.AddWord("   ");
    // The entry made only of blanks is not added.
    EXPECT_EQ(filter.WordCount(), 2u);
    const struct {
        std::string text;
        bool clean;
        std::string masked;
    } cases[] = {
        {"a GRUB b", false, "a **** b"},
        {"a gRuB b grub", false, "a **** b ****"},
        {"<ITEML>grub</ITEML>", true, "<ITEML>grub</ITEML>"},
        {"<ITEML>000010jn</ITEML>grub", false, "<ITEML>000010jn</ITEML>****"},
        {"<iteml>grub", false, "<iteml>****"},
        {"x" + kHan2 + "y", false, "x**y"},
        // The trail byte B0 of the first character and the next lead byte
        // never start a match.
        {"\xB0\xB0\xA1\xB0\xA2z", true, "\xB0\xB0\xA1\xB0\xA2z"},
        {"gru", true, "gru"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter.IsClean(c.text.c_str()), c.clean) << c.text;
        EXPECT_EQ(Masked(c.text), c.masked) << c.text;
        std::string buffer = c.text;
        std::string unused;
        filter.MaskText(buffer.data(), unused);
        // The buffer is read up to its terminator, because the masked text can be shorter: two
        // double-byte characters become two stars, so six bytes shrink to the four of x**y.
        EXPECT_EQ(std::string(buffer.c_str()), c.masked) << c.text;
    }
}

TEST_F(MannerFilterTest, MasksTextsOfAnyLength) {
    filter.AddWord("grub");
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "a grub ";
    const std::string out = Masked(text);
    EXPECT_EQ(out.size(), text.size());
    EXPECT_EQ(out.find("grub"), std::string::npos);
}

TEST_F(MannerFilterTest, ReadsTheWordFile) {
    tal::test::TempDir dir(true);
    // A # separates words, so mire#bog gives two, while the line starting with // gives none. The
    // leading blank of the fifth line belongs to its word, which is why "a lead" is caught and
    // "lead" alone is not.
    dir.Write("data/manner.txt",
              "Grub\r\n"
              "//note#not a word\r\n"
              "mire#bog\r\n"
              "  \t\r\n"
              " lead\r\n"
              "\r\n" +
                  kHan2 + "\r\n");
    ASSERT_TRUE(filter.LoadWords("manner.txt"));
    EXPECT_FALSE(filter.IsClean("a GRUB"));
    EXPECT_FALSE(filter.IsClean("the bog"));
    EXPECT_FALSE(filter.IsClean("x mire"));
    EXPECT_TRUE(filter.IsClean("not a word"));
    EXPECT_TRUE(filter.IsClean("lead"));
    EXPECT_FALSE(filter.IsClean("a lead"));
    EXPECT_FALSE(filter.IsClean(("a" + kHan2).c_str()));
    EXPECT_FALSE(filter.LoadWords("absent.txt"));
    // A file that cannot be loaded leaves the earlier words in force.
    EXPECT_FALSE(filter.IsClean("a GRUB"));
}

TEST(ToLowerMultibyteTest, LowersOnlySingleByteCapitals) {
    SetServiceCodePage(949);
    std::string text = "AbC\xB0\x41Z";  // the trail byte 0x41 is not an 'A'
    ToLowerMultibyte(text);
    EXPECT_EQ(text, "abc\xB0\x41z");
}

}  // namespace
