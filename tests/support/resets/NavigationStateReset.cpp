// The minimap and route guide hosts: a test's own would be left pointing
// into a fixture that is gone. No host is set before the first test.
#include "support/StateReset.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/MiniMapHost.h"

namespace {

[[maybe_unused]] const bool added = tal::test::AddStateReset(tal::test::ResetAfter::kTest, [] {
    tal::minimap::SetMiniMapHost(nullptr);
    CNaviMgr::GetInstance().SetHost(nullptr);
});

}  // namespace
