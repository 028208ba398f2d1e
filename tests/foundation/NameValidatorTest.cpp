/*
 * Pins down how single bytes are classified and which code a whole name receives. Names are
 * Windows-1251 byte strings, so one byte is one character. The codes are answered in a fixed
 * order: empty, too long, containing a space, Latin letters and digits, Cyrillic letters and
 * digits, and finally anything else.
 */
#include "foundation/NameValidator.h"

#include <gtest/gtest.h>

namespace {

TEST(NameValidator, CharacterClassesKeepTheirEdges) {
    // The entries sit on either side of each range. 0xA8 and 0xB8 are the letter io, which
    // Windows-1251 places apart from the other Russian letters at 0xC0 to 0xFF, so their
    // neighbours must fail.
    const struct {
        unsigned char c;
        bool digit, latin, cyrillic, space;
    } cases[] = {
        {'0', true, false, false, false},   {'9', true, false, false, false},   {'/', false, false, false, false},
        {':', false, false, false, false},  {'A', false, true, false, false},   {'Z', false, true, false, false},
        {'a', false, true, false, false},   {'z', false, true, false, false},   {'@', false, false, false, false},
        {'[', false, false, false, false},  {'`', false, false, false, false},  {'{', false, false, false, false},
        {' ', false, false, false, true},   {'\t', false, false, false, false}, {0x00, false, false, false, false},
        {0xA7, false, false, false, false}, {0xA8, false, false, true, false},  {0xA9, false, false, false, false},
        {0xB7, false, false, false, false}, {0xB8, false, false, true, false},  {0xBF, false, false, false, false},
        {0xC0, false, false, true, false},  {0xDF, false, false, true, false},  {0xFF, false, false, true, false},
        {0x80, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Bytes from 0x80 up become negative where char is signed, and the classifiers must still
        // place them correctly.
        const char ch = static_cast<char>(c.c);
        EXPECT_EQ(IsDigitChar(ch), c.digit) << int(c.c);
        EXPECT_EQ(IsLatinLetter(ch), c.latin) << int(c.c);
        EXPECT_EQ(IsCyrillicLetter(ch), c.cyrillic) << int(c.c);
        EXPECT_EQ(IsSpaceChar(ch), c.space) << int(c.c);
    }
    // An empty text passes both alphabet checks, so Validate has to deal with it by a rule of its
    // own.
    EXPECT_TRUE(IsLatinAlnum(""));
    EXPECT_TRUE(IsCyrillicOrDigits(""));
    EXPECT_FALSE(HasSpace(""));
}

TEST(NameValidator, AnswersTheFirstRuleThatApplies) {
    // The upper bound is exclusive: 23 characters pass and 24 are refused.
    const NameValidator validator(1, 24);
    const std::string cyrillic = "\xC8\xE2\xE0\xED";  // a Windows-1251 name
    const struct {
        std::string name;
        uint8_t code;
    } cases[] = {
        {"", 254},
        {std::string(23, 'a'), 2},
        {std::string(24, 'a'), 248},
        {std::string(100000, 'a'), 248},
        {std::string(24, ' '), 248},  // length before spaces
        {"two words", 192},
        {" ", 192},
        {cyrillic + " " + cyrillic, 192},
        {"Hero7", 2},
        {"12345", 2},  // digits only are Latin: that rule comes first
        {cyrillic, 4},
        {cyrillic + "42", 4},
        {"\xA8\xB8", 4},
        {cyrillic + "x", 224},
        {"Hero_7", 224},
        {"Hero\t", 224},
        {std::string("ab\0cd", 5), 224},
        {"\x80\x81", 224},
    };
    for (const auto& c : cases) EXPECT_EQ(validator.Validate(c.name), c.code) << c.name.size() << " " << c.name;
}

TEST(NameValidator, ALengthBoundOfZeroOrLessRefusesEveryName) {
    // Any name is at least this long, so "a" is refused. Turned into an unsigned size, -1 would
    // become a huge limit and let it through.
    for (int32_t bound : {0, -1, INT32_MIN}) {
        const NameValidator validator(0, bound);
        EXPECT_EQ(validator.Validate("a"), 248) << bound;
        // Emptiness is decided before length, so the bound does not change this answer.
        EXPECT_EQ(validator.Validate(""), 254) << bound;
    }
}

}  // namespace
