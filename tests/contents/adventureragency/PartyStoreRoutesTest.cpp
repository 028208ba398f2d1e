// The practice web service's party board and store set-ups, driven by the
// client's own works: tokens checked, one recruitment per account, pages of
// ten, search filters, the leader change, and what survives a restart.
#include <gtest/gtest.h>

#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PracticeWeb.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/http/WebReply.h"

namespace {

using tal::practiceweb::PracticeWeb;

// Gives 16 characters: fifteen 'k' and the last digit of the account number. Accounts 1 and 11
// therefore share a token value, so the file name under tokens, not the token, is what tells
// accounts apart.
std::string TokenOf(int aid) { return std::string(15, 'k') + static_cast<char>('0' + aid % 10); }

// Each test gets a running service with thirteen known accounts. The helpers build a real client
// work, call Run on the test's own thread and turn its reply into JSON, so an assertion covers the
// form the client sends as well as the route that answers it.
class PartyStoreRoutesTest : public ::testing::Test {
public:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("partyroutes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "tokens");
        for (int aid = 1; aid <= 13; ++aid) {
            // The stream is a temporary, so the file is flushed and closed at the end of the
            // statement, before the service can look for it.
            std::ofstream(dir_ / "tokens" / std::to_string(aid)) << TokenOf(aid);
            // What the practice server writes once the character is on the map: only then may it post.
            std::ofstream(dir_ / "tokens" / (std::to_string(aid) + ".facts"))
                << "name " << (aid == 1 ? "Mirelda" : "Brannoc") << "\nguild 0 0\nparty " << aid << "\n";
        }
        Restart();
    }
    void TearDown() override {
        web_.reset();
        std::filesystem::remove_all(dir_);
    }
    void Restart() {
        // The old service must be gone before the new one opens the same data directory. Assigning
        // over web_ alone would construct the new one first.
        web_.reset();
        web_ = std::make_unique<PracticeWeb>(tal::practiceweb::Options{dir_ / "data", dir_ / "tokens", {}, 0});
        tal::practiceweb::AddPartyRoutes(*web_);
        tal::practiceweb::AddStoreRoutes(*web_);
        ASSERT_GT(web_->Start(), 0);
    }
    // The base address is asked for at each call, so a URL built after Restart belongs to the new
    // service.
    std::string Url(const char* path) const { return web_->BaseUrl() + path; }

    // The character number is the account number plus 100, as in the other helpers: account 3
    // plays character 103.
    Json::Value Add(int aid, CAdvenPartyInfo r, const std::string& world = "Frostmere") {
        CRegisterPartyAsyncWork w;
        w.Init(aid, aid + 100, world, Url("/party/add"), TokenOf(aid), r);
        w.Run();
        return Reply(w.reply, w.result.ok);
    }
    // Mode picks the path and is also handed to Init, so the address and the fields sent agree: 0
    // lists, anything else searches.
    Json::Value List(int aid, int mode, const CAdvenPartyInfo& filter, int page, const std::string& world = "Frostmere") {
        CLoadPartyListAsyncWork w;
        w.Init(aid, aid + 100, world, Url(mode ? "/party/search" : "/party/list"), TokenOf(aid), filter, mode, page);
        w.Run();
        return Reply(w.reply, w.result.ok);
    }
    static Json::Value Reply(const std::string& body, bool ok) {
        Json::Value root;
        // A failure becomes a string, not null. JsonCpp raises an error when a member is looked up
        // in a string, whereas a null value would let checks for null or empty data pass on a
        // failed transfer.
        if (!ok || !tal::web::ParseWebReply(body, root)) return Json::Value("failed");
        return root;
    }

    std::filesystem::path dir_;
    std::unique_ptr<PracticeWeb> web_;
};

CAdvenPartyInfo Party(const char* name, uint8_t healer, int32_t minLv, int32_t maxLv, int32_t type) {
    CAdvenPartyInfo r;
    r.CharName = name;
    r.Healer = healer;
    r.MinLV = minLv;
    r.MaxLV = maxLv;
    r.Type = type;
    r.Memo = "evening runs";
    return r;
}

TEST_F(PartyStoreRoutesTest, TheBoardKeepsOneRecruitmentPerAccountInPagesOfTen) {
    EXPECT_EQ(Add(1, Party("Mirelda", 0, 10, 20, 2))["Result"].asInt(), 1);
    EXPECT_EQ(Add(1, Party("Mirelda", 1, 50, 60, 3))["Result"].asInt(), 1);  // replaces the first
    // Eleven more accounts join account 1, which makes twelve records: a page of ten and a page of
    // two. Had the second post by account 1 added a record, page two would hold three.
    for (int aid = 2; aid <= 12; ++aid) Add(aid, Party("Brannoc", 0, 1, 99, 1));
    Json::Value page1 = List(1, 0, CAdvenPartyInfo(), 1);
    EXPECT_EQ(page1["totalPage"].asInt(), 2);
    EXPECT_EQ(page1["data"].size(), 10u);
    EXPECT_EQ(List(1, 0, CAdvenPartyInfo(), 2)["data"].size(), 2u);
    // The others were posted with level 1, so 50 shows that account 1's second post stands first
    // on the board.
    EXPECT_EQ(page1["data"][0]["MinLV"].asInt(), 50);
    // Search: healer wanted, level 55, purpose 3.
    CAdvenPartyInfo filter;
    filter.Healer = 1;
    filter.MinLV = 55;
    filter.MaxLV = 55;
    filter.Type = 3;
    // Level 55 lies within 50 to 60, but also within the others' 1 to 99. The healer flag and the
    // purpose are what leave them out.
    Json::Value found = List(2, 1, filter, 1);
    ASSERT_EQ(found["data"].size(), 1u);
    EXPECT_EQ(found["data"][0]["CharName"].asString(), "Mirelda");
    EXPECT_EQ(found["data"][0]["AID"].asUInt(), 1u);
    // Another world has its own board.
    EXPECT_EQ(List(1, 0, CAdvenPartyInfo(), 1, "..\\Ashvale")["data"].size(), 0u);
    // The board outlives the service.
    Restart();
    // Two pages again means that more than ten of the twelve records came back from disk.
    EXPECT_EQ(List(1, 0, CAdvenPartyInfo(), 1)["totalPage"].asInt(), 2);
}

TEST_F(PartyStoreRoutesTest, GetDelAndChangeActOnTheCallersOwnRecruitment) {
    Add(1, Party("Mirelda", 0, 10, 20, 2));
    auto get = [&](int aid) {
        CLoadMyPartyAsyncWork w;
        w.Init(aid, aid + 100, "Frostmere", Url("/party/get"), TokenOf(aid));
        w.Run();
        return Reply(w.reply, w.result.ok);
    };
    auto del = [&](int aid, int master) {
        CStopRecruitingAsyncWork w;
        w.Init(aid, "Frostmere", Url("/party/del"), TokenOf(aid), master);
        w.Run();
        // Init counted this work as a pending save, and Complete takes it off the count again.
        w.Complete();
        return Reply(w.reply, w.result.ok);
    };
    EXPECT_EQ(get(1)["data"]["CharName"].asString(), "Mirelda");
    // Having no recruitment is a normal answer with null data, not a failed transfer.
    EXPECT_TRUE(get(2)["data"].isNull());
    EXPECT_EQ(del(2, 1)["Result"].asInt(), 2);  // nobody removes another's
    // The practice server's word: 1 and 3 play Mirelda and Osric in 1's party.
    std::ofstream(dir_ / "tokens" / "1.facts") << "name Mirelda\nguild 0 0\nparty 1\n";
    // Rewritten while the service runs: SetUp had made 3 a Brannoc in a party of its own, which
    // would not fit the change below.
    std::ofstream(dir_ / "tokens" / "3.facts") << "name Osric\nguild 0 0\nparty 1\n";
    CChangePartyMasterAsyncWork change;
    change.Init(1, 101, "Mirelda", 3, 103, "Osric", "Frostmere", Url("/party/change"), TokenOf(1));
    change.Run();
    EXPECT_EQ(Reply(change.reply, change.result.ok)["Result"].asInt(), 1);
    // The recruitment moves rather than being copied: the old leader has none left, and the new
    // one holds it under its own name and can delete it.
    EXPECT_TRUE(get(1)["data"].isNull());
    EXPECT_EQ(get(3)["data"]["CharName"].asString(), "Osric");
    EXPECT_EQ(del(3, 3)["Result"].asInt(), 1);
    EXPECT_TRUE(get(3)["data"].isNull());
}

TEST_F(PartyStoreRoutesTest, AWrongTokenIsRefusedOnEveryPath) {
    // As long as a real token, so the refusal rests on the content and not on the length.
    const std::string wrong(16, 'x');
    CRegisterPartyAsyncWork add;
    add.Init(1, 101, "Frostmere", Url("/party/add"), wrong, Party("Mirelda", 0, 1, 2, 1));
    add.Run();
    EXPECT_FALSE(add.result.ok);  // 403
    CMCStoreInfoBackupLoadAsyncWork load;
    load.Init(Url("/MerchantStore/load"), 1, 101, "Frostmere", wrong, 0);
    load.Run();
    EXPECT_FALSE(load.result.ok);
    for (const char* path : {"/party/list", "/party/search", "/party/get", "/party/del", "/party/change",
                             "/MerchantStore/save"}) {
        CLoadMyPartyAsyncWork w;  // the identity fields every path checks
        w.Init(1, 101, "Frostmere", Url(path), wrong);
        w.Run();
        EXPECT_FALSE(w.result.ok) << path;
    }
    // With the right token the same account sees an empty board, so the refused add stored
    // nothing.
    EXPECT_EQ(List(1, 0, CAdvenPartyInfo(), 1)["data"].size(), 0u);
}

TEST_F(PartyStoreRoutesTest, AStoreSetUpComesBackForItsOwnCharacterAndKindOnly) {
    auto save = [&](int aid, int kind, const std::string& document) {
        CMCStoreInfoBackupSaveAsyncWork w;
        w.Init(Url("/MerchantStore/save"), aid, aid + 100, "Frostmere", TokenOf(aid), document, kind);
        w.Run();
        w.Complete();
        return Reply(w.reply, w.result.ok);
    };
    auto load = [&](int aid, int kind) {
        CMCStoreInfoBackupLoadAsyncWork w;
        w.Init(Url("/MerchantStore/load"), aid, aid + 100, "Frostmere", TokenOf(aid), kind);
        w.Run();
        return Reply(w.reply, w.result.ok);
    };
    EXPECT_EQ(save(1, 1, R"({"data":{"Title":"Wanted","Item":null}})")["Type"].asInt(), 1);
    // In the request Type is the kind of store, in the answer it is the outcome: 1 for done, 2 for
    // a document that does not parse, 4 for nothing kept.
    EXPECT_EQ(save(1, 0, "not a document")["Type"].asInt(), 2);
    const Json::Value back = load(1, 1);
    EXPECT_EQ(back["Type"].asInt(), 1);
    EXPECT_EQ(back["data"]["Title"].asString(), "Wanted");
    // Kind 0 is still empty: the refused document was not stored, and the set-up of kind 1 is not
    // given in its place.
    EXPECT_EQ(load(1, 0)["Type"].asInt(), 4);
    EXPECT_EQ(load(2, 1)["Type"].asInt(), 4);
}

}  // namespace
