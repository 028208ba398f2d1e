// Installs the window classes of the guild information and emblem, guild skill and castle windows, and the guild guide, creation, disband, tip and reason windows.
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

void RegisterGuildInfoWindows() {}
