// The game mode's side of the mini map on the sample map: the cell grid it
// reports for the scale, and the player's cell and the party marks sent to
// the open window once per change (and again to a window opened anew).
#include "3dlib/C3dModelRes.h"
#include "SampleMap.h"
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/CGameModeMiniMap.h"
#include "mode/game/QueuedConnection.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace game_minimap_test {

using Cells = std::vector<std::pair<intptr_t, intptr_t>>;

// The logs are global because the manager makes and deletes the windows. They outlive a window, so
// a test can compare what was sent before and after it was replaced.
Cells g_playerCells;
// Messages 469 and 468 as (message, kind, index or count, x, y).
using MarkMsg = std::array<intptr_t, 5>;
std::vector<MarkMsg> g_markMsgs;

// Stands in for the mini map window, writes down the messages about cells and marks and passes
// everything on to its base class.
class CellLogWnd : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 466) g_playerCells.push_back({a, b});
        if (msg == 468) g_markMsgs.push_back({msg, a, b, c, d});
        // Message 469 carries a count and no position, so the last two places are filled with
        // zeros. Two marks are logged as {469, 0, 2, 0, 0}.
        if (msg == 469) g_markMsgs.push_back({msg, a, b, 0, 0});
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
};

// Enters the sample map on construction and undoes it on destruction, so the global state is put
// back even when an ASSERT leaves the test early.
struct SampleMapMode {
    tal::test::TempDir dir{true};
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    SampleMapMode() {
        // The map's files and the resource types have to be in place before EnterWorld, which
        // loads the map from them.
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
        tal::Register3dResourceTypes();
        UIWindowMgr::ResetInstance();
        UIWindowMgr::GetInstance().SetScreenSize(1024, 768);
        UIWindowMgr::RegisterWindowClass(273, [] { return new CellLogWnd; });
        g_playerCells.clear();
        g_markMsgs.clear();
        SetGameMode(&mode);
        // The start cell is set before the world is entered, because the player is placed from it.
        // It is the {40, 44} that the tests expect.
        GetGameState().SetStartPos(40, 44, 0);
        mode.mapName = "sample.rsw";
        mode.EnterWorld();
    }
    ~SampleMapMode() {
        UIWindowMgr::GetInstance().DeleteWindow(273);
        UIWindowMgr::RegisterWindowClass(273, nullptr);
        UIWindowMgr::ResetInstance();
        // The world is left before the resources it uses are unloaded. The game mode pointer is
        // cleared because the mode itself is destroyed right after this body.
        mode.LeaveWorld();
        SetGameMode(nullptr);
        CResMgr::GetInstance().UnloadAll();
    }
};

TEST(CGameModeMiniMap, ThePlayersCellGoesToTheOpenMiniMapWhenItChanges) {
    tal::test::TempDir dir(true);
    for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
    tal::Register3dResourceTypes();
    UIWindowMgr::ResetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetScreenSize(1024, 768);
    UIWindowMgr::RegisterWindowClass(273, [] { return new CellLogWnd; });
    g_playerCells.clear();

    tal::test::QueuedConnection queued;
    CGameMode mode(queued.connection);
    SetGameMode(&mode);
    // The host is given no mode. It finds the one set by SetGameMode, so that call has to come
    // first.
    tal::GameModeMiniMapHost host;
    int w = 0, h = 0;
    EXPECT_FALSE(host.MapCells(w, h)) << "no world";
    GetGameState().SetStartPos(40, 44, 0);
    mode.mapName = "sample.rsw";
    mode.EnterWorld();
    ASSERT_TRUE(host.MapCells(w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(80, 80));

    // An update without a window must not count the cell as told, or the window opened next would
    // wait for the player's first step.
    tal::UpdateMiniMapMarks(mode);
    EXPECT_TRUE(g_playerCells.empty()) << "no mini map open";
    ASSERT_NE(windows.MakeWindow(273), nullptr);
    tal::UpdateMiniMapMarks(mode);
    tal::UpdateMiniMapMarks(mode);
    EXPECT_EQ(g_playerCells, (Cells{{40, 44}})) << "once while the cell stays";
    // Moves the player to cell 45, 44, which is one change and so one message.
    mode.world->GetPlayer()->SendMsg(nullptr, 61, 45, 44);
    tal::UpdateMiniMapMarks(mode);
    // The window is replaced between two updates, so no update ever sees it closed. The unchanged
    // cell must still be sent again, which gives the second {45, 44}.
    windows.DeleteWindow(273);
    windows.MakeWindow(273);
    tal::UpdateMiniMapMarks(mode);
    EXPECT_EQ(g_playerCells, (Cells{{40, 44}, {45, 44}, {45, 44}})) << "a new window is told at once";

    windows.DeleteWindow(273);
    UIWindowMgr::RegisterWindowClass(273, nullptr);
    UIWindowMgr::ResetInstance();
    mode.LeaveWorld();
    SetGameMode(nullptr);
    CResMgr::GetInstance().UnloadAll();
}

TEST(CGameModeMiniMap, PartyMarksFollowThePartyMarkMapWhileTheMiniMapIsOpen) {
    SampleMapMode sample;
    CGameMode& mode = sample.mode;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The map is keyed by a party index, but the messages carry a mark's place in index order.
    // Index 2 is sent as place 0 and index 7 as place 1, though 7 was added first.
    auto mark = [&](int index, int x, int y) { mode.partyMarks[index] = {x, y, 1, 0xFF00FF00u, 0}; };
    mark(7, 10, 12);
    mark(2, 30, 31);
    tal::UpdateMiniMapMarks(mode);
    EXPECT_TRUE(g_markMsgs.empty()) << "no mini map open";

    ASSERT_NE(windows.MakeWindow(273), nullptr);
    tal::UpdateMiniMapMarks(mode);
    tal::UpdateMiniMapMarks(mode);
    EXPECT_EQ(g_markMsgs, (std::vector<MarkMsg>{{469, 0, 2, 0, 0}, {468, 0, 0, 30, 31}, {468, 0, 1, 10, 12}}))
        << "the count, then every mark in index order, once";

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<MarkMsg> sent;
    };
    // The steps build on each other. A place is sent again when its position differs from what was
    // last sent there, and the count when it changes. Adding index 0 shifts all places, so the
    // count and three marks go out; losing the last mark shifts none, so the new count is enough.
    const Step steps[] = {
        {"a mark moves", [&] { mark(7, 11, 12); }, {{468, 0, 1, 11, 12}}},
        {"a mark is added before the others", [&] { mark(0, 5, 6); },
         {{469, 0, 3, 0, 0}, {468, 0, 0, 5, 6}, {468, 0, 1, 30, 31}, {468, 0, 2, 11, 12}}},
        {"the last mark goes", [&] { mode.partyMarks.erase(7); }, {{469, 0, 2, 0, 0}}},
        {"the first mark goes", [&] { mode.partyMarks.erase(0); }, {{469, 0, 1, 0, 0}, {468, 0, 0, 30, 31}}},
        {"nothing changes", [] {}, {}},
        {"every mark goes", [&] { mode.partyMarks.clear(); }, {{469, 0, 0, 0, 0}}},
    };
    for (const Step& step : steps) {
        // The log is emptied first, so it holds what this one step caused.
        g_markMsgs.clear();
        step.change();
        tal::UpdateMiniMapMarks(mode);
        EXPECT_EQ(g_markMsgs, step.sent) << step.what;
    }

    mark(4, 20, 21);
    windows.DeleteWindow(273);
    // This update runs while the window is closed. The new mark must not be taken as sent, since
    // nobody received it.
    tal::UpdateMiniMapMarks(mode);
    windows.MakeWindow(273);
    // Cleared after the window was made, so that what is compared comes from the update alone.
    g_markMsgs.clear();
    tal::UpdateMiniMapMarks(mode);
    EXPECT_EQ(g_markMsgs, (std::vector<MarkMsg>{{469, 0, 1, 0, 0}, {468, 0, 0, 20, 21}}))
        << "a window opened anew is told the whole set";

    // A map change closes the mini map; the one opened there is told afresh.
    mode.EnterWorld();
    EXPECT_EQ(windows.GetWindow(273), nullptr);
    windows.MakeWindow(273);
    g_markMsgs.clear();
    g_playerCells.clear();
    tal::UpdateMiniMapMarks(mode);
    EXPECT_EQ(g_markMsgs, (std::vector<MarkMsg>{{469, 0, 1, 0, 0}, {468, 0, 0, 20, 21}}));
    EXPECT_EQ(g_playerCells, (Cells{{40, 44}}));
}

}  // namespace game_minimap_test
