#include "mode/game/GameModeNaviHost.h"

#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"

namespace tal {

// The navigation tables name maps without the world file's extension.
std::string GameModeNaviHost::CurrentMapName() {
    CGameMode* mode = GetGameMode();
    if (!mode) return {};
    std::string name = mode->GetMapName();
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

bool GameModeNaviHost::PlayerCell(int& x, int& y) {
    CGameMode* mode = GetGameMode();
    return mode && mode->GetPlayerCell(x, y);
}

}  // namespace tal
