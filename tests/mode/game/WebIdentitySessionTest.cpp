// The web services' start-up step, and the identity every web request
// carries, end to end: the practice server's
// login gives a fresh 16-byte web token, the client keeps it with the
// account and the chosen world, and the practice web service accepts the
// client's token for that account and nothing else.
#include "app/CMode.h"
#include "app/ClientInfo.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/WebForm.h"
#include "contents/http/WebIdentity.h"
#include "contents/http/WebServiceUrl.h"
#include "gamestate/CGameState.h"
#include "mode/game/WebServiceStartup.h"
#include "mode/login/CLoginMode.h"
#include "script/CLuaMgr.h"
#include "mode/login/LoginTestSupport.h"
#include "support/TempDir.h"

#include "PracticeWeb.h"
#include "SampleWebServiceAssets.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

using tal::test::PracticeFixture;
using tal::web::FormField;

// Logs in twice against one server and web service, so the second pass can show that a new login
// makes the first token worthless.
TEST(WebIdentitySession, EachLoginCarriesAFreshTokenTheWebServiceChecks) {
    tal::test::TempDir tokens;
    tal::test::TempDir data;
    PracticeFixture f;
    // The game server writes its tokens into the same directory the web service is given below.
    // That shared directory is how the web service learns which token belongs to which account.
    f.server.SetWebTokenDir(tokens.Path());
    tal::practiceweb::PracticeWeb web({data.Path(), tokens.Path(), {}, 0});
    // The handler turns the service's own token check into a status, and the test looks at nothing
    // else: 200 for accepted, 403 for refused.
    web.Post("/check", [](const httplib::Request& req, httplib::Response& res, tal::practiceweb::PracticeWeb& self) {
        if (self.TokenValid(req))
            tal::practiceweb::PracticeWeb::Json(res, "{\"Result\":1}");
        else
            tal::practiceweb::PracticeWeb::Json(res, "{\"Result\":0}", 403);
    });
    ASSERT_GT(web.Start(), 0);
    ASSERT_TRUE(CCURLMgr::CreateInstance());
    // The token is sent as a bytes field, not as text, because its 16 raw bytes can take any
    // value, zero included.
    auto post = [&](uint32_t accountId, const std::string& token) {
        return tal::web::PostForm(web.BaseUrl() + "/check", {{"AID", tal::web::IdText(accountId), FormField::kText},
                                                             {"AuthToken", token, FormField::kBytes}})
            .status;
    };

    // Carries the token from one pass to the next, so the second login is compared with the first
    // one's.
    std::array<uint8_t, 16> earlier{};
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        CLoginMode mode(f.connection);
        ASSERT_TRUE(f.LoginToCharSelect(mode));
        const tal::web::WebIdentity id = tal::web::CurrentWebIdentity();
        EXPECT_NE(id.accountId, 0u);
        EXPECT_EQ(id.worldName, "Practice Meadow");
        EXPECT_NE(id.token, (std::array<uint8_t, 16>{}));
        EXPECT_NE(id.token, earlier) << "a new token each login";
        // The token file is named after the account id in decimal and holds the same 16 raw bytes
        // the client kept.
        EXPECT_EQ(tokens.Read(std::to_string(id.accountId)), id.TokenBytes());
        EXPECT_EQ(post(id.accountId, id.TokenBytes()), 200);
        // Only the second pass has an outdated token to offer. It must be refused even though the
        // account is right and the token was accepted one login earlier.
        if (login == 1) {
            EXPECT_EQ(post(id.accountId, std::string(earlier.begin(), earlier.end())), 403);
        }
        // Two near misses: the right token under the next account id, and the right account with
        // 15 of the 16 bytes. Neither a known token nor a matching beginning is enough.
        EXPECT_EQ(post(id.accountId + 1, id.TokenBytes()), 403);
        EXPECT_EQ(post(id.accountId, id.TokenBytes().substr(0, 15)), 403);
        earlier = id.token;
    }
    CCURLMgr::DestroyInstance();
    web.Stop();
}

}  // namespace

namespace {

// The start-up step: the transfer library, the code page followed as the
// configuration changes it, the hosts of clientinfo.xml and the sample URL
// tables under the base a deployment writes on disk.
TEST(WebServiceStartup, ConfiguresWhereRequestsGoAndTheirCodePage) {
    tal::test::TempDir dir(true);
    dir.Write("data/LuaFiles514/Lua Files/WebService/WebServiceBase.lua",
              "WebServiceBase = \"http://127.0.0.1:4321\"\n");
    dir.Write("data/LuaFiles514/Lua Files/WebService/WebServiceUrl.lua", tal::tools::kSampleWebServiceUrls);
    CGameState& state = GetGameState();
    // The global Lua manager is set aside and a fresh one used, so the tables come from this
    // test's files alone. The saved one is moved back at the end.
    std::unique_ptr<CLuaMgr> saved = std::move(state.m_luaMgr);
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    // A full copy, because the two host fields are overwritten next and the client info is shared
    // by the whole process.
    const ClientInfo before = GetClientInfo();
    GetClientInfo().webServiceFirst = "web-first.test";
    GetClientInfo().webServiceSecond = "https://web-second.test:8443";
    // Set before the services are created, to show that they pick up the page already in force;
    // the switch to 932 then shows that they follow later changes.
    SetServiceCodePage(949);

    ASSERT_TRUE(tal::CreateWebServices());
    // CreateWebServices has already made the instance, so a second creation reports false.
    EXPECT_FALSE(CCURLMgr::CreateInstance()) << "one instance";
    EXPECT_EQ(CCURLMgr::GetCodePage(), 949);
    SetServiceCodePage(932);
    EXPECT_EQ(CCURLMgr::GetCodePage(), 932);
    // With both hosts configured, this built-in path goes to the second one, and the scheme and
    // port written there are kept.
    EXPECT_EQ(tal::web::BuiltInUrl("/party/add"), "https://web-second.test:8443/party/add");
    EXPECT_EQ(tal::web::LuaUrl("AccountLinkedUserDataUrl", "Load"), "http://127.0.0.1:4321/account/load");
    EXPECT_EQ(tal::web::LuaUrl("EmblemDataUrl", "Download"), "http://127.0.0.1:4321/emblem/download");
    EXPECT_EQ(tal::web::LuaUrl("TwitterDataUrl", "Auth"), "http://127.0.0.1:4321/twitter/auth");
    EXPECT_EQ(tal::web::LuaUrl("TwitterDataUrl", "Nothing"), "");
    tal::DestroyWebServices();
    EXPECT_EQ(CCURLMgr::GetInstance(), nullptr);
    SetServiceCodePage(949);
    // The code page can still be read although the instance is gone, so it is the missing update,
    // not a missing manager, that this checks.
    EXPECT_EQ(CCURLMgr::GetCodePage(), 932) << "no longer told once destroyed";

    // The code page, hosts, client info and Lua manager are all process-wide, so they are reset or
    // put back for the tests that follow.
    CCURLMgr::SetCodePage(1252);
    tal::web::SetWebServiceHosts({});
    GetClientInfo() = before;
    state.m_luaMgr = std::move(saved);
}

}  // namespace
