// The party booking's regions and maps, read once the booking scripts ran,
// and its rows, emptied at each login.
#include "contents/partybooking/CPartyBookingList.h"
#include "mode/game/GameModeHosts.h"

namespace tal {

void GameModeStateHost::LoadPartyBookingMapList(CLuaMgr& lua) { CPartyBookingList::GetInstance().LoadMapList(lua); }

void GameModeStateHost::ResetPartyBookingList() { CPartyBookingList::GetInstance().Reset(); }

}  // namespace tal
