// Installs the window classes of the mail compose window and its body edit.
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

void RegisterMailComposeWindows() {}
