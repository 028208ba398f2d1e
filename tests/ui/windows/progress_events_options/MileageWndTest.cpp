// The mileage badge: the countdown takes whole seconds off and keeps the
// rest toward the next one, the status message shows or hides the badge and
// sets points, grade and what is left of the hour (never outside it), and a
// click asks for the service's details by name.
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/events/attendance/UIMileageWnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mileage_wnd_test {

// Drives the badge in three ways: its countdown arithmetic alone, the whole window through status
// messages and an advancing clock, and the bytes of its details request. The arithmetic works on a
// reference time and the seconds left, both changed in place. The window tests share one static
// status, so the fixture has to reset it around each of them.
TEST(MileageCountdownTest, WholeSecondsComeOffAndTheRemainderIsKept) {
    struct Case {
        uint32_t reference, now;
        int32_t left;
        bool stepped;
        uint32_t newReference;
        int32_t newLeft;
    };
    const Case cases[] = {
        {10000, 12500, 100, true, 12000, 98},     // 2 s off, 500 ms toward the next
        {10000, 10999, 100, false, 10000, 100},   // not a whole second yet
        {10000, 11000, 100, true, 11000, 99},
        {10000, 13999, 2, true, 13000, 0},        // never below 0
        {10000, 1010000, 3600, true, 1010000, 2600},
        {0xFFFFFE00u, 0x00000300u, 50, true, 0x000001E8u, 49},  // across the clock's wrap
    };
    // The reference moves by whole seconds only, which is what keeps the remainder: from 10000 to
    // 12500 it becomes 12000, so 500 ms still count next time. In the wrap row the unsigned
    // difference is 0x500, or 1280 ms, so one second comes off and 1000 ms are added to the
    // reference across zero.
    for (const Case& c : cases) {
        uint32_t reference = c.reference;
        int32_t left = c.left;
        EXPECT_EQ(UIMileageWnd::StepCountdown(c.now, reference, left), c.stepped) << c.reference << " " << c.now;
        EXPECT_EQ(reference, c.newReference) << c.reference << " " << c.now;
        EXPECT_EQ(left, c.newLeft) << c.reference << " " << c.now;
    }
}

class MileageWndTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterProgressWindows();
        // The status is static and outlives the window, so points or an active flag from one test
        // would otherwise reach the next.
        UIMileageWnd::status = MileageStatus{};
    }
    void TearDown() override {
        UIMileageWnd::status = MileageStatus{};
        UITest::TearDown();
    }
    static UIMileageWnd* Badge() {
        return dynamic_cast<UIMileageWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIMileageWnd::kWindowId));
    }
};

TEST_F(MileageWndTest, TheStatusShowsTheBadgeWithWhatIsLeftOfTheHour) {
    UIMileageWnd* badge = Badge();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->shown) << "hidden until the service is active";
    EXPECT_EQ(badge->x, 800 - 480);
    const struct {
        // Seconds left are 3600 minus elapsed, held between 0 and 3600: 600 gives 3000, 5000 gives
        // 0 and -400 gives 3600. At 300 points the text turns to dashes, though the seconds are
        // still set. The order of rows matters, as one badge takes them all: the inactive row's 10
        // elapsed seconds would give 3590, but the 3600 of the row before stays.
        intptr_t active, points, elapsed, grade;
        bool shown;
        int32_t left;
        const char* time;
    } cases[] = {
        {1, 120, 600, 2, true, 3000, "50 : 00"},   {1, 299, 3599, 1, true, 1, "00 : 01"},
        {1, 300, 600, 3, true, 3000, "-- : --"},   {1, 10, 5000, 1, true, 0, "00 : 00"},
        {1, 10, -400, 1, true, 3600, "60 : 00"},   {1, 10, 0, 1, true, 3600, "60 : 00"},
        {0, 500, 10, 2, false, 3600, "60 : 00"},  // inactive: hidden, the rest kept
    };
    for (const auto& c : cases) {
        badge->SendMsg(nullptr, 34, c.active, c.points, c.elapsed, c.grade);
        EXPECT_EQ(badge->shown != 0, c.shown) << c.points << " " << c.elapsed;
        EXPECT_EQ(badge->secondsLeft, c.left) << c.points << " " << c.elapsed;
        EXPECT_EQ(badge->TimeText(), c.time) << c.points << " " << c.elapsed;
        EXPECT_EQ(UIMileageWnd::status.active, c.active);
    }
    // The last row sent 500 points with the inactive flag; the 10 comes from the row before it.
    EXPECT_EQ(UIMileageWnd::status.points, 10) << "an inactive status keeps the last points";
    // Made again while inactive it stays hidden.
    EXPECT_EQ(Badge(), badge);
    EXPECT_FALSE(badge->shown);
}

TEST_F(MileageWndTest, TheCountdownRunsOnlyBelowTheGoal) {
    UIMileageWnd* badge = Badge();
    ASSERT_NE(badge, nullptr);
    badge->SendMsg(nullptr, 34, 1, 120, 600, 1);
    // Of these 2500 ms two seconds are taken, from 3000 to 2998, and elapsedSeconds grows by the
    // same two.
    clock.Advance(2500);
    badge->OnProcess();
    EXPECT_EQ(badge->secondsLeft, 2998);
    EXPECT_EQ(UIMileageWnd::status.elapsedSeconds, 602);
    clock.Advance(500);
    badge->OnProcess();
    EXPECT_EQ(badge->secondsLeft, 2997) << "the kept 500 ms made a second";
    EXPECT_EQ(badge->TimeText(), "49 : 57");

    badge->SendMsg(nullptr, 34, 1, 300, 600, 1);
    clock.Advance(5000);
    badge->OnProcess();
    EXPECT_EQ(badge->secondsLeft, 3000) << "at the goal the clock stands";
    // Points are below the goal here, so only the floor at zero can hold the countdown.
    badge->SendMsg(nullptr, 34, 1, 10, 3600, 1);
    clock.Advance(5000);
    badge->OnProcess();
    EXPECT_EQ(badge->secondsLeft, 0);
}

TEST(MileageRequestTest, TheDetailsRequestNamesTheService) {
    std::vector<uint8_t> expected = {0x16, 0x0A, 'A', 'M', 'B', 'E', 'R', 'C', 'L', 'U', 'B', 'S'};
    // The two leading bytes and the ten letters make 12, so 14 zero bytes fill the request up to
    // its 26.
    expected.resize(26, 0);
    EXPECT_EQ(UIMileageWnd::BuildDetailsRequest(), expected);
}

}  // namespace mileage_wnd_test
