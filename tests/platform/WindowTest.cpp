/*
 * Covers the platform calls around a window: display queries, message boxes, the clipboard, and
 * creating and destroying the window itself. The fixture starts SDL video with the off-screen
 * driver before each test, so no real screen is needed and message boxes answer by themselves.
 */
#include "platform/Clipboard.h"
#include "platform/Displays.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

#include "support/GlTestDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

namespace {

using namespace tal::platform;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        ASSERT_TRUE(InitVideo(error)) << error;
    }
};

TEST_F(WindowTest, DisplayModesAreSortedUniqueAndOfferTheDefaultMode) {
    const std::vector<DisplayMode> modes = EnumerateDisplayModes();
    ASSERT_FALSE(modes.empty());
    auto key = [](const DisplayMode& m) { return std::tie(m.width, m.height, m.bitsPerPixel); };
    // The tuples compare width first, then height, then depth. Strictly less between neighbours
    // proves the order and rules out duplicates in one pass.
    for (size_t i = 1; i < modes.size(); ++i) EXPECT_LT(key(modes[i - 1]), key(modes[i])) << i;
    for (int bits : {16, 32}) {
        bool found = false;
        for (const DisplayMode& m : modes) found |= m.width == 1024 && m.height == 768 && m.bitsPerPixel == bits;
        EXPECT_TRUE(found) << "1024 x 768 x " << bits;
    }
}

TEST_F(WindowTest, EveryDisplayHasItsPlaceAndModesAndUnknownOnesHaveNone) {
    ASSERT_GE(DisplayCount(), 1);
    int x = -1, y = -1, width = 0, height = 0;
    ASSERT_TRUE(DisplayBounds(0, x, y, width, height));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_EQ(EnumerateDisplayModesOf(0).size(), EnumerateDisplayModes().size()) << "the main display";
    // These are the nearest indices on either side of the valid range, which runs from 0 to
    // DisplayCount() - 1.
    for (int display : {-1, DisplayCount()}) {
        EXPECT_TRUE(EnumerateDisplayModesOf(display).empty()) << display;
        EXPECT_FALSE(DisplayBounds(display, x, y, width, height)) << display;
        EXPECT_EQ(DisplayName(display), "") << display;
    }
}

TEST_F(WindowTest, WithoutADisplayBoxesAnswerTheirFirstButton) {
    // The answer depends on the button set: Yes for a yes/no box, OK for the others.
    EXPECT_EQ(ShowMessageBox("caption", "question", MB_YESNO), IDYES);
    EXPECT_EQ(ShowMessageBox("caption", "question", MB_OKCANCEL), IDOK);
    EXPECT_EQ(ShowMessageBox("caption", "note", MB_OK), IDOK);
}

TEST_F(WindowTest, ClipboardTakesText) { EXPECT_TRUE(SetClipboardText("Talvenor \xC3\xA9")); }

TEST_F(WindowTest, CreatesWindowsAndRefusesEmptyOnes) {
    Window window;
    std::string error;
    ASSERT_TRUE(window.Create("Talvenor", 40, 30, false, error)) << error;
    tal::test::KeepLoadedLibraries();
    EXPECT_TRUE(window.IsOpen());
    int width = 0, height = 0;
    window.ClientSize(width, height);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    EXPECT_TRUE(window.PumpEvents());
    window.Destroy();
    EXPECT_FALSE(window.IsOpen());
    // One zero side is enough for a refusal, and the reason must be left in error.
    EXPECT_FALSE(window.Create("Talvenor", 0, 30, false, error));
    EXPECT_NE(error, "");
}

}  // namespace
