// The requests of the guild window frame and its member, position, banished, notice and total tabs.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleGuildWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
