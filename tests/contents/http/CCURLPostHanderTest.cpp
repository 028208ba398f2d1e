#include <gtest/gtest.h>

#include <curl/curl.h>

#include <strings.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "PracticeWeb.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/CCURLPostHander.h"
#include "contents/http/WebForm.h"
#include "contents/http/WebReply.h"
#include "support/TempDir.h"

namespace {

using tal::practiceweb::FormPart;
using tal::practiceweb::PracticeWeb;
using tal::practiceweb::ScriptedAnswer;
using tal::web::FormField;
using tal::web::PostForm;
using Clock = std::chrono::steady_clock;

class CCURLPostHanderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CCURLMgr::CreateInstance()); }
    static void TearDownTestSuite() { CCURLMgr::DestroyInstance(); }

    void SetUp() override {
        tal::practiceweb::Options options;
        options.dataDir = dir_.Path() + "/data";
        options.tokenDir = dir_.Path() + "/tokens";
        web_ = std::make_unique<PracticeWeb>(options);
        ASSERT_GT(web_->Start(), 0);
    }
    void TearDown() override { CCURLMgr::SetCodePage(1252); }

    std::string Url(const std::string& path) const { return web_->BaseUrl() + path; }

    tal::test::TempDir dir_;
    std::unique_ptr<PracticeWeb> web_;
};

// What a work's run step builds arrives part by part in its order, each with
// its exact bytes: converted text, the two number forms, a text cut at its
// zero byte, the token whole, a file part, repeated names and names that
// begin other names.
TEST_F(CCURLPostHanderTest, FieldsArriveInOrderWithTheirExactBytes) {
    web_->Script("/form", {200, "{}"});
    CCURLMgr::SetCodePage(949);
    dir_.Write("emblem.bmp", std::string("BM\0\x01\xff", 5));
    const std::string token("\x01\x00\xfe\x00\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\x00", 16);
    const std::vector<FormField> fields = {
        {"WorldName", CCURLMgr::AnsiToUtf8("\xB0\xA1 Fenmoor"), FormField::kText},
        {"AID", tal::web::IdText(4000000000u), FormField::kText},
        {"AIDX", "7", FormField::kText},
        {"MinLV", tal::web::NumberText(-1), FormField::kText},
        {"Memo", std::string("ab\0cd", 5), FormField::kText},
        {"AuthToken", token, FormField::kBytes},
        {"Memo", "second", FormField::kText},
        {"Img", dir_.Path() + "/emblem.bmp", FormField::kFile},
    };
    const tal::web::PostOutcome out = PostForm(Url("/form"), fields);
    ASSERT_EQ(out.code, 0);
    EXPECT_TRUE(out.Succeeded());

    const auto requests = web_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    const struct {
        const char* name;
        std::string value;
        const char* fileName;
    } expected[] = {
        {"WorldName", "\xEA\xB0\x80 Fenmoor", ""},
        {"AID", "4000000000", ""},
        {"AIDX", "7", ""},
        {"MinLV", "-1", ""},
        {"Memo", "ab", ""},
        {"AuthToken", token, ""},
        {"Memo", "second", ""},
        {"Img", std::string("BM\0\x01\xff", 5), "emblem.bmp"},
    };
    const std::vector<FormPart>& parts = requests[0].parts;
    ASSERT_EQ(parts.size(), std::size(expected));
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i].name, expected[i].name);
        EXPECT_EQ(parts[i].value, expected[i].value);
        EXPECT_EQ(parts[i].fileName, expected[i].fileName);
    }
    // Back from the service: UTF-8 into the code page.
    EXPECT_EQ(CCURLMgr::Utf8ToAnsi("\xEA\xB0\x80"), "\xB0\xA1");
}

// The three header lines go out. (Whether the service's "100 Continue" spares
// the client libcurl's one-second wait is the library's timing, not ours: a
// clock here only measured how busy the machine was.)
TEST_F(CCURLPostHanderTest, SendsTheThreeHeaders) {
    web_->Script("/headers", {200, "{}"});
    const tal::web::PostOutcome out = PostForm(Url("/headers"), {{"AID", "1", FormField::kText}});
    ASSERT_TRUE(out.Succeeded());
    const auto requests = web_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    auto header = [&](const std::string& name) {
        for (const auto& [key, value] : requests[0].headers)
            if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
        return std::string();
    };
    EXPECT_EQ(header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u) << header("Content-Type");
    EXPECT_EQ(header("Expect"), "100-continue");
    EXPECT_EQ(header("Connection"), "keep-alive");
}

// Only a completed 2xx transfer is the service's answer; the body is kept
// either way and only JSON objects are read.
TEST_F(CCURLPostHanderTest, RepliesAndTheirReading) {
    const struct {
        const char* name;
        ScriptedAnswer answer;
        bool succeeded;
        bool json;
    } cases[] = {
        {"json object", {200, "{\"Type\":1,\"data\":\"x\"}"}, true, true},
        {"comments allowed", {200, "// kept\n{\"Type\":2}"}, true, true},
        {"server error", {500, "{\"Type\":1}"}, false, true},
        {"redirect", {302, ""}, false, false},
        {"not json", {200, "<html>busy</html>", "text/html"}, true, false},
        {"json array", {200, "[1,2]"}, true, false},
        {"empty body", {200, ""}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        web_->Script("/reply", c.answer);
        const tal::web::PostOutcome out = PostForm(Url("/reply"), {{"AID", "1", FormField::kText}});
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.status, c.answer.status);
        EXPECT_EQ(out.body, c.answer.body);
        EXPECT_EQ(out.Succeeded(), c.succeeded);
        Json::Value root(42);
        EXPECT_EQ(tal::web::ParseWebReply(out.body, root), c.json);
        if (!c.json) { EXPECT_EQ(root, Json::Value(42)) << "left untouched"; }
    }
}

// A reply nested past the reader's limit is no reply (the reader throws
// there, which must never end the program).
TEST_F(CCURLPostHanderTest, AReplyNestedTooDeeplyIsNoReply) {
    const std::string deep = "{\"data\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
    Json::Value root(42);
    EXPECT_FALSE(tal::web::ParseWebReply(deep, root));
    EXPECT_EQ(root, Json::Value(42));
    EXPECT_TRUE(tal::web::ParseWebReply("{\"data\":[[[1]]]}", root));
}

// Failures that need no waiting: each ends at once with the library's code.
TEST_F(CCURLPostHanderTest, RequestsThatCannotGoOutFailAtOnce) {
    const int refusedPort = web_->Port();
    web_->Stop();
    const struct {
        const char* name;
        std::string url;
        int code;
    } cases[] = {
        {"empty address", "", CURLE_URL_MALFORMAT},
        {"refused port", "http://127.0.0.1:" + std::to_string(refusedPort) + "/account/load", CURLE_COULDNT_CONNECT},
        {"local file", "file:///etc/hostname", CURLE_UNSUPPORTED_PROTOCOL},
        {"other scheme", "ftp://127.0.0.1/", CURLE_UNSUPPORTED_PROTOCOL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = Clock::now();
        const tal::web::PostOutcome out = PostForm(c.url, {{"AID", "1", FormField::kText}});
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(out.status, 0);
        EXPECT_FALSE(out.Succeeded());
    }
}

// A reply body past the bound fails the transfer instead of growing without end.
TEST_F(CCURLPostHanderTest, ABodyPastItsBoundFailsTheTransfer) {
    web_->Script("/big", {200, std::string(64, 'x')});
    const tal::web::PostOutcome over = PostForm(Url("/big"), {{"AID", "1", FormField::kText}}, 16);
    EXPECT_EQ(over.code, CURLE_WRITE_ERROR);
    EXPECT_FALSE(over.Succeeded());
    const tal::web::PostOutcome within = PostForm(Url("/big"), {{"AID", "1", FormField::kText}}, 64);
    EXPECT_TRUE(within.Succeeded());
    EXPECT_EQ(within.body.size(), 64u);
}

// A handler without a field posts an empty body (never reading anything
// else) and frees what it has once.
TEST_F(CCURLPostHanderTest, AHandlerWithoutFieldsPostsAnEmptyBody) {
    web_->Script("/empty", {200, "{}"});
    {
        CCURLPostHander post(Url("/empty"));
        ASSERT_TRUE(post.IsReady());
        EXPECT_EQ(post.Perform(), 0);
        EXPECT_EQ(post.GetResponseCode(), 200);
        EXPECT_EQ(post.GetResponse(), "{}");
    }
    { CCURLPostHander unused(Url("/empty")); }
    const auto requests = web_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].parts.empty());
}

// The one slow case: a service that takes the connection and never answers
// ends the transfer with the library's time-out after 3 s.
TEST_F(CCURLPostHanderTest, AServiceThatNeverAnswersTimesOutAfterThreeSeconds) {
    ScriptedAnswer silent;
    silent.noAnswer = true;
    web_->Script("/silent", silent);
    const auto start = Clock::now();
    const tal::web::PostOutcome out = PostForm(Url("/silent"), {{"AID", "1", FormField::kText}});
    const auto took = Clock::now() - start;
    EXPECT_EQ(out.code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_FALSE(out.Succeeded());
    EXPECT_GE(took, std::chrono::milliseconds(2900));
    EXPECT_LT(took, std::chrono::milliseconds(3900));
}

}  // namespace
