// The game mode's side of the mini map on the sample map: the cell grid it
// reports for the scale, and the player's cell sent to the open window once
// per change (and again to a window opened anew).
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

#include <utility>
#include <vector>

namespace game_minimap_test {

using Cells = std::vector<std::pair<intptr_t, intptr_t>>;

Cells g_playerCells;

class CellLogWnd : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 466) g_playerCells.push_back({a, b});
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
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
    tal::GameModeMiniMapHost host;
    int w = 0, h = 0;
    EXPECT_FALSE(host.MapCells(w, h)) << "no world";
    GetGameState().SetStartPos(40, 44, 0);
    mode.mapName = "sample.rsw";
    mode.EnterWorld();
    ASSERT_TRUE(host.MapCells(w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(80, 80));

    tal::UpdateMiniMapMarks(mode);
    EXPECT_TRUE(g_playerCells.empty()) << "no mini map open";
    ASSERT_NE(windows.MakeWindow(273), nullptr);
    tal::UpdateMiniMapMarks(mode);
    tal::UpdateMiniMapMarks(mode);
    EXPECT_EQ(g_playerCells, (Cells{{40, 44}})) << "once while the cell stays";
    mode.world->GetPlayer()->SendMsg(nullptr, 61, 45, 44);
    tal::UpdateMiniMapMarks(mode);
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

}  // namespace game_minimap_test
