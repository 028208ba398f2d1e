// The party booking's regions and maps, read once the booking scripts ran.
#include "contents/CPartyBookingList.h"
#include "mode/game/GameModeHosts.h"

namespace tal {

void GameModeStateHost::LoadPartyBookingMapList(CLuaMgr& lua) { CPartyBookingList::GetInstance().LoadMapList(lua); }

}  // namespace tal
