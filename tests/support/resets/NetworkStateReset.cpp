// The replay file list: a requested name or a bound recorder would carry on
// into the next test's recording. And the replay manager: a state, speed,
// option bytes or open file a test left would steer the next test's windows
// and clocks.
#include "network/CReplayFileList.h"
#include "network/CReplayMgr.h"
#include "support/StateReset.h"

#include <new>

namespace {

[[maybe_unused]] const bool added = tal::test::AddStateReset(tal::test::ResetAfter::kTest, [] {
    CReplayFileList::GetInstance().Reset();
    // Made anew where it stands, so that whoever holds it keeps a good reference.
    CReplayMgr& replay = CReplayMgr::GetInstance();
    replay.~CReplayMgr();
    new (&replay) CReplayMgr;
    g_replayPlaying = 0;
});

}  // namespace
