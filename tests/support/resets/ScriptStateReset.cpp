// The message texts and item tables as a fresh process has them. After a
// suite, not a test: some suites load them once for all their tests.
#include "script/MsgStr.h"
#include "support/FixtureItemTables.h"
#include "support/StateReset.h"

namespace {

[[maybe_unused]] const bool added = tal::test::AddStateReset(tal::test::ResetAfter::kSuite, [] {
    SetMsgCharsetTagSource(nullptr);
    // The process's own working folder holds no message file: the built-in texts.
    LoadMsgStringTable(0);
    tal::test::ForgetItemTables();
});

}  // namespace
