// The party window host: a test's own would be left pointing into a fixture
// that is gone. No host is set before the first test.
#include "support/StateReset.h"
#include "ui/windows/guild_party_mail/party/PartyWindowHost.h"

namespace {

[[maybe_unused]] const bool added =
    tal::test::AddStateReset(tal::test::ResetAfter::kTest, [] { tal::ui::SetPartyWindowHost(nullptr); });

}  // namespace
