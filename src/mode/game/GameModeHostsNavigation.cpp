// The navigation library sits above the game state, which loads the
// navigation scripts: the tables are read through this host once they ran.
#include "mode/game/GameModeHosts.h"

#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"

namespace tal {

void GameModeStateHost::LoadNavigationData(CLuaMgr& lua) { CNaviMgr::GetInstance().LoadNaviTables(&lua); }

void GameModeStateHost::LoadWorldViewData(CLuaMgr& lua) { CWorldViewMgr::GetInstance().LoadFromLua(lua); }

}  // namespace tal
