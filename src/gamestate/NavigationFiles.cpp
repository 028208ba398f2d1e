// The navigation scripts of the server type, then the navigation tables
// built from them.
#include "gamestate/CGameState.h"

#include "gamestate/GameStateHost.h"
#include "script/CLuaMgr.h"

#include <string>

void CGameState::LoadNavigationFiles() {
    if (!m_luaMgr) return;
    CLuaMgr& lua = *m_luaMgr;
    tal::GameStateHost& host = tal::GetGameStateHost();
    const int serverType = host.GetServerType();
    const char* suffix = serverType == 0 ? "_krpri" : serverType == 1 ? "_krQen" : "_krLoc";
    const std::string folder = "Lua Files\\Navigation\\";

    // Without the functions file the tables cannot be read.
    if (!lua.LoadFile(folder + "Navi_f" + suffix, true, false)) return;
    const char* npcDistance = serverType == 0 || serverType == 1 ? "Navi_NpcDistance" : "Navi_npcDistance";
    for (const char* name : {"Navi_Map", "Navi_Npc", "Navi_Mob", "Navi_Link", "Navi_LinkDistance", npcDistance,
                             "Navi_Scroll", "navi_picknpc"})
        lua.LoadFile(folder + name + suffix, true, false);
    host.LoadNavigationData(lua);
}
