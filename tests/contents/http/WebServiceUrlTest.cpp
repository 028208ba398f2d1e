/*
 * Checks how the address of a web-service request is formed, either from a server type, a launcher
 * word and three hosts or from tables in a Lua data script. BuiltInUrlFor and WebServiceBase get
 * everything as arguments, while BuiltInUrl and LuaUrl read shared state: the hosts set at
 * start-up and the game state's Lua manager. The tests of those two put their own value in place
 * and hand the earlier one back at the end. An empty string stands for no address throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "contents/http/WebServiceUrl.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "support/TempDir.h"

namespace {

using tal::web::BuiltInUrlFor;
using tal::web::WebServiceBase;
using tal::web::WebServiceHosts;

// The host of each server type and launcher's word, and no host at all for
// the types that have none or when the chosen one is not configured.
TEST(WebServiceUrlTest, BuiltInUrlsByServerTypeAndLauncherWord) {
    // Three different hosts, so that the address shows which one was picked. For type 0 a word
    // containing Dev picks the first, as xDevx shows, and the other words tried pick the second.
    // For type 1 it is QmQuarin that picks the first. Type 2 takes the third with or without a
    // word.
    const WebServiceHosts hosts{"web-first.test", "web-second.test", "192.168.7.20"};
    const struct {
        int type;
        const char* word;
        const char* url;
    } cases[] = {
        {0, "", "http://web-second.test:3000/party/add"},
        {0, "Dev", "http://web-first.test:3000/party/add"},
        {0, "xDevx", "http://web-first.test:3000/party/add"},
        {0, "QmQuarin", "http://web-second.test:3000/party/add"},
        {1, "", "http://web-second.test:3000/party/add"},
        {1, "Dev", "http://web-second.test:3000/party/add"},
        {1, "QmQuarin", "http://web-first.test:3000/party/add"},
        {2, "", "http://192.168.7.20:3000/party/add"},
        {2, "Dev", "http://192.168.7.20:3000/party/add"},
        {3, "", ""},
        {5, "", ""},
        {5, "Dev", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.word);
        EXPECT_EQ(BuiltInUrlFor(c.type, c.word, hosts, "/party/add"), c.url);
    }
    // Type 0 without a word picks the second host, which is empty here; the filled first host does
    // not step in for it.
    EXPECT_EQ(BuiltInUrlFor(0, "", WebServiceHosts{"web-first.test", "", ""}, "/charconfig/load"), "");
}

// A bare host gets the built-in scheme and port; a configured base keeps
// its https and port; anything that could carry more than a host is none.
TEST(WebServiceUrlTest, ConfiguredHostForms) {
    // A port counts only after a scheme: the bare name with a port gives nothing. A single
    // trailing slash is dropped, and 3000 is added where no port is given, for https too. Ports 0,
    // 99999 and 80x are refused as out of range or not a number.
    const struct {
        const char* host;
        const char* base;
    } cases[] = {
        {"127.0.0.1", "http://127.0.0.1:3000"},
        {"web.fenmoor.test", "http://web.fenmoor.test:3000"},
        {"https://web.fenmoor.test:8443", "https://web.fenmoor.test:8443"},
        {"https://web.fenmoor.test/", "https://web.fenmoor.test:3000"},
        {"http://127.0.0.1:40123", "http://127.0.0.1:40123"},
        {"", ""},
        {"web.fenmoor.test:3000", ""},
        {"ftp://web.fenmoor.test", ""},
        {"https://user@web.fenmoor.test", ""},
        {"https://web.fenmoor.test/other", ""},
        {"https://web.fenmoor.test:0", ""},
        {"https://web.fenmoor.test:99999", ""},
        {"https://web.fenmoor.test:80x", ""},
        {"web fenmoor", ""},
        {"-web.fenmoor.test", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(WebServiceBase(c.host), c.base);
    }
}

// The running client's server type and word (the base host: 0, none) and
// the hosts set at start-up.
TEST(WebServiceUrlTest, BuiltInUrlUsesTheHostsSetAtStartUp) {
    // The hosts are shared by the whole process, so they are kept here and put back for the tests
    // that follow.
    const WebServiceHosts before = tal::web::GetWebServiceHosts();
    tal::web::SetWebServiceHosts({"web-first.test", "https://web-second.test:8443", ""});
    EXPECT_EQ(tal::web::BuiltInUrl("/MerchantStore/load"), "https://web-second.test:8443/MerchantStore/load");
    tal::web::SetWebServiceHosts({});
    EXPECT_EQ(tal::web::BuiltInUrl("/MerchantStore/load"), "");
    tal::web::SetWebServiceHosts(before);
}

// The data scripts' tables through GetTableStringValueForC; only web
// addresses are taken.
TEST(WebServiceUrlTest, LuaUrlsComeFromTheDataScripts) {
    tal::test::TempDir dir(true);
    // The function checks the type of the global before indexing it, because indexing nil would
    // raise a Lua error.
    dir.Write("urls.lua",
              "EmblemDataUrl = { Upload = 'http://127.0.0.1:4100/emblem/upload', Download = 'file:///etc/hostname' }\n"
              "TwitterDataUrl = { Auth = 'https://post.fenmoor.test/twitter/auth' }\n"
              "function GetTableStringValueForC(t, k)\n"
              "  local tbl = _G[t]\n"
              "  if type(tbl) ~= 'table' then return nil end\n"
              "  return tbl[k]\n"
              "end\n");
    CGameState& state = GetGameState();
    // The game state gives up its Lua manager for the length of the test, so the script's globals
    // land in a fresh one.
    std::unique_ptr<CLuaMgr> saved = std::move(state.m_luaMgr);
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    ASSERT_TRUE(state.m_luaMgr->LoadFile("urls", false, true));
    const struct {
        const char* table;
        const char* key;
        const char* url;
    } cases[] = {
        {"EmblemDataUrl", "Upload", "http://127.0.0.1:4100/emblem/upload"},
        {"TwitterDataUrl", "Auth", "https://post.fenmoor.test/twitter/auth"},
        {"EmblemDataUrl", "Download", ""},
        {"TwitterDataUrl", "Upload", ""},
        {"AccountLinkedUserDataUrl", "Save", ""},
    };
    // Download has a value that is no web address, Upload is missing from its table and
    // AccountLinkedUserDataUrl is no global at all. All three come out as an empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.key);
        EXPECT_EQ(tal::web::LuaUrl(c.table, c.key), c.url);
    }
    state.m_luaMgr = std::move(saved);
}

}  // namespace
