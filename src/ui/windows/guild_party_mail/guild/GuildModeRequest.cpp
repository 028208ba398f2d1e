/*
 * Passes the request to the current mode; it returns 0 without a game mode or current mode.
 */
#include "ui/windows/guild_party_mail/guild/GuildModeRequest.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"

namespace tal::ui {

int GuildModeRequest(int msg, intptr_t a, intptr_t b, intptr_t c) {
    if (!GetGameMode()) return 0;
    CMode* mode = GetModeMgr().GetCurMode();
    return mode ? mode->SendMsg(msg, a, b, c, 0) : 0;
}

}  // namespace tal::ui
