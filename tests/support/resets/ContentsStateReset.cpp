// The browser host: a test's own would be left pointing into a fixture that
// is gone. No host is set before the first test.
#include "contents/browser/BrowserHost.h"
#include "support/StateReset.h"

namespace {

[[maybe_unused]] const bool added =
    tal::test::AddStateReset(tal::test::ResetAfter::kTest, [] { tal::browser::SetBrowserHost(nullptr); });

}  // namespace
