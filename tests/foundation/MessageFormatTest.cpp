#include "foundation/MessageFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatMessageText, Table) {
    using tal::FormatMessageText;
    EXPECT_EQ(FormatMessageText("%1.2d-%1.2d-%1.2d %1.2d:%1.2d:%1.2d", {2024, 3, 9, 7, 5, 0}),
              "2024-03-09 07:05:00");
    EXPECT_EQ(FormatMessageText("%s has %4d", {"Ann", 12}), "Ann has   12");
    EXPECT_EQ(FormatMessageText("%-5s|%05d|%x|%X|%u", {"ab", -42, 255, 255, -1}), "ab   |-0042|ff|FF|4294967295");
    EXPECT_EQ(FormatMessageText("100%% %c", {'A'}), "100% A");
    // Arguments print as what they are; missing ones print nothing.
    EXPECT_EQ(FormatMessageText("[%s] [%d]", {7, "text"}), "[7] [text]");
    EXPECT_EQ(FormatMessageText("%d and %d", {1}), "1 and ");
    // Conversions that would read memory or write through a pointer are text.
    EXPECT_EQ(FormatMessageText("%n %p %f %ls", {1, 2, 3}), "%n %p %f 1");
    EXPECT_EQ(FormatMessageText("ends in %", {}), "ends in %");
    EXPECT_EQ(FormatMessageText("no conversions", {1, 2}), "no conversions");
    // Widths from data are held to 1,024.
    EXPECT_EQ(FormatMessageText("%999999999d", {1}).size(), 1024u);
}

TEST(FormatMessageText, RealConversionsTakeRealArguments) {
    using tal::FormatMessageText;
    EXPECT_EQ(FormatMessageText("%.1f%% and %.2f x %d", {1.5, 0.25, 2.75}), "1.5% and 0.25 x 2");
    EXPECT_EQ(FormatMessageText("%s|%e|%g", {2.5, 1000.0, 0.5}), "2.5|1.000000e+03|0.5");
    // Before an argument that is not real, the conversion is text and keeps it.
    EXPECT_EQ(FormatMessageText("%f %d", {4}), "%f 4");
    EXPECT_EQ(FormatMessageText("%f", {}), "%f");
    EXPECT_EQ(FormatMessageText("%999999999f", {1.0}).size(), 1024u);
}

TEST(FormatMessageText, CutNeverSplitsADoubleBytePair) {
    // "\xB0\xA1" is one character in code page 949.
    EXPECT_EQ(tal::FormatMessageText("a\xB0\xA1\xB0\xA1", {}, 4), "a\xB0\xA1");
    EXPECT_EQ(tal::FormatMessageText("a\xB0\xA1\xB0\xA1", {}, 5), "a\xB0\xA1\xB0\xA1");
    EXPECT_EQ(tal::FormatMessageText("%d", {123456}, 3), "123");
    std::string text = "\xB0\xA1";
    tal::CutText(text, 1);
    EXPECT_EQ(text, "");
}

}  // namespace
