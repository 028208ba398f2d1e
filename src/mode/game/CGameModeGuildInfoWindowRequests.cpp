// The requests of the guild information and emblem, guild skill and castle windows, and the guild guide, creation, disband, tip and reason windows.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleGuildInfoWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
