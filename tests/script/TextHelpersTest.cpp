/*
 * Checks two text helpers: the scrambling of texts, which must undo itself and keep each byte in
 * its class, and the lookup that turns a UI path into the folder where the file is found. The path
 * tests write files into a fresh working folder and set the process-wide sources, which TearDown
 * resets.
 */
#include "resource/CResMgr.h"
#include "script/TextScramble.h"
#include "script/UiPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(TextScramble, RoundTripAndRanges) {
    std::string all;
    // Starts at 1, because a zero byte would end the text early in the C string comparison below.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    std::string text = all;
    ScrambleText(text, 0);
    EXPECT_NE(text, all);
    for (size_t i = 0; i < all.size(); ++i) {
        unsigned char before = static_cast<unsigned char>(all[i]), after = static_cast<unsigned char>(text[i]);
        bool lower = before >= 'a' && before <= 'z', upper = before >= 'A' && before <= 'Z',
             high = before >= 0xB0 && before <= 0xBF;
        // A scrambled byte stays in its own range: a lower-case letter gives one of 26 lower-case
        // letters, 0xB0 to 0xBF one of those 16. Other bytes do not change.
        unsigned char first = lower ? 'a' : upper ? 'A' : 0xB0;
        int size = lower || upper ? 26 : 16;
        bool inside = after >= first && after < first + size;
        EXPECT_TRUE((lower || upper || high) ? inside : after == before) << i;
    }
    EXPECT_EQ(UnscrambleText(text, 0), all);
    std::string c = all;
    ScrambleText(c, 0);
    EXPECT_STREQ(UnscrambleText(c.data(), 0), all.c_str());
    std::string other = "Plain";
    // With 1 instead of 0 the text comes back as it was.
    EXPECT_EQ(UnscrambleText(other, 1), "Plain");
    EXPECT_EQ(UnscrambleText(static_cast<char*>(nullptr), 0), nullptr);
}

class UiPathTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterResourceTypes(CResMgr::GetInstance()); }
    void TearDown() override { SetUiPathSources({}); }
    tal::test::TempDir dir{true};
    // "유저인터페이스\" in code page 949.
    const std::string prefix = "\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\";
};

TEST_F(UiPathTest, CandidatesInOrder) {
    // Seven two-byte characters and the backslash.
    ASSERT_EQ(prefix.size(), 15u);
    EXPECT_EQ(ResolveUiPath(""), "");
    EXPECT_EQ(ResolveUiPath(prefix + "btn.bmp"), prefix + "btn.bmp");  // home service, no skin

    dir.Write("data/texture/skin/blue/btn.bmp", "x");
    dir.Write("data/texture/UI/btn.bmp", "x");
    UiPathSources sources;
    sources.skinFolder = [] { return std::string("skin\\blue\\"); };
    SetUiPathSources(sources);
    EXPECT_EQ(ResolveUiPath(prefix + "btn.bmp"), "skin\\blue\\btn.bmp");
    // The skin has no such file, so the path stays as given.
    EXPECT_EQ(ResolveUiPath(prefix + "other.bmp"), prefix + "other.bmp");

    sources.skinFolder = nullptr;
    sources.serviceType = 1;
    SetUiPathSources(sources);
    EXPECT_EQ(ResolveUiPath(prefix + "btn.bmp"), "UI\\btn.bmp");
    // Shorter than the prefix, so there is nothing to replace.
    EXPECT_EQ(ResolveUiPath("short"), "short");
}

}  // namespace
