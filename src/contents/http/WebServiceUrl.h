#pragma once
// Where the web works post: the built-in service paths on the host that the
// server type and the launcher's server word choose (port 3000), and the
// URLs of the data scripts' tables. Main thread only.
#include <string>

namespace tal::web {

// The three web-service hosts of clientinfo.xml, set at start-up. Each is a
// bare host ("web.example", "127.0.0.1": served as "http://" + host +
// ":3000") or a base with its own scheme and port ("https://web.example:8443":
// used as written); anything else counts as no host.
struct WebServiceHosts {
    std::string first;
    std::string second;
    std::string local;
};
void SetWebServiceHosts(const WebServiceHosts& hosts);
const WebServiceHosts& GetWebServiceHosts();

// The base ("scheme://host:port") of one configured host; empty when the
// text is neither form above.
std::string WebServiceBase(const std::string& host);
// The built-in URL for a server type and launcher's server word; empty when
// the type has no host or the chosen host is not configured.
std::string BuiltInUrlFor(int serverType, const std::string& serverWord, const WebServiceHosts& hosts,
                          const std::string& path);

// BuiltInUrlFor with the running client's server type and server word.
std::string BuiltInUrl(const std::string& path);
// GetTableStringValueForC(table, key) of the main Lua state; empty when the
// scripts give none (or no http(s) address).
std::string LuaUrl(const std::string& table, const std::string& key);

}  // namespace tal::web
