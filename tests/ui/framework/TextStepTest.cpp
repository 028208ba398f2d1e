#include "ui/framework/TextStep.h"

#include "app/CMode.h"

#include <gtest/gtest.h>

namespace {

// Two double-byte characters of code page 949.
const std::string kHan = "\xB0\xA1";
const std::string kGul = "\xB1\xDB";

TEST(TextStepTest, CutToBytesKeepsWholeCharacters) {
    SetServiceCodePage(949);
    const struct {
        std::string text;
        size_t limit;
        std::string want;
    } cases[] = {
        {"abcdef", 4, "abcd"},
        {"abc", 3, "abc"},
        {"abc", 10, "abc"},
        {"a" + kHan + "b", 2, "a"},               // the character across the cut is left out whole
        {"a" + kHan + "b", 3, "a" + kHan},        // a cut exactly after it keeps it
        {kHan + kGul, 3, kHan},
        {kHan + kGul, 4, kHan + kGul},
        {"ab\xB0", 3, "ab\xB0"},                  // a lone lead byte at the end counts as one
        {"", 5, ""},
        {"abc", 0, ""},
        {kHan, 0, ""},
        {kHan, 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tal::CutToBytes(c.text, c.limit), c.want) << c.text << " / " << c.limit;
}

TEST(TextStepTest, CutToBytesStepsByTheServiceCodePage) {
    // 0xB0 0x41 is one character in 949 but two single bytes in Latin-1.
    const std::string text = "\xB0\x41\x42";
    SetServiceCodePage(1252);
    EXPECT_EQ(tal::CutToBytes(text, 1), "\xB0");
    SetServiceCodePage(949);
    EXPECT_EQ(tal::CutToBytes(text, 1), "");
    EXPECT_EQ(tal::CutToBytes(text, 2), "\xB0\x41");
}

}  // namespace
