// The requests of storage and its category and search windows.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleStorageWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
