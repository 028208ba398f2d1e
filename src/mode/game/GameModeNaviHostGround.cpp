// The navigation's ground markers on the current world's ground: the arrows
// as cell decals, the location marker as a quad standing on its cell.
#include "3dlib/CTexMgr.h"
#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeNaviHost.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "world/C3dGround.h"
#include "world/CView.h"
#include "world/CWorld.h"

namespace tal {
namespace {

C3dGround15* NaviGroundOfGame() {
    CGameMode* mode = GetGameMode();
    return mode && mode->world ? mode->world->ground.get() : nullptr;
}

}  // namespace

bool GameModeNaviHost::DrawCellDecal(void* context, int x, int y, uint32_t argb, const std::string& texture) {
    C3dGround15* ground = NaviGroundOfGame();
    if (!ground || !context) return false;
    CTexture* picture = CTexMgr::GetInstance().GetTexture(texture.c_str(), 1, 0);
    if (!picture) return false;
    ground->DrawCellTextureUV(*static_cast<const Matrix*>(context), x, y, argb, picture, DecalUV{});
    return true;
}

bool GameModeNaviHost::DrawCellMarker(void* context, int x, int y, const std::string& texture) {
    C3dGround15* ground = NaviGroundOfGame();
    if (!ground || !context) return false;
    CTexture* picture = CTexMgr::GetInstance().GetTexture(texture.c_str(), 1, 0);
    if (!picture) return false;
    ground->DrawSubCellQuad(*static_cast<const Matrix*>(context), x, y, 0xFFFFFFFF, picture);
    return true;
}

// The scene drawing hands its view matrix to the navigation once a frame.
void InstallNaviGroundMarkers(CView& view) {
    view.drawRoute = [](const Matrix& viewMatrix) {
        CNaviMgr::GetInstance().DrawGroundMarkers(const_cast<Matrix*>(&viewMatrix));
    };
}

}  // namespace tal
