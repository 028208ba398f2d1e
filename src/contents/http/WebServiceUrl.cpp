/*
 * Builds the addresses that web requests are posted to, from configured hosts or from a Lua table.
 * BuiltInUrl takes the server type and word of the running client, BuiltInUrlFor picks one of the
 * three hosts by them, and WebServiceBase checks that host and completes it to scheme, name and
 * port. An empty string means no usable address at each step, so callers must test for it.
 * SetWebServiceHosts has to fill g_hosts before BuiltInUrl can give an address.
 */
#include "contents/http/WebServiceUrl.h"

#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "script/LuaCall.h"

#include <cctype>

namespace tal::web {

namespace {

WebServiceHosts g_hosts;

constexpr const char* kBuiltInPort = "3000";

// Letters, digits, '.' and '-': a host name or an IPv4 address, nothing
// that could carry a user, a path or a second address.
bool PlainHost(const std::string& host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
    return true;
}

bool PortText(const std::string& port) {
    // At most five digits reach std::stol, so it can neither throw nor overflow; 65536 passes here
    // and fails the range check below.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const long value = std::stol(port);
    return value >= 1 && value <= 65535;
}

}  // namespace

void SetWebServiceHosts(const WebServiceHosts& hosts) { g_hosts = hosts; }
const WebServiceHosts& GetWebServiceHosts() { return g_hosts; }

std::string WebServiceBase(const std::string& host) {
    if (PlainHost(host)) return "http://" + host + ":" + kBuiltInPort;
    std::string scheme;
    for (const char* s : {"http://", "https://"})
        if (host.rfind(s, 0) == 0) scheme = s;
    if (scheme.empty()) return {};
    std::string rest = host.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string name = rest;
    std::string port = kBuiltInPort;
    if (const size_t colon = rest.find(':'); colon != std::string::npos) {
        name = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    }
    if (!PlainHost(name) || !PortText(port)) return {};
    return scheme + name + ":" + port;
}

std::string BuiltInUrlFor(int serverType, const std::string& serverWord, const WebServiceHosts& hosts,
                          const std::string& path) {
    const std::string* host = nullptr;
    switch (serverType) {
        case 0: host = serverWord.find("Dev") != std::string::npos ? &hosts.first : &hosts.second; break;
        case 1: host = serverWord.find("QmQuarin") != std::string::npos ? &hosts.first : &hosts.second; break;
        case 2: host = &hosts.local; break;
        default: return {};
    }
    const std::string base = WebServiceBase(*host);
    return base.empty() ? std::string() : base + path;
}

std::string BuiltInUrl(const std::string& path) {
    GameStateHost& host = GetGameStateHost();
    return BuiltInUrlFor(host.GetServerType(), host.GetServerKindWord(), g_hosts, path);
}

std::string LuaUrl(const std::string& table, const std::string& key) {
    CLuaMgr* lua = GetGameState().GetLuaMgr();
    if (!lua) return {};
    std::string url;
    if (!CallLuaFunction(lua, "GetTableStringValueForC", "ss>s", table, key, &url)) return {};
    // Only web addresses: a script's file path or other scheme never reaches the transfer.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return {};
    return url;
}

}  // namespace tal::web
