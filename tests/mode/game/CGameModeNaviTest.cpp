// The game mode's navigation wiring: the "/navi" commands, the return to the
// character selection, the replayed navigation records and the player's
// move start.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/GamePackets.h"
#include "script/MsgStr.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviHost.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace game_navi_test {

using Args = std::array<std::string, 3>;

// Drives a game mode through its command, packet, replay and move-start entry points and checks
// the outcome on the one navigation manager that the whole program shares. Since that manager, the
// window manager and this list outlive a test, SetUp fills them and TearDown empties the two
// managers. What the navigation says arrives as message 37 at a window made for these tests, which
// copies the text into this list. A test clears the list just before the step whose lines it
// counts. Only the last test sets a host with a map and paths; the others run with none.
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

class LineWnd : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // The text is copied during the call, so the sender's buffer need not outlive it. Message
        // 37, like the rest, still goes on to the base window.
        if (msg == 37) Lines().push_back(reinterpret_cast<const char*>(a));
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
};

// Builds the expected line by putting the text of `message` where text 2315 has its first %s. The
// format must hold a %s: without one, find returns npos and replace throws.
std::string Said(int message) {
    std::string format = MsgStr(2315);
    return format.replace(format.find("%s"), 2, MsgStr(message));
}

// One open map; paths run along x, then y.
class OpenFieldHost : public NaviHost {
public:
    std::string CurrentMapName() override { return "cobble_row"; }
    bool PlayerCell(int& x, int& y) override {
        x = 10;
        y = 10;
        return true;
    }
    bool UseWorldGrid() override { return true; }
    // Steps along x up to but not including dx, then along y, and adds the destination last, so no
    // cell is listed twice. From 10,10 to 30,12 that makes twenty cells on row 10, then 30,10 and
    // 30,11, then 30,12.
    bool FindGridPath(int, int sx, int sy, int dx, int dy, int, std::vector<NaviPathCell>& cells) override {
        // Standing on the destination counts as no path, and `cells` keeps what it held.
        if (sx == dx && sy == dy) return false;
        cells.clear();
        // The third value is 6 for the cells along x and 0 for the rest, whichever way the path
        // runs.
        for (int x = sx; x != dx; x += dx > sx ? 1 : -1) cells.push_back({x, sy, 6});
        for (int y = sy; y != dy; y += dy > sy ? 1 : -1) cells.push_back({dx, y, 0});
        cells.push_back({dx, dy, 0});
        return true;
    }
};

class GameModeNaviTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory has to be registered before MakeWindow, or window 1 would not be built as a
        // LineWnd.
        UIWindowMgr::RegisterWindowClass(1, [] { return new LineWnd; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        Lines().clear();
        navi.SetHost(nullptr);
        navi.AddMap(new CNavi_Map(0, "cobble_row", "Cobble Row", 100, 100, 5001));
        navi.AddMap(new CNavi_Map(1, "saltmarsh_ferry", "Saltmarsh Ferry", 100, 100, 5001));
    }
    void TearDown() override {
        // The host goes first: the last test's host is a local that no longer exists by now, so
        // the calls below must not find its address.
        navi.SetHost(nullptr);
        navi.Reset(true);
        navi.OnRestart();
        navi.ClearNaviTables();
        navi.SetRouteOptions(0);
        navi.SetHidden(false);
        // Takes the factory out again so that a later suite in the same program does not get a
        // LineWnd for window 1.
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        UIWindowMgr::ResetInstance();
    }
    CNaviMgr& navi = CNaviMgr::GetInstance();
    tal::test::QueuedConnection queued;
    // Declared after `queued` because members are built in order and the mode takes its
    // connection.
    CGameMode mode{queued.connection};
};

TEST_F(GameModeNaviTest, TheNaviCommandsCheckTheirArgumentsBeforeStarting) {
    struct Case {
        int command;
        Args args;
        int message;  // of the one line said
        int options;
    };
    // The accepted rows reach up to 500, while 600 and 601 are refused; so are a cell without its
    // slash and two flags instead of three. The flags of command 208 show in the options: 1/0/1
    // gives 6 and 0/1/0 gives 1.
    const Case cases[] = {
        // Without a map under the player, an accepted request reports -93.
        {207, {"saltmarsh_ferry", "0/0", ""}, 2301, 5},
        {207, {"saltmarsh_ferry", "500/500", ""}, 2301, 5},
        {207, {"saltmarsh_ferry", "40/600", ""}, 2294, 0},
        {207, {"saltmarsh_ferry", "40", ""}, 2294, 0},
        {208, {"saltmarsh_ferry", "12/13", "1/0/1"}, 2301, 6},
        {208, {"saltmarsh_ferry", "12/13", "0/1/0"}, 2301, 1},
        {208, {"saltmarsh_ferry", "12/13", "0/1"}, 2294, 0},
        {208, {"saltmarsh_ferry", "12/601", "1/1/1"}, 2294, 0},
    };
    for (const Case& c : cases) {
        // Starting from 0 lets the 0 expected of a refused row show that nothing was switched on
        // before the refusal.
        navi.SetRouteOptions(0);
        Lines().clear();
        EXPECT_EQ(mode.ProcessCommand(c.command, c.args), 0);
        ASSERT_EQ(Lines().size(), 1u) << c.args[1] << " " << c.args[2];
        EXPECT_EQ(Lines()[0], Said(c.message)) << c.args[1] << " " << c.args[2];
        EXPECT_EQ(navi.GetRouteOptions(), c.options) << c.args[1] << " " << c.args[2];
        // Message 2294 marks the refused rows. The loop does not clear the hidden flag, so after a
        // refusal it may still be set from an earlier row and says nothing.
        if (c.message != 2294) {
            EXPECT_TRUE(navi.IsHidden());
        }
    }
}

TEST_F(GameModeNaviTest, TheReturnToTheCharacterSelectionResetsTheNavigation) {
    // Options 3 are set to show that they outlive the reset, unlike the target and the goal set
    // next.
    navi.SetRouteOptions(3);
    ASSERT_TRUE(navi.SetMapTarget("cobble_row", 40, 41));
    ASSERT_TRUE(navi.SetGoal(navi.FindMap("cobble_row"), 40, 41));
    // Packet id 0x00B3 with its low byte first, then one byte of content.
    const std::vector<uint8_t> answer = {0xB3, 0x00, 0x00};
    EXPECT_TRUE(mode.DispatchPacket(answer.data(), static_cast<int>(answer.size())));
    EXPECT_EQ(navi.GetSelectedTarget().entry, nullptr);
    EXPECT_EQ(navi.GetGuidanceState(), 0);
    EXPECT_EQ(navi.GetGoalMap(), nullptr);
    EXPECT_EQ(navi.GetRouteOptions(), 3);
}

TEST_F(GameModeNaviTest, ReplayedNavigationRecordsRepeatTheRequests) {
    const std::vector<uint8_t> target = EncodeNaviMapTargetRecord("saltmarsh_ferry", 1000, 3);
    EXPECT_TRUE(mode.OnReplayWindowRecord(target));
    EXPECT_EQ(navi.GetSelectedKind(), 1);
    EXPECT_EQ(navi.GetSelectedMapName(), "saltmarsh_ferry");

    // Read together with the bytes after it: the record's own length counts.
    std::vector<uint8_t> start = EncodeNaviStartRecord({"cobble_row", 1, 4, 1, 0, 0, 0});
    start.insert(start.end(), {0xAE, 0x08, 0x00});
    Lines().clear();
    EXPECT_TRUE(mode.OnReplayWindowRecord(start));
    EXPECT_EQ(navi.GetGuidedTarget().kind, 1);
    // The record's third value, 4, has to come back as the route options.
    EXPECT_EQ(navi.GetRouteOptions(), 4);
    ASSERT_EQ(Lines().size(), 1u);

    // A record claiming more bytes than were read, or of the wrong size, does nothing.
    navi.Reset(true);
    std::vector<uint8_t> cut = EncodeNaviStartRecord({"cobble_row", 1, 0, 0, 0, 0, 0});
    // Only the buffer shrinks; the length written inside the record stays as encoded.
    cut.resize(40);
    // A record that is not carried out still returns true, so the checks below look at the state
    // and not at the result.
    EXPECT_TRUE(mode.OnReplayWindowRecord(cut));
    std::vector<uint8_t> wrong = EncodeNaviMapTargetRecord("cobble_row", 1, 1);
    wrong[4] = 40;
    EXPECT_TRUE(mode.OnReplayWindowRecord(wrong));
    // Both kinds are -1 after the reset, so either record taking effect would show here.
    EXPECT_EQ(navi.GetGuidedTarget().kind, -1);
    EXPECT_EQ(navi.GetSelectedKind(), -1);
}

TEST_F(GameModeNaviTest, ThePlayersMoveStartEndsTheFinalApproachNearTheGoal) {
    OpenFieldHost host;
    navi.SetHost(&host);
    // The route starts at the host's fixed cell 10,10 and ends at 30,12.
    ASSERT_TRUE(navi.StartNavi({"cobble_row", 0, 0, 1, 30, 12, 0}));
    ASSERT_TRUE(navi.IsFinalApproach());
    Lines().clear();
    tal::WorldHost& world = mode;
    // Cell 24,12 is six columns from the goal and leaves the guidance in state 2. Cell 25,17 is
    // five columns and five rows away and ends it, so five cells on both axes still count as near.
    world.OnPlayerMoveStart(24, 12);
    EXPECT_EQ(navi.GetGuidanceState(), 2);
    world.OnPlayerMoveStart(25, 17);
    EXPECT_EQ(Lines(), (std::vector<std::string>{MsgStr(2309)}));
    EXPECT_EQ(navi.GetGuidanceState(), 0);  // a hidden request ends idle
}

}  // namespace game_navi_test
