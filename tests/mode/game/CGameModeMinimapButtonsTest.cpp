// The game mode's side of the minimap panel and its neighbours: the flags a
// map entry sets from the map, the cash-shop icon it opens, and the chat
// commands that switch the auto-reply and the panel's buttons.
#include "3dlib/C3dModelRes.h"
#include "SampleMap.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIAutoMessageWnd.h"
#include "ui/windows/common/UIMinimapZoomWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minimap_mode_test {

// The numbers are given to ProcessCommand directly, with an empty argument list, so the parsing of
// typed chat text plays no part here.
constexpr int kAutoReplyCommand = 151;
constexpr int kPanelButtonsCommand = 221;

// Uses the real window classes and the real map entry, and checks flags and windows instead of
// sent bytes. The flags live partly in the mode and partly in the global game state, which the
// tests have to restore.
class CGameModeMinimapButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        // The size is set before any window is opened, because the icon's place is worked out from
        // the screen's width.
        UIWindowMgr::GetInstance().SetScreenSize(800, 600);
        RegisterCommonWindows();
    }
    void TearDown() override {
        mode.LeaveWorld();  // before its models are unloaded
        GetGameState().m_clientTables.exceptionMinimapNames.clear();
        GetGameState().m_autoReplyOn = 0;
        // The buttons are on by default for these tests. The panel test ends with them off, so the
        // value is put back here.
        GetGameState().m_minimapPanelButtons = 1;
        UIWindowMgr::ResetInstance();
        CResMgr::GetInstance().UnloadAll();
    }
    // Writes the map's files and registers the resource types before entering, as the entry loads
    // the map from them.
    void EnterSampleMap() {
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
        tal::Register3dResourceTypes();
        GetGameState().SetStartPos(tal::tools::kSampleGroundCells, tal::tools::kSampleGroundCells, 0);
        mode.mapName = "sample.rsw";
        mode.EnterWorld();
    }

    tal::test::TempDir dir{true};
    CTalConnection connection;
    CGameMode mode{connection};
};

TEST_F(CGameModeMinimapButtonsTest, AMapEntrySetsTheMinimapFlagsFromTheMap) {
    // The sample map listed without a minimap: neither flag, and the icon hidden.
    GetGameState().m_clientTables.exceptionMinimapNames = {"ashfold", "sample"};
    // Set before the map is entered, because the entry reads it when it opens the icon.
    mode.cashCallShown = 0;
    EnterSampleMap();
    EXPECT_EQ(mode.windowFlags.minimapShown, 0);
    EXPECT_EQ(mode.windowFlags.minimapZoomAtStart, 0);
    // The icon is made even when it is not to be seen, so a later map can show it by changing its
    // flag.
    UIWindow* icon = UIWindowMgr::GetInstance().GetWindow(190);
    ASSERT_NE(icon, nullptr) << "the map set-up opens the cash-shop icon";
    EXPECT_EQ(icon->shown, 0);
    // Placed from the right edge: a width of 800 gives x = 800 - 187 = 613.
    EXPECT_EQ(std::pair(icon->x, icon->y), std::pair(800 - 187, 16));

    // The same steps on the next maps, with and without a minimap.
    struct Case {
        std::vector<std::string> withoutMinimap;
        int32_t cashCallShown;
        int32_t expected;
    };
    // The map stays "sample.rsw" and is matched against the list without its ending. Listing
    // "ashfold" therefore changes nothing. The icon follows its own flag: in the last row the
    // minimap is shown and the icon is not.
    const Case cases[] = {{{}, 1, 1}, {{"sample"}, 1, 0}, {{"ashfold"}, 0, 1}};
    for (const Case& c : cases) {
        GetGameState().m_clientTables.exceptionMinimapNames = c.withoutMinimap;
        mode.cashCallShown = c.cashCallShown;
        // Repeats the minimap step of a map entry by itself, so the cases need no new loading of
        // the world.
        mode.OnMinimapMapEntered();
        EXPECT_EQ(mode.windowFlags.minimapShown, c.expected) << c.withoutMinimap.size();
        EXPECT_EQ(mode.windowFlags.minimapZoomAtStart, c.expected) << c.withoutMinimap.size();
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(190)->shown, c.cashCallShown);
    }
}

TEST_F(CGameModeMinimapButtonsTest, TheAutoReplyCommandSwitchesTheReplyAndOpensItsBox) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    mode.ProcessCommand(kAutoReplyCommand, {});
    EXPECT_EQ(GetGameState().m_autoReplyOn, 1);
    EXPECT_NE(dynamic_cast<UIAutoMessageWnd*>(windows.GetWindow(UIAutoMessageWnd::kWindowId)), nullptr);
    // Deleting a window may only queue it, so the queue is emptied as well. A box found after the
    // second command would then have been opened by that command.
    windows.DeleteWindow(UIAutoMessageWnd::kWindowId);
    windows.DeleteRemovedWindows();
    mode.ProcessCommand(kAutoReplyCommand, {});
    EXPECT_EQ(GetGameState().m_autoReplyOn, 0);
    EXPECT_EQ(windows.GetWindow(UIAutoMessageWnd::kWindowId), nullptr) << "switching off prints a line instead";
}

TEST_F(CGameModeMinimapButtonsTest, ThePanelCommandSwitchesTheButtonsFlag) {
    // The flag starts at 1, so three switches give 0, 1 and 0. Going round more than once shows
    // that the command flips the flag instead of setting a fixed value.
    for (int32_t expected : {0, 1, 0}) {
        mode.ProcessCommand(kPanelButtonsCommand, {});
        EXPECT_EQ(GetGameState().m_minimapPanelButtons, expected);
    }
}

}  // namespace minimap_mode_test
