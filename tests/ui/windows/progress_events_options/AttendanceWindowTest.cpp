// The attendance calendar and its banner: what the server's progress value
// makes of the days and today's slot (never more than the calendar holds),
// the blinking slot, one check-in request per answer, and the banner that
// the script fills once: dots and a turn every 5 seconds from two entries
// on, and a click that opens only web pages, the cash shop at a tab or a
// game window.
#include "SampleAttendanceAssets.h"
#include "SampleScripts.h"
#include "foundation/UserNotice.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "platform/OpenUrl.h"
#include "script/CCheckAttendanceMgr.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd.h"
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd_Banner.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <utility>
#include <vector>

namespace attendance_window_test {

using Bytes = std::vector<uint8_t>;

// Runs the calendar against a local test server over the game's real connection object, so a
// check-in is judged by the bytes that arrive. Progress values go in through message 34, as the
// server's would; pages that would open in a browser land in opened instead, and banner scripts
// are defined in the fixture's own Lua state. A test defines its banner before the first progress
// message, because that message does the filling.
class AttendanceWindowTest : public UITest {
protected:
    // The id of a two-byte packet that Sent() puts behind the windows' own packets, to tell when
    // everything before it has arrived.
    static constexpr uint16_t kMarker = 0x0838;

    void SetUp() override {
        UITest::SetUp();
        dir.Write("System/CheckAttendance.lub", tal::tools::BuildSampleScripts().at("System/CheckAttendance.lub"));
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText({{3468, "Open %d"}, {3469, "Done %d"}}));
        LoadMsgStringTable(0);
        CCheckAttendanceMgr::DestroyInstance();
        ASSERT_TRUE(CCheckAttendanceMgr::CreateInstance());
        RegisterProgressWindows();
        lua.Init();
        SetMainLuaMgr(&lua);
        // The callback holds this fixture's address, so TearDown replaces it with null. Returning
        // true reports the page as opened.
        tal::platform::SetWebPageStarter([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        ASSERT_TRUE(server.Start());
        // Keeps whether the sequence was made here; TearDown destroys it only in that case.
        ownSequence = CPacketIdSequence::CreateInstance();
        ASSERT_TRUE(CTalConnection::GetInstance().Connect({"127.0.0.1", server.Port(), ""}));
    }
    void TearDown() override {
        // The connection is shared by the whole process, so it is closed and its buffers emptied
        // before the server goes, leaving no bytes for the next test.
        CTalConnection::GetInstance().Disconnect();
        CTalConnection::GetInstance().ClearBuffers();
        if (ownSequence) CPacketIdSequence::DestroyInstance();
        server.Stop();
        UIWindowMgr::ResetInstance();
        tal::platform::SetWebPageStarter(nullptr);
        SetMainLuaMgr(nullptr);
        CCheckAttendanceMgr::DestroyInstance();
        UITest::TearDown();
    }
    static UICheckAttendanceWnd* Calendar() {
        return dynamic_cast<UICheckAttendanceWnd*>(UIWindowMgr::GetInstance().MakeWindow(UICheckAttendanceWnd::kWindowId));
    }
    void DefineBanner(const std::string& body) {
        // This defines the function without running it, so the assertion catches syntax errors
        // alone; errors inside the body show up when the calendar calls it. The closing end
        // follows the body directly, which is why each body finishes with a newline.
        ASSERT_EQ(luaL_dostring(lua.GetState(), ("function set_checkAttendance_banner()\n" + body + "end\n").c_str()), 0);
    }
    // A press and release in the middle of a calendar slot.
    static void ClickSlot(UICheckAttendanceWnd& window, int slot) {
        // Slots count from 0, five to a row, 62 pixels apart across and 64 down; 30 more reaches
        // the middle. Without a banner slot 3 is clicked at (242, 125) and slot 7, in the second
        // row, at (180, 189). BannerShift moves the rows down when the banner is shown.
        const int px = 26 + 62 * (slot % 5) + 30, py = 95 + window.BannerShift() + 64 * (slot / 5) + 30;
        window.OnLBtnDown(px, py);
        window.OnLBtnUp(px, py);
    }
    // What the windows sent since the last call, in order.
    std::vector<Bytes> Sent() {
        // Low byte first, so the packet is 38 08. Packets arrive in the order they were sent, so
        // once the marker is there, so is whatever the windows sent before it.
        const uint8_t marker[2] = {static_cast<uint8_t>(kMarker), static_cast<uint8_t>(kMarker >> 8)};
        CTalConnection& connection = CTalConnection::GetInstance();
        connection.Send(2, marker);
        // The server's list keeps its whole history, so the wait is for the total of markers sent
        // so far: the second call waits until two have been seen.
        const size_t want = ++markers;
        EXPECT_TRUE(server.DriveUntil(
            [&] {
                size_t seen = 0;
                for (const Bytes& p : server.Received())
                    if (p.size() == 2 && (p[0] | p[1] << 8) == kMarker) ++seen;
                return seen >= want;
            },
            [&] { connection.Poll(); }));
        std::vector<Bytes> all = server.Received();
        std::vector<Bytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(consumed), all.end());
        // The next call starts behind this one's marker. The marker is the last packet of the new
        // part, and it is taken off before the rest is returned.
        consumed = all.size();
        fresh.pop_back();
        return fresh;
    }

    tal::test::TempDir dir{true};
    CLuaMgr lua;
    std::vector<std::string> opened;
    tal::test::TestServer server;
    bool ownSequence = false;
    size_t consumed = 0;
    size_t markers = 0;
};

TEST_F(AttendanceWindowTest, TheProgressValueGivesTheDaysCheckedAndTodaysSlot) {
    UICheckAttendanceWnd* window = Calendar();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->rewardDays, tal::tools::kSampleAttendanceDays);
    EXPECT_FALSE(window->canCheckToday) << "opened from the menu: no progress until the server's";
    // The value is ten times the days checked plus a last digit: 0 leaves today open, as in 30,
    // and 1 marks it done, as in 31. The days are held between 0 and the calendar's 20, so 990
    // gives 20 and not 99. With 20 checked there is no slot left to open, which closes 200 as
    // well, and a negative value gives no days and no open slot, even -5, whose division by ten is
    // already 0.
    const struct {
        intptr_t value;
        int days;
        bool open;
        const char* status;
    } cases[] = {
        {30, 3, true, "Open 4"},       {31, 3, false, "Done 3"},      {0, 0, true, "Open 1"},
        {190, 19, true, "Open 20"},    {200, 20, false, "Done 20"},   {201, 20, false, "Done 20"},
        {-5, 0, false, "Done 0"},      {-30, 0, false, "Done 0"},     {2147483647, 20, false, "Done 20"},
        {990, 20, false, "Done 20"},
    };
    for (const auto& c : cases) {
        // The same window takes the values one after another, so each message has to replace both
        // the days and the open slot left by the one before.
        window->SendMsg(nullptr, 34, c.value);
        EXPECT_EQ(window->daysChecked, c.days) << c.value;
        EXPECT_EQ(window->canCheckToday, c.open) << c.value;
        EXPECT_EQ(window->StatusText(), c.status) << c.value;
    }
}

TEST_F(AttendanceWindowTest, TodaysSlotBlinksEveryHundredMillisecondsUntilPressed) {
    UICheckAttendanceWnd* window = Calendar();
    ASSERT_NE(window, nullptr);
    // Three days checked and today open, so the blinking slot is index 3, the fourth day.
    window->SendMsg(nullptr, 34, 30);
    clock.Set(100000);
    window->OnProcess();
    EXPECT_EQ(window->buttonState, 0);
    clock.Advance(99);
    // 99 ms after the first pass the state still holds; the hundredth millisecond flips it.
    window->OnProcess();
    EXPECT_EQ(window->buttonState, 0);
    clock.Advance(1);
    window->OnProcess();
    EXPECT_EQ(window->buttonState, 1);
    clock.Advance(100);
    window->OnProcess();
    EXPECT_EQ(window->buttonState, 0);
    // Pressed, it stays pressed; checked, it does not blink at all.
    window->OnLBtnDown(26 + 62 * 3 + 5, 95 + 5);
    // The press at (217, 100) is 5 pixels inside slot 3 from its top left corner. State 2 is the
    // pressed look, which the blink must leave alone.
    EXPECT_EQ(window->buttonState, 2);
    clock.Advance(100);
    window->OnProcess();
    EXPECT_EQ(window->buttonState, 2);
    window->SendMsg(nullptr, 34, 31);
    // Three intervals, because a slot that still blinked would be back at 0 after two of them and
    // could pass a single look.
    for (int i = 0; i < 3; ++i) {
        clock.Advance(100);
        window->OnProcess();
        EXPECT_EQ(window->buttonState, 0);
    }
}

TEST_F(AttendanceWindowTest, ACheckInIsSentOnceUntilTheServerAnswers) {
    UICheckAttendanceWnd* window = Calendar();
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, 34, 30);
    ClickSlot(*window, 2);  // a day already checked
    ClickSlot(*window, 4);  // tomorrow
    EXPECT_TRUE(Sent().empty());

    ClickSlot(*window, 3);
    EXPECT_EQ(window->buttonState, 2) << "pressed until the answer";
    ClickSlot(*window, 3);
    // Message 6 with the check-in id is the button's way to the same request. With the two clicks
    // that makes three attempts, and one packet, 0x0AEF with its low byte first, may come of them.
    window->SendMsg(nullptr, 6, UICheckAttendanceWnd::kCheckInId);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xEF, 0x0A}}));

    // A release away from the slot sends nothing and lets the slot go.
    window->SendMsg(nullptr, 34, 40);
    window->OnLBtnDown(26 + 62 * 4 + 30, 95 + 30);
    // The press lands on slot 4, today's after the value 40. The release at (300, 20) lies above
    // the first row, which begins at 95.
    window->OnLBtnUp(300, 20);
    EXPECT_EQ(window->buttonState, 0);
    EXPECT_TRUE(Sent().empty());

    window->SendMsg(nullptr, 34, 41);
    // 41 marks the fifth day as done, so neither its slot nor the button may send again.
    ClickSlot(*window, 4);
    window->SendMsg(nullptr, 6, UICheckAttendanceWnd::kCheckInId);
    EXPECT_TRUE(Sent().empty()) << "today is checked";

    window->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(UICheckAttendanceWnd::kWindowId), nullptr);
}

TEST_F(AttendanceWindowTest, TheBannerIsFilledOnceAndOnlyPlainPicturesAreKept) {
    DefineBanner(R"lua(  add_checkAttendance_banner("harvest.bmp", "https://example.org/harvest", 0, 0)
  add_checkAttendance_banner("..\\..\\secret.bmp", "https://example.org/secret", 0, 0)
  add_checkAttendance_banner("C:\\pictures\\x.bmp", "", 0, 0)
  add_checkAttendance_banner("lanterns.bmp", "", 318, 4)
  add_checkAttendance_banner("script.bmp", "javascript:alert(1)", 0, 0)
  add_checkAttendance_banner("badge.bmp", "", 267, 0)
)lua");
    UICheckAttendanceWnd* window = Calendar();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->banner->shown);
    EXPECT_EQ(window->height, UICheckAttendanceWnd::kHeight);
    // The first message fills the banner and the next two must not add the entries again. Of the
    // six calls in the script four are kept: the two pictures whose names carry a path are
    // dropped, while script.bmp stays, since its picture name is plain and its address matters
    // only on a click.
    for (intptr_t value : {30, 31, 31}) window->SendMsg(nullptr, 34, value);
    UICheckAttendanceWnd_Banner& banner = *window->banner;
    ASSERT_EQ(banner.entries.size(), 4u) << "three progress messages, one filling";
    EXPECT_EQ(banner.entries[1].image, "lanterns.bmp");
    EXPECT_EQ(banner.dots.size(), 4u);
    EXPECT_TRUE(banner.shown);
    EXPECT_EQ(window->height, UICheckAttendanceWnd::kHeight + UICheckAttendanceWnd::kBannerShift);
    // 42 pixels below the 376 of a calendar without a banner, so the button moves down with the
    // rows.
    EXPECT_EQ(window->okButton->y, 418);
    // Right-aligned dots, 12 pixels apart.
    EXPECT_EQ(banner.dots[0]->x, 441 - 12 * 4 - 12);
    // The first dot stands at 381 and the last at 417, three steps of 12 further right. The row
    // ends at the same place however many dots there are, and grows to the left.
    EXPECT_EQ(banner.dots[3]->x, 441 - 12 - 12);
    EXPECT_EQ(banner.dots[0]->y, 41);

    // Each entry in turn, every 5 seconds, and what a click on it does.
    std::vector<std::pair<int, intptr_t>> modeMessages;
    // The second callback stands in for the game mode and notes each message with its first value,
    // so a banner click can be checked without a shop behind it.
    tal::test::RunInGameMode(
        [&] {
            for (int turn = 0; turn < 4; ++turn) {
                EXPECT_EQ(banner.current, turn);
                // One click on each entry while it is the current one; the checks after the loop
                // read the four results together.
                banner.OnLBtnUp(10, 10);
                clock.Advance(4999);
                banner.OnProcess();
                EXPECT_EQ(banner.current, turn) << "not yet";
                clock.Advance(1);
                banner.OnProcess();
            }
            EXPECT_EQ(banner.current, 0) << "after the last, the first";
        },
        [&](int msg, intptr_t a, intptr_t) {
            modeMessages.push_back({msg, a});
            return 0;
        });
    // Four clicks, one page: the javascript address opened nothing, and the two entries with a
    // window number went elsewhere.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/harvest"}));
    // The lanterns entry, 318 with 4, reaches the mode as message 323 and carries its 4 along as
    // the tab.
    EXPECT_EQ(modeMessages, (std::vector<std::pair<int, intptr_t>>{{323, 4}}));
    EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(267), nullptr);
}

TEST_F(AttendanceWindowTest, OneEntryStaysWithoutDotsOrTurns) {
    DefineBanner("  add_checkAttendance_banner(\"harvest.bmp\", \"http://example.org/one\", 0, 0)\n");
    UICheckAttendanceWnd* window = Calendar();
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, 34, 10);
    UICheckAttendanceWnd_Banner& banner = *window->banner;
    ASSERT_EQ(banner.entries.size(), 1u);
    EXPECT_TRUE(banner.dots.empty());
    // Time for four turns, yet a single entry has nowhere to go. Its click still works, and a
    // plain http address is accepted like an https one.
    clock.Advance(20000);
    banner.OnProcess();
    EXPECT_EQ(banner.current, 0);
    banner.OnLBtnUp(5, 5);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.org/one"}));
}

TEST_F(AttendanceWindowTest, AScriptThatFailsHalfWayRunsOnceAndKeepsWhatItAdded) {
    DefineBanner(R"lua(  add_checkAttendance_banner("harvest.bmp", "https://example.org/harvest", 0, 0)
  add_checkAttendance_banner("lanterns.bmp", "", 318, 4)
  error("the banner table is broken")
)lua");
    int boxes = 0;
    // Counts the error boxes instead of showing them. The callback refers to the local counter, so
    // it is taken out again once the messages are through.
    tal::SetNoticeBoxHandler([&](const std::string&, const std::string&, int) {
        ++boxes;
        return 0;
    });
    UICheckAttendanceWnd* window = Calendar();
    ASSERT_NE(window, nullptr);
    for (intptr_t value : {30, 30}) window->SendMsg(nullptr, 34, value);
    tal::SetNoticeBoxHandler(nullptr);
    // The two entries were added before the error and stay. Two messages and one box show that a
    // failed run also counts as the one filling.
    EXPECT_EQ(window->banner->entries.size(), 2u);
    EXPECT_TRUE(window->banner->dots.empty()) << "a failed run makes no dots";
    EXPECT_TRUE(window->banner->shown);
    EXPECT_EQ(boxes, 1);
}

TEST_F(AttendanceWindowTest, WithoutAScriptTheCalendarKeepsItsPlainSize) {
    UICheckAttendanceWnd* window = Calendar();
    ASSERT_NE(window, nullptr);
    // No banner function is defined here, so the progress message has to cope with its absence and
    // still leave the window usable.
    window->SendMsg(nullptr, 34, 20);
    EXPECT_FALSE(window->banner->shown);
    EXPECT_TRUE(window->banner->entries.empty());
    EXPECT_EQ(window->height, UICheckAttendanceWnd::kHeight);
    EXPECT_EQ(window->okButton->y, 376);
    // Centred on a screen 800 wide: 156 pixels are left on each side of the 488 of the window.
    EXPECT_EQ(window->x, (800 - 488) / 2);
    // A click on the empty banner does nothing.
    window->banner->OnLBtnUp(1, 1);
    EXPECT_TRUE(opened.empty());
}

}  // namespace attendance_window_test
