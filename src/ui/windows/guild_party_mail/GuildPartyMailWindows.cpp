/*
 * Registers the six window families by calling each family's own function.
 */
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

void RegisterGuildPartyMailWindows() {
    RegisterGuildWindows();
    RegisterGuildInfoWindows();
    RegisterPartyWindows();
    RegisterRecruitmentWindows();
    RegisterMailWindows();
    RegisterMailComposeWindows();
}
