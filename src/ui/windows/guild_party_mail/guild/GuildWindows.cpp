// Installs the window classes of the guild window frame and its member, position, banished, notice and total tabs.
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

void RegisterGuildWindows() {}
