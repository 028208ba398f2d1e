/*
 * Posts a picture with a text to a practice web server running inside the test and checks both
 * what the server received and what the player is told. The fixture's tests run one piece of work
 * directly and read its result, then send a post through the worker threads until its chat line
 * appears. The remaining tests need no server: they cover the manager without addresses, the
 * checks behind the post button and the encoding of web addresses. The managers, the code page and
 * the game state are shared by the whole process, so tests reset or destroy much of what they
 * touch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>

#include "PracticeWeb.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/browser/WebAddress.h"
#include "foundation/NMessageMgr.h"
#include "contents/http/CCURLMgr.h"
#include "contents/twitter/CTwitterDataMgr.h"
#include "contents/twitter/CTwitterDataSendAsyncWork.h"
#include "contents/twitter/SnsWindowActions.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

using tal::practiceweb::PracticeWeb;

// The second byte is zero, so the length has to be given here, and code that handled the token as
// a C string would send just its first byte.
const std::string kSnsToken("\x11\x00\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\x01", 16);
constexpr uint32_t kAccountId = 4000000000u;  // above the signed range

// Gives each test its own server and its own folder, holding the picture and the token that the
// server expects for kAccountId.
class TwitterPostTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCURLMgr::CreateInstance();
        // The texts in these tests are in code page 949. Without this setting they would be
        // converted to the wrong UTF-8.
        CCURLMgr::SetCodePage(949);
        // The server looks up the token of an account in a file named by its decimal id.
        dir.Write("tokens/" + std::to_string(kAccountId), kSnsToken);
        dir.Write("shot.jpg", image);
        tal::practiceweb::Options options;
        options.dataDir = dir.Path() + "/data";
        options.tokenDir = dir.Path() + "/tokens";
        web = std::make_unique<PracticeWeb>(options);
        tal::practiceweb::AddTwitterRoutes(*web);
        ASSERT_NE(web->Start(), 0);
    }
    void TearDown() override {
        web->Stop();
        // The code page outlives the test, so it is set back for those that follow.
        CCURLMgr::SetCodePage(1252);
    }
    AsyncWorkResult Post(CTwitterDataSendAsyncWork& work, const std::string& token = kSnsToken,
                         const std::string& url = {}) {
        // The id goes in as a signed number and is negative there; the form must still carry it as
        // 4000000000.
        work.Init(static_cast<int32_t>(kAccountId), token, url.empty() ? web->BaseUrl() + "/twitter/upload" : url,
                  "\xC5\xD7\xBD\xBA\xC6\xAE", dir.Path() + "/shot.jpg");
        // Run answers false for successful and failed posts alike, so the outcome has to be read
        // from GetResult.
        EXPECT_FALSE(work.Run());
        return work.GetResult();
    }

    tal::test::TempDir dir;
    // 3011 bytes with zeros near the start, so a picture handled as text would arrive cut short.
    const std::string image = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + std::string(3000, '\x5A');
    std::unique_ptr<PracticeWeb> web;
};

// Checks the post twice: as the files the service kept, and as the raw form parts in the order
// they were sent.
TEST_F(TwitterPostTest, FieldsInOrderWithTheImageFileAndTheWholeToken) {
    CTwitterDataSendAsyncWork work;
    AsyncWorkResult result = Post(work);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "success");
    EXPECT_EQ(result.file, "contents\\twitter\\ctwitterdatasendasyncwork");
    // The service took the token and kept the post.
    EXPECT_EQ(web->ReadData("twitter/4000000000/image.jpg").value_or(""), image);
    EXPECT_EQ(web->ReadData("twitter/4000000000/tweet.txt").value_or(""), "\xED\x85\x8C\xEC\x8A\xA4\xED\x8A\xB8");

    const auto requests = web->Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& parts = requests[0].parts;
    const std::vector<std::string> order = {"image", "tweet", "AID", "AuthToken", "submit"};
    ASSERT_EQ(parts.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(parts[i].name, order[i]);
    EXPECT_EQ(parts[0].value, image);
    EXPECT_FALSE(parts[0].fileName.empty());
    // Six bytes in code page 949 become nine in UTF-8.
    EXPECT_EQ(parts[1].value, "\xED\x85\x8C\xEC\x8A\xA4\xED\x8A\xB8");  // the same word in UTF-8
    EXPECT_EQ(parts[2].value, "4000000000");
    EXPECT_EQ(parts[3].value, kSnsToken);
    EXPECT_EQ(parts[4].value, "submit");
}

// A status of 0 means no scripted answer, so the server judges the request itself. The successful
// case stands between failures to show that no result is carried over from the run before.
TEST_F(TwitterPostTest, OnlyA2xxAnswerIsAPostAndAReusedWorkStartsOver) {
    struct Case {
        const char* name;
        int status;
        bool noService;
        bool ok;
    } cases[] = {
        {"500", 500, false, false},
        {"403_token", 0, false, false},
        {"200", 200, false, true},
        {"no_service", 0, true, false},
    };
    CTwitterDataSendAsyncWork work;  // one work for every case, as its pool reuses it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise the scripted 500 could still answer the cases after it.
        web->ClearScripts();
        if (c.status) web->Script("/twitter/upload", {c.status, "{}"});
        std::string token = kSnsToken;
        // One changed bit is enough for the server to refuse the token.
        if (std::string(c.name) == "403_token") token[0] ^= 1;
        // This has to be the last case, because the server is not started again.
        if (c.noService) web->Stop();
        const AsyncWorkResult result = Post(work, token);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.message, c.ok ? "success" : "fail");
    }
}

// Takes the full path: Send hands the work to the pool, a worker makes the request, and Poll on
// this thread brings the result back as a chat line.
TEST_F(TwitterPostTest, APostThroughTheWorkersEndsInItsChatLine) {
    // Not an account the service gave a token: refused, and the chat says so.
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());
    CTwitterDataMgr::GetInstance()->SetUrls(web->BaseUrl() + "/twitter/upload", web->BaseUrl() + "/twitter/auth");
    ASSERT_TRUE(NMessageMgr::CreateInstance());
    ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
    tal::ClientAsyncWorkMgr* works = InstanceCAsyncWorkMgr();
    ASSERT_TRUE(works->Start());
    UIWindowMgr::ResetInstance();
    CTwitterDataMgr::GetInstance()->Send("\xC5\xD7", dir.Path() + "/shot.jpg");
    auto posted = [] {
        const auto lines = UIWindowMgr::GetInstance().PendingChatLines();
        return !lines.empty();
    };
    // The answer comes from another thread at no fixed time, so the loop polls until the line is
    // there and gives up after ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!posted() && std::chrono::steady_clock::now() < deadline) {
        works->Poll(1000);
        std::this_thread::yield();
    }
    ASSERT_TRUE(posted());
    EXPECT_EQ(UIWindowMgr::GetInstance().PendingChatLines().back().text, MsgStr(3478));
    ASSERT_EQ(web->Requests().size(), 1u);
    EXPECT_EQ(web->Requests()[0].path, "/twitter/upload");
    // The workers are shut down before the managers go, since a finished work reports to the
    // Twitter manager.
    tal::ShutDownAsyncWork();
    NMessageMgr::DestroyInstance();
    CTwitterDataMgr::DestroyInstance();
    UIWindowMgr::ResetInstance();
}

// Starts with no addresses set, then walks through the outcome messages, the button's checks and
// the link check box, and sets the addresses last.
TEST(CTwitterDataMgr, MissingAddressesDisablePostingAndMessagesFollowTheOutcome) {
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());
    CTwitterDataMgr* mgr = CTwitterDataMgr::GetInstance();
    EXPECT_FALSE(CTwitterDataMgr::CreateInstance());
    EXPECT_FALSE(mgr->IsReady());  // no scripts here: the client starts anyway

    UIWindowMgr::ResetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto lastLine = [&windows] {
        const auto lines = windows.PendingChatLines();
        return lines.empty() ? UIWindowMgr::ChatLine{} : lines.back();
    };
    mgr->OnSent({1, "x", "success", true});
    EXPECT_EQ(lastLine().text, MsgStr(3240));
    mgr->OnSent({1, "x", "fail", false});
    EXPECT_EQ(lastLine().text, MsgStr(3478));
    EXPECT_EQ(lastLine().colour, 255u);

    // The post button's checks, in order.
    GetGameState().m_snsConnected = 0;
    // Each of the three calls gets one check further: not connected, then no picture, then no
    // address to post to.
    EXPECT_FALSE(tal::twitter::OnPostClicked("hello", "ScreenShot\\a.jpg"));
    EXPECT_EQ(lastLine().text, MsgStr(3234));
    GetGameState().m_snsConnected = 1;
    EXPECT_FALSE(tal::twitter::OnPostClicked("hello", ""));
    EXPECT_EQ(lastLine().text, MsgStr(2844));
    EXPECT_EQ(lastLine().colour, 6619135u);
    EXPECT_FALSE(tal::twitter::OnPostClicked("hello", "ScreenShot\\a.jpg"));
    EXPECT_EQ(lastLine().text, MsgStr(3235));
    // The link check box without an auth address.
    tal::twitter::OnConnectCheckClicked(true);
    // It was set to 1 above; ticking the box without an address has to put it back to 0.
    EXPECT_EQ(GetGameState().m_snsConnected, 0);
    EXPECT_EQ(lastLine().text, MsgStr(3235));

    // Being ready takes only the two addresses; nothing is contacted here.
    mgr->SetUrls("http://127.0.0.1:1/twitter/upload", "http://link.example:3000/twitter/auth");
    EXPECT_TRUE(mgr->IsReady());
    const std::string address = mgr->MakeAuthAddress();
    EXPECT_EQ(address.rfind("http://link.example:3000/twitter/auth?AID=", 0), 0u) << address;
    EXPECT_NE(address.find("&AuthToken="), std::string::npos);
    // The token is raw bytes, so it must be percent-encoded before it goes into the address.
    EXPECT_EQ(address.find('\0'), std::string::npos);
    CTwitterDataMgr::DestroyInstance();
    EXPECT_EQ(CTwitterDataMgr::GetInstance(), nullptr);
    UIWindowMgr::ResetInstance();
}

TEST(WebAddress, PercentEncodingKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(tal::browser::PercentEncode(std::string("aZ09-._~", 8)), "aZ09-._~");
    // The explicit length keeps the leading zero byte in the input. A space becomes %20, not "+",
    // and a "+" is itself encoded.
    EXPECT_EQ(tal::browser::PercentEncode(std::string("\x00 +&=/?\xFF", 8)), "%00%20%2B%26%3D%2F%3F%FF");
}

}  // namespace
