#include "contents/http/WebServiceUrl.h"

namespace tal::web {

// Placeholder of the groundwork commit: no host is known yet, so every
// request fails at once.
std::string BuiltInUrl(const std::string&) { return {}; }
std::string LuaUrl(const std::string&, const std::string&) { return {}; }

}  // namespace tal::web
