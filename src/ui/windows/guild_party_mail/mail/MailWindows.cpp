// Installs the window classes of the mail protocol, the mail inbox and the mail contents window.
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

void RegisterMailWindows() {}
