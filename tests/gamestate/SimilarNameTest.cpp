#include "gamestate/CGameState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SimilarNameTest, LookAlikeRules) {
    constexpr int kSimilar = 0, kDifferent = 1;
    struct Case {
        const char* tested;
        const char* listed;
        int answer;
    };
    const Case cases[] = {
        {"Alice", "Alice", kSimilar},
        {"Ilse", "lIse", kSimilar},            // upper-case I and lower-case l look alike
        {"xxMorgana", "Morgana", kSimilar},    // two characters in front
        {"xMorgana", "Morgana", kSimilar},     // one character in front
        {"Morganaz", "Morgana", kSimilar},     // one longer, equal over the listed length
        {"Morgxnaz", "Morgana", kSimilar},     // one longer, one compared position differs
        {"Mxrgxnxz", "Morgana", kDifferent},   // one longer, three differ, no skip repairs them
        {"Mxrgyna", "Morgana", kSimilar},      // two positions differ
        {"Mxrgynz", "Morgana", kDifferent},    // three differ, no single skip repairs them
        {"Morgxana", "Morgana", kSimilar},     // one character of the tested name skipped
        {"Morgana", "", kDifferent},
        {"", "Morgana", kDifferent},
        {"abcdefghijk", "zzzzzzz", kDifferent},  // lengths differ by four, nothing shifted matches
        {"qwertyMorgana", "Morgana", kDifferent},  // six in front is beyond the shifted tests
        // Only the first 23 bytes take part.
        {"abcdefghijklmnopqrstuvwXYZ", "abcdefghijklmnopqrstuvwQRS", kSimilar},
    };
    for (const Case& c : cases) EXPECT_EQ(CGameState::IsSimilarName(c.tested, c.listed), c.answer) << c.tested << " / " << c.listed;
}

TEST(DigitCodeTest, ThreeLastDigitsStandApart) {
    EXPECT_EQ(CGameState::NumberToDigitCode(0), "");
    const std::string small = CGameState::NumberToDigitCode(907);
    EXPECT_EQ(small.size(), 3u);
    EXPECT_EQ(small.find('-'), std::string::npos);

    for (uint32_t n : {1000u, 123456u, 4294967295u}) {
        const std::string code = CGameState::NumberToDigitCode(n);
        const std::string digits = std::to_string(n);
        ASSERT_EQ(code.size(), digits.size() + 1) << n;
        EXPECT_EQ(code.find('-'), code.size() - 4) << code;
        EXPECT_EQ(code.rfind('-'), code.size() - 4) << code;
    }

    // One digit maps to one code character, the same everywhere.
    std::string seen;
    for (uint32_t d = 1; d <= 9; ++d) seen += CGameState::NumberToDigitCode(d);
    seen += CGameState::NumberToDigitCode(10).substr(1);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, "0123456789");
    EXPECT_EQ(CGameState::NumberToDigitCode(1000).substr(2), std::string(3, CGameState::NumberToDigitCode(10)[1]));
}

}  // namespace
