// Installs the window classes of the party recruitment board, its register and apply windows, the party join requests and the clan windows.
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

void RegisterRecruitmentWindows() {}
