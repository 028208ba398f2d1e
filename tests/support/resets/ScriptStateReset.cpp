// The message texts and item tables as a fresh process has them. After a
// suite, not a test: some suites load them once for all their tests.
#include "script/CompanionAIHost.h"
#include "script/LuaHost.h"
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

// The Lua and companion hosts, after every test: a test's own would be left
// pointing into a fixture that is gone. No host is set before the first test.
[[maybe_unused]] const bool hostsAdded = tal::test::AddStateReset(tal::test::ResetAfter::kTest, [] {
    tal::SetLuaHost(nullptr);
    tal::SetCompanionAIHost(nullptr);
});

}  // namespace
