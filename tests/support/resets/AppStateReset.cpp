// The balloon and shell hosts: a test's own would be left pointing into a
// fixture that is gone. No host is set before the first test. And the
// client information: a file a test loaded (its service, its language mode)
// would steer the next test's texts.
#include "app/BalloonHost.h"
#include "app/ClientInfo.h"
#include "app/ShellHost.h"
#include "support/StateReset.h"

namespace {

ClientInfo clientInfoAtStart;

[[maybe_unused]] const bool added = tal::test::AddStateReset(
    tal::test::ResetAfter::kTest,
    [] {
        tal::SetBalloonHost(nullptr);
        tal::SetShellHost(nullptr);
        GetClientInfo() = clientInfoAtStart;
    },
    [] { clientInfoAtStart = GetClientInfo(); });

}  // namespace
