#include "contents/http/WebIdentity.h"

namespace tal::web {

// Placeholder of the groundwork commit.
WebIdentity CurrentWebIdentity() { return {}; }

}  // namespace tal::web
