#pragma once
// Where the web works post: the built-in service paths on the host that the
// server type and the launcher's server word choose (port 3000), and the
// URLs of the data scripts' tables. Main thread only.
#include <string>

namespace tal::web {

// "http://" + host + ":3000" + path; empty when the server type has no host.
std::string BuiltInUrl(const std::string& path);
// GetTableStringValueForC(table, key) of the main Lua state; empty when the
// scripts give none.
std::string LuaUrl(const std::string& table, const std::string& key);

}  // namespace tal::web
