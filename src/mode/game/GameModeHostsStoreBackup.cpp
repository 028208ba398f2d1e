// The merchant-store backup, which the game state owns, as the login mode
// resets it.
#include "contents/mcstorebackupdata/CMCStoreInfoBackup.h"
#include "mode/game/GameModeHosts.h"

namespace tal {

void GameModeStateHost::ResetMerchantStoreBackup() { CMCStoreInfoBackup::GetInstance().Reset(); }

}  // namespace tal
