// The world and effect hosts: a test's own would be left pointing into a
// fixture that is gone. No host is set before the first test.
#include "support/StateReset.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

namespace {

[[maybe_unused]] const bool added = tal::test::AddStateReset(tal::test::ResetAfter::kTest, [] {
    tal::SetEffectHost(nullptr);
    tal::SetWorldHost(nullptr);
});

}  // namespace
