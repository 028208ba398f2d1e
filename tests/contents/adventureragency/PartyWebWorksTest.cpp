// The board's and the store backup's works against the practice web service
// in-process: the form parts in order with their exact bytes, and what a
// work keeps of each kind of answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PracticeWeb.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/PendingWebSaves.h"

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;
using tal::practiceweb::PracticeWeb;

// 16 bytes with a zero inside: sent whole.
const std::string kPartyToken("\x01\x02\x00\x7f\xff\x10" "abcdefghij", 16);
// Code page 1252 text: "é" becomes two UTF-8 bytes.
const std::string kWorld = "Caf\xE9";
const std::string kWorldUtf8 = "Caf\xC3\xA9";
// Held in 32 signed bits this is -294967296, so a work that printed the field as signed would send
// that instead of 4000000000.
constexpr int32_t kBigAid = static_cast<int32_t>(4000000000u);  // above the signed range

// No routes are added here. A test scripts the answer for a path, runs a work against it, then
// looks at the parts the service recorded or at what the work kept in result and reply.
class PartyWebWorksTest : public ::testing::Test {
public:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("partyworks-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        web_ = std::make_unique<PracticeWeb>(tal::practiceweb::Options{dir_ / "data", dir_ / "tokens", {}, 0});
        ASSERT_GT(web_->Start(), 0);
        // The setting is static, shared by the works rather than given to each. The expected UTF-8
        // bytes depend on it: under 1252 the byte E9 becomes C3 A9.
        CCURLMgr::SetCodePage(1252);
    }
    void TearDown() override {
        web_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::string Url(const char* path) const { return web_->BaseUrl() + path; }
    // Name and value pairs of the latest request, in the order recorded. With no request the list
    // is empty, so a work that sent nothing shows up as a mismatch.
    Parts LastParts() const {
        auto requests = web_->Requests();
        Parts out;
        if (requests.empty()) return out;
        for (const auto& p : requests.back().parts) out.emplace_back(p.name, p.value);
        return out;
    }

    std::filesystem::path dir_;
    std::unique_ptr<PracticeWeb> web_;
};

// Two roles are set and two left clear, so a case can tell a role sent as 0 from a role left out.
// The negative level must keep its sign, unlike the account numbers, and the memo holds bytes that
// need converting.
CAdvenPartyInfo Record() {
    CAdvenPartyInfo r;
    r.Tanker = 1;
    r.Assist = 1;
    r.MinLV = -5;
    r.MaxLV = 120;
    r.Type = 3;
    r.Memo = "na \xE9t\xE9";
    r.CharName = "Mirelda";
    return r;
}

TEST_F(PartyWebWorksTest, EachWorkSendsItsFieldsInItsOwnOrder) {
    web_->Script("/party/add", {200, "{}"});
    web_->Script("/party/list", {200, "{}"});
    web_->Script("/party/search", {200, "{}"});
    web_->Script("/party/get", {200, "{}"});
    web_->Script("/party/del", {200, "{}"});
    web_->Script("/party/change", {200, "{}"});
    web_->Script("/MerchantStore/load", {200, "{}"});
    web_->Script("/MerchantStore/save", {200, "{}"});
    // Just the lower level is set. The 999 expected as MaxLV in its case is what a fresh record
    // already carries.
    CAdvenPartyInfo sparse;  // search: roles clear, purpose 0, no memo
    sparse.MinLV = 10;
    // The lambdas take the fixture as an argument, so the table can be built first and each work
    // made when its case runs.
    struct Case {
        const char* name;
        std::function<void(PartyWebWorksTest&)> run;
        Parts parts;
    };
    const Case cases[] = {
        {"add sends every field, roles Tanker Healer Dealer Assist",
         [](PartyWebWorksTest& t) {
             CRegisterPartyAsyncWork w;
             w.Init(kBigAid, 7, kWorld, t.Url("/party/add"), kPartyToken, Record());
             w.Run();
         },
         {{"AID", "4000000000"}, {"GID", "7"}, {"AuthToken", kPartyToken}, {"WorldName", kWorldUtf8},
          {"CharName", "Mirelda"}, {"MinLV", "-5"}, {"MaxLV", "120"}, {"Tanker", "1"}, {"Healer", "0"},
          {"Dealer", "0"}, {"Assist", "1"}, {"Type", "3"}, {"Memo", "na \xC3\xA9t\xC3\xA9"}}},
        {"list sends the identity and the page",
         [](PartyWebWorksTest& t) {
             CLoadPartyListAsyncWork w;
             // A full record is passed on purpose: in mode 0 none of its levels, roles or memo may
             // appear in the form.
             w.Init(kBigAid, 7, kWorld, t.Url("/party/list"), kPartyToken, Record(), 0, 2);
             w.Run();
         },
         {{"GID", "7"}, {"AID", "4000000000"}, {"WorldName", kWorldUtf8}, {"AuthToken", kPartyToken}, {"page", "2"}}},
        {"search sends set roles only, Tanker Dealer Healer Assist",
         [](PartyWebWorksTest& t) {
             CAdvenPartyInfo f = Record();
             // With Dealer set as well, the order Tanker, Dealer, Assist can be seen. Healer stays
             // clear and must be missing, where add would send it as 0.
             f.Dealer = 1;
             CLoadPartyListAsyncWork w;
             w.Init(1, 7, kWorld, t.Url("/party/search"), kPartyToken, f, 1, 1);
             w.Run();
         },
         {{"GID", "7"}, {"AID", "1"}, {"WorldName", kWorldUtf8}, {"AuthToken", kPartyToken}, {"MinLV", "-5"},
          {"MaxLV", "120"}, {"Tanker", "1"}, {"Dealer", "1"}, {"Assist", "1"}, {"Type", "3"},
          {"Memo", "na \xC3\xA9t\xC3\xA9"}, {"page", "1"}}},
        {"search without roles, purpose or memo",
         [sparse](PartyWebWorksTest& t) {
             CLoadPartyListAsyncWork w;
             w.Init(1, 7, kWorld, t.Url("/party/search"), kPartyToken, sparse, 1, 3);
             w.Run();
         },
         {{"GID", "7"}, {"AID", "1"}, {"WorldName", kWorldUtf8}, {"AuthToken", kPartyToken}, {"MinLV", "10"},
          {"MaxLV", "999"}, {"page", "3"}}},
        {"get",
         [](PartyWebWorksTest& t) {
             CLoadMyPartyAsyncWork w;
             w.Init(1, 7, kWorld, t.Url("/party/get"), kPartyToken);
             w.Run();
         },
         {{"AID", "1"}, {"GID", "7"}, {"WorldName", kWorldUtf8}, {"AuthToken", kPartyToken}}},
        {"del",
         [](PartyWebWorksTest& t) {
             CStopRecruitingAsyncWork w;
             // This work takes no character number, so its form has no GID. The last argument
             // becomes MasterAID and is printed unsigned like AID.
             w.Init(1, kWorld, t.Url("/party/del"), kPartyToken, kBigAid);
             w.Run();
             w.Complete();
         },
         {{"AID", "1"}, {"WorldName", kWorldUtf8}, {"AuthToken", kPartyToken}, {"MasterAID", "4000000000"}}},
        {"change",
         [](PartyWebWorksTest& t) {
             CChangePartyMasterAsyncWork w;
             // The caller's account, character and name come first, then the new leader's. The big
             // number and the accented name sit on the second set, to show that it is converted
             // the same way.
             w.Init(1, 7, "Mirelda", kBigAid, 9, "Osric\xE9", kWorld, t.Url("/party/change"), kPartyToken);
             w.Run();
         },
         {{"AID", "1"}, {"GID", "7"}, {"CharName", "Mirelda"}, {"To_AID", "4000000000"}, {"To_GID", "9"},
          {"To_CharName", "Osric\xC3\xA9"}, {"WorldName", kWorldUtf8}, {"AuthToken", kPartyToken}}},
        {"store load",
         [](PartyWebWorksTest& t) {
             CMCStoreInfoBackupLoadAsyncWork w;
             // The kind is sent as Type before WorldName here, but after it in the save.
             w.Init(t.Url("/MerchantStore/load"), kBigAid, 7, kWorld, kPartyToken, 1);
             w.Run();
         },
         {{"AID", "4000000000"}, {"GID", "7"}, {"AuthToken", kPartyToken}, {"Type", "1"}, {"WorldName", kWorldUtf8}}},
        {"store save",
         [](PartyWebWorksTest& t) {
             CMCStoreInfoBackupSaveAsyncWork w;
             // The document's own text is converted too: its single E9 byte arrives as C3 A9
             // inside data.
             w.Init(t.Url("/MerchantStore/save"), 1, 7, kWorld, kPartyToken, "{\"t\": \"\xE9\"}", 0);
             w.Run();
             w.Complete();
         },
         {{"AID", "1"}, {"GID", "7"}, {"AuthToken", kPartyToken}, {"WorldName", kWorldUtf8}, {"Type", "0"},
          {"data", "{\"t\": \"\xC3\xA9\"}"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise a work that sent nothing would be compared with the request of the case before
        // it.
        web_->ClearRequests();
        c.run(*this);
        // Comparing the vectors checks names, order and count at once. The values are strings with
        // a length, so the token is compared past its zero byte.
        EXPECT_EQ(LastParts(), c.parts);
    }
}

TEST_F(PartyWebWorksTest, OnlyATwoHundredAnswerCountsAndItsBodyIsKeptWhole) {
    struct Case {
        const char* name;
        tal::practiceweb::ScriptedAnswer answer;
        bool ok;
        std::string message;
        std::string reply;
    };
    const Case cases[] = {
        {"accepted", {200, "{\"Memo\":\"\xC3\xA9\"}"}, true, "success", "{\"Memo\":\"\xC3\xA9\"}"},
        {"server error", {500, "{\"Result\":1}"}, false, "fail", ""},
        {"refused token", {403, "{\"Result\":3}"}, false, "fail", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        web_->Script("/party/get", c.answer);
        web_->Script("/party/list", c.answer);
        CLoadMyPartyAsyncWork get;
        get.Init(1, 7, kWorld, Url("/party/get"), kPartyToken);
        // Run returns false even for the accepted answer, so its return value does not tell
        // success; result.ok does.
        EXPECT_FALSE(get.Run());
        EXPECT_EQ(get.result.ok, c.ok);
        EXPECT_EQ(get.result.message, c.message);
        EXPECT_EQ(get.result.file, "contents\\partyboard\\cloadmypartyasyncwork");
        // For 500 and 403 the reply stays empty although the service sent a body, so a caller
        // cannot take a refused answer's Result for a real one.
        EXPECT_EQ(get.reply, c.reply);
        // The list keeps its first record's message when the transfer fails.
        CLoadPartyListAsyncWork list;
        list.Init(1, 7, kWorld, Url("/party/list"), kPartyToken, CAdvenPartyInfo(), 0, 1);
        list.Run();
        EXPECT_EQ(list.result.ok, c.ok);
        // The odd spelling is the text a work holds after Init, and the comparison is exact.
        EXPECT_EQ(list.result.message, c.ok ? "success" : "unknwon");
    }
}

TEST_F(PartyWebWorksTest, AReusedWorkCarriesNothingOfItsLastRequest) {
    web_->Script("/party/get", {200, "{\"Type\":1}"});
    CLoadMyPartyAsyncWork w;
    w.Init(1, 7, kWorld, Url("/party/get"), kPartyToken);
    w.Run();
    // Without a first success there would be nothing to carry over, and the checks below would
    // prove nothing.
    ASSERT_TRUE(w.result.ok);
    // Second use: nothing listens on this address.
    w.Init(2, 8, kWorld, "http://127.0.0.1:1/party/get", kPartyToken);
    // Checked before the second Run: Init itself must clear the success, the message and the
    // reply.
    EXPECT_FALSE(w.result.ok);
    EXPECT_EQ(w.result.message, "unknwon");
    EXPECT_TRUE(w.reply.empty());
    // The connection fails, so the work must end as not ok and still without the first answer's
    // body.
    w.Run();
    EXPECT_FALSE(w.result.ok);
    EXPECT_TRUE(w.reply.empty());
}

TEST_F(PartyWebWorksTest, TheStopAndTheStoreSaveCountAsPendingUntilComplete) {
    // The count is shared by the works in the process, so the test compares with its starting
    // value and does not assume zero.
    const int32_t before = tal::web::PendingSaveCount();
    CStopRecruitingAsyncWork stop;
    stop.Init(1, kWorld, "", kPartyToken, 1);
    stop.Init(1, kWorld, "", kPartyToken, 1);  // initialised again before completing: still one
    CMCStoreInfoBackupSaveAsyncWork save;
    save.Init("", 1, 7, kWorld, kPartyToken, "{}", 0);
    // One for the stop, despite its two Inits, and one for the store save.
    EXPECT_EQ(tal::web::PendingSaveCount(), before + 2);
    stop.Run();
    save.Run();
    // With an empty address the request cannot succeed, yet Complete must still lower the count. A
    // failed save that stayed pending would keep the count up for good.
    EXPECT_FALSE(stop.result.ok);
    stop.Complete();
    save.Complete();
    EXPECT_EQ(tal::web::PendingSaveCount(), before);
}

}  // namespace
