// The replay file list: a requested name or a bound recorder would carry on
// into the next test's recording.
#include "network/CReplayFileList.h"
#include "support/StateReset.h"

namespace {

[[maybe_unused]] const bool added =
    tal::test::AddStateReset(tal::test::ResetAfter::kTest, [] { CReplayFileList::GetInstance().Reset(); });

}  // namespace
