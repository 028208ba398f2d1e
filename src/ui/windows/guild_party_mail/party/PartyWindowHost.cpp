/*
 * Keeps one shared, unowned pointer to the party window host, null until one is set.
 */
#include "ui/windows/guild_party_mail/party/PartyWindowHost.h"

namespace tal::ui {
namespace {
PartyWindowHost* g_partyWindowHost = nullptr;
}

void SetPartyWindowHost(PartyWindowHost* host) { g_partyWindowHost = host; }
PartyWindowHost* GetPartyWindowHost() { return g_partyWindowHost; }

}  // namespace tal::ui
