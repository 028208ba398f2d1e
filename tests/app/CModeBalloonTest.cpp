// The mode's floating balloon text: what it shows, where, and how long.
#include "app/CMode.h"
#include "support/FakeBalloonHost.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tal::test::FakeBalloonHost;
using tal::test::ManualMillisecondClock;

// The mode is declared last so that it is destroyed first: a mode that still has a balloon removes
// it through the host as it goes, and the host and clock must still be there. Times below count
// from the clock's 5000 ms.
class CModeBalloonTest : public ::testing::Test {
protected:
    ManualMillisecondClock clock{5000};
    FakeBalloonHost host;
    CMode mode;

    // A plain assertion macro can't return from a function with a result, so a missing balloon
    // records a failure and hands back an empty one. The caller's checks then run on without
    // touching a null pointer.
    const FakeBalloonHost::Balloon& Shown() {
        const FakeBalloonHost::Balloon* balloon = host.Only();
        if (!balloon) ADD_FAILURE() << host.shown.size() << " balloons up";
        static const FakeBalloonHost::Balloon none;
        return balloon ? *balloon : none;
    }
};

TEST_F(CModeBalloonTest, EmptyTextMakesNoWindow) {
    // The second view is five bytes long but starts with a NUL. Checking only for a zero length
    // would let it through and make a window with no text.
    for (std::string_view text : {std::string_view(), std::string_view("\0tail", 5)}) {
        EXPECT_EQ(mode.ShowBalloonText(text, 10, 10, 0xFFFFFFFF, 0), 0);
        EXPECT_EQ(host.made, 0);
        EXPECT_EQ(mode.m_balloonWnd, 0);
    }
}

TEST_F(CModeBalloonTest, ShownOnceGoesOnTheFirstExpiryAtLeast100MsLater) {
    ASSERT_EQ(mode.ShowBalloonText("Mend the sails", 40, 50, 0xFFFFFFFF, 0), 1);
    // 99 ms after the show at 5000 is still too early, and 5100 is the first moment that may
    // remove the balloon.
    for (uint32_t later : {0u, 50u, 99u}) {
        clock.Set(5000 + later);
        mode.ExpireBalloonText();
        EXPECT_TRUE(host.removed.empty()) << later << " ms";
    }
    clock.Set(5100);
    mode.ExpireBalloonText();
    EXPECT_EQ(host.removed.size(), 1u);
    EXPECT_EQ(mode.m_balloonWnd, 0);
    clock.Advance(500);
    mode.ExpireBalloonText();
    EXPECT_EQ(host.removed.size(), 1u) << "nothing left to expire";
}

TEST_F(CModeBalloonTest, ShownEveryFrameStaysInOneWindow) {
    // The loop covers 30 x 16 = 480 ms, far past the 100 ms limit. The balloon survives because
    // each show restarts its time, so no expiry sees more than 16 ms.
    for (int frame = 0; frame < 30; ++frame) {
        mode.ShowBalloonText("Mend the sails", 40, 50, 0xFFFFFFFF, 0);
        clock.Advance(16);
        mode.ExpireBalloonText();
    }
    EXPECT_TRUE(host.removed.empty());
    EXPECT_EQ(host.made, 1);
    EXPECT_EQ(Shown().raised, 29) << "brought to the top each time after the first";
    // The last show was at 5464 and the clock now stands at 5580, so 116 ms have passed.
    clock.Advance(100);
    mode.ExpireBalloonText();
    EXPECT_EQ(host.removed.size(), 1u) << "gone once no one shows it";
}

TEST_F(CModeBalloonTest, HideRemovesAtOnceAndRestartsTheTime) {
    mode.ShowBalloonText("Mend the sails", 40, 50, 0xFFFFFFFF, 0);
    clock.Advance(30);
    mode.HideBalloonText();
    EXPECT_EQ(host.removed.size(), 1u);
    EXPECT_EQ(mode.m_balloonWnd, 0);
    // Hiding stamps the current time, 5000 + 30. The second hide, at 5060, finds no balloon and
    // must leave that stamp alone.
    EXPECT_EQ(mode.m_balloonTime, 5030u);
    clock.Advance(30);
    mode.HideBalloonText();
    EXPECT_EQ(mode.m_balloonTime, 5030u) << "no balloon: nothing changes";
    EXPECT_EQ(host.removed.size(), 1u);
    mode.ShowBalloonText("Mend the sails", 40, 50, 0xFFFFFFFF, 0);
    EXPECT_EQ(host.made, 2) << "a new window after a hide";
}

TEST_F(CModeBalloonTest, KeptWithinThreePixelsOfTheScreenEdges) {
    // Balloon 60 x 20 on 640 x 480: x from -3 to 583, y from -3 to 463.
    const struct {
        int x, y, width, wantX, wantY;
    } cases[] = {
        {100, 100, 60, 100, 100},  {-3, -3, 60, -3, -3},      {-10, 5, 60, -3, 5},
        {5, -50, 60, 5, -3},       {583, 463, 60, 583, 463},  {584, 464, 60, 583, 463},
        {1000, 100, 60, 583, 100}, {100, 470, 60, 100, 463},  {-500, 900, 60, -3, 463},
        {10, 10, 700, -57, 10},  // wider than the screen: its right edge wins
    };
    for (const auto& c : cases) {
        // The same balloon stays up through the cases while its width changes, so each show has to
        // work out the limits again. At width 700 the right limit is 640 + 3 - 700 = -57, which
        // overrides the left limit of -3.
        host.width = c.width;
        ASSERT_EQ(mode.ShowBalloonText("Tide chart", c.x, c.y, 0xFFFFFFFF, 0), 1);
        EXPECT_EQ(Shown().x, c.wantX) << c.x << "," << c.y << " width " << c.width;
        EXPECT_EQ(Shown().y, c.wantY) << c.x << "," << c.y << " width " << c.width;
    }
}

TEST_F(CModeBalloonTest, TextCopyBlanksUnderscoresAndStaysWithinItsBuffer) {
    // The copy holds 1,023 bytes of text. With 1,022 letters before a two-byte character, only its
    // lead byte would fit, so the whole character is dropped and 1,022 remain. An underscore turns
    // blank only where it is a character of its own; after the lead byte \x81 it is half of one.
    const std::string a1022(1022, 'a'), a1023(1023, 'a');
    const struct {
        const char* what;
        std::string text, want;
    } cases[] = {
        {"underscores", "Old_Harbour_Gate_", "Old Harbour Gate "},
        {"a trail byte like '_' stays", "\x81_x_\xB0\xA1", "\x81_x \xB0\xA1"},
        {"1,023 bytes fit", a1023, a1023},
        {"longer texts are cut", std::string(5000, 'a'), a1023},
        {"never half a character", a1022 + "\xB0\xA1" + "zz", a1022},
        {"up to the first NUL", std::string("Ebb\0flow", 8), "Ebb"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(mode.ShowBalloonText(c.text, 0, 0, 0xFFFFFFFF, 0), 1) << c.what;
        EXPECT_EQ(Shown().look.text, c.want) << c.what;
    }
}

TEST_F(CModeBalloonTest, LookOfTheBalloon) {
    // Red and blue trade places and the top byte is cleared: 0x00112233 becomes 0x00332211, and
    // 0xFFFFFF00 becomes 0x0000FFFF.
    const struct {
        uint32_t rgb;
        char flag;
        uint32_t wantColour;
    } cases[] = {
        {0x00112233, 0, 0x00332211},
        {static_cast<uint32_t>(-1), 0, 0x00FFFFFF},  // the default white
        {0xFFFFFF00, 1, 0x0000FFFF},                 // an item name's yellow; alpha dropped
    };
    for (const auto& c : cases) {
        mode.ShowBalloonText("Lantern oil", 0, 0, c.rgb, c.flag);
        const tal::BalloonLook& look = Shown().look;
        EXPECT_EQ(look.textColour, c.wantColour) << std::hex << c.rgb;
        EXPECT_EQ(look.codedText, c.flag);
        EXPECT_EQ(look.wrapBytes, 35);
        EXPECT_EQ(look.boxColour, 0x88000000u);
    }
    // A new colour or flag changes the look of the standing balloon and does not cost a second
    // window.
    EXPECT_EQ(host.made, 1);
}

TEST_F(CModeBalloonTest, NoWindowToBeHadShowsNothingAndTriesAgainLater) {
    host.canMake = false;
    clock.Advance(40);
    EXPECT_EQ(mode.ShowBalloonText("Lantern oil", 0, 0, 0xFFFFFFFF, 0), 0);
    EXPECT_EQ(mode.m_balloonWnd, 0);
    // The failed try still stamps the time, 5000 + 40.
    EXPECT_EQ(mode.m_balloonTime, 5040u);
    host.canMake = true;
    EXPECT_EQ(mode.ShowBalloonText("Lantern oil", 0, 0, 0xFFFFFFFF, 0), 1);
    // The host counts requests, the refused one included, so the one balloon that came up is
    // number two.
    EXPECT_EQ(host.made, 2);
}

TEST_F(CModeBalloonTest, ABalloonTheWindowsLostIsMadeAnew) {
    mode.ShowBalloonText("Lantern oil", 0, 0, 0xFFFFFFFF, 0);
    const int first = mode.m_balloonWnd;
    // This empties the host behind the mode's back, so m_balloonWnd still names the lost window.
    // The next show has to notice that and not update a window that is gone.
    host.shown.clear();  // every window removed
    ASSERT_EQ(mode.ShowBalloonText("Lantern oil", 0, 0, 0xFFFFFFFF, 0), 1);
    EXPECT_NE(mode.m_balloonWnd, first);
    EXPECT_EQ(host.made, 2);
    EXPECT_EQ(Shown().look.text, "Lantern oil");
}

TEST_F(CModeBalloonTest, TheBalloonGoesWithItsMode) {
    // A second mode on the heap can be destroyed in mid-test. The fixture's own mode shows
    // nothing, so the single removal must come from this one.
    auto other = std::make_unique<CMode>();
    other->ShowBalloonText("Lantern oil", 0, 0, 0xFFFFFFFF, 0);
    const int balloon = other->m_balloonWnd;
    other.reset();
    ASSERT_EQ(host.removed.size(), 1u);
    EXPECT_EQ(host.removed[0], balloon);
}

}  // namespace
