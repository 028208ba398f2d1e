// Installs the window classes of the mini party windows, the friend and party lists window and the friend options.
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

void RegisterPartyWindows() {}
