#include "mode/game/CGameModeMiniMap.h"

#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/UIMiniMapWnd.h"

namespace tal {

namespace {

struct MiniMapSent {
    int windowSerial = 0;
    int x = 0;
    int y = 0;
};
MiniMapSent g_miniMapSent;

}  // namespace

bool GameModeMiniMapHost::MapCells(int& width, int& height) {
    CGameMode* mode = GetGameMode();
    if (!mode) return false;
    width = mode->GetMapWidth();
    height = mode->GetMapHeight();
    return width > 0 && height > 0;
}

void GameModeMiniMapHost::SendQuestMarks(UIWindow*) {}

void UpdateMiniMapMarks(CGameMode& mode) {
    UIWindow* miniMap = UIWindowMgr::GetInstance().GetWindow(UIMiniMapWnd::kWindowId);
    if (!miniMap) {
        g_miniMapSent.windowSerial = 0;
        return;
    }
    int x = 0, y = 0;
    if (!mode.GetPlayerCell(x, y)) return;
    if (g_miniMapSent.windowSerial == miniMap->serial && g_miniMapSent.x == x && g_miniMapSent.y == y) return;
    g_miniMapSent = {miniMap->serial, x, y};
    miniMap->SendMsg(nullptr, UIMiniMapWnd::kMsgPlayerCell, x, y);
}

}  // namespace tal
