// The requests of the mail compose window and its body edit.
#include "mode/game/CGameMode.h"

bool CGameMode::HandleMailComposeWindowRequest(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    return false;
}
