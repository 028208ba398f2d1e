// The practice web service against clients that attack it on 127.0.0.1:
// bodies it must not keep, disk it must not fill, slow connections that must
// not stop it, concurrent saves that must not lose each other, and token
// holders who must not change other accounts' recruitments or emblems.
#include <gtest/gtest.h>

#include <httplib.h>
#include <json/reader.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PracticeWeb.h"
#include "platform/Socket.h"

namespace {

using tal::practiceweb::PracticeWeb;
namespace pf = tal::platform;

std::string HostileTokenOf(int aid) { return std::string(15, 't') + static_cast<char>('a' + aid % 26); }

class PracticeWebHostileTest : public ::testing::Test {
public:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("webhostile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "tokens");
        for (int aid = 1; aid <= 4; ++aid) std::ofstream(dir_ / "tokens" / std::to_string(aid)) << HostileTokenOf(aid);
        // Accounts 1 and 2 play in 1's party; 3 is outside it; 1 masters guild 7001.
        Facts(1, "Mirelda", 7001, true, 1);
        Facts(2, "Brannoc", 7001, false, 1);
        Facts(3, "Osric", 0, false, 3);
    }
    void TearDown() override {
        web_.reset();
        std::filesystem::remove_all(dir_);
    }
    void Facts(int aid, const std::string& name, uint32_t guild, bool master, uint32_t party) {
        std::ofstream(dir_ / "tokens" / (std::to_string(aid) + ".facts"))
            << "name " << name << "\nguild " << guild << " " << (master ? 1 : 0) << "\nparty " << party << "\n";
    }
    void Start(bool record = true) {
        tal::practiceweb::Options options{dir_ / "data", dir_ / "tokens", {}, 0};
        options.recordRequests = record;
        web_ = std::make_unique<PracticeWeb>(options);
        tal::practiceweb::AddAllRoutes(*web_);
        ASSERT_GT(web_->Start(), 0);
    }
    // A form post as the client sends it; the answer's status and body.
    std::pair<int, std::string> Post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields) {
        httplib::Client client("127.0.0.1", web_->Port());
        client.set_read_timeout(10, 0);
        httplib::MultipartFormDataItems items;
        for (const auto& [name, value] : fields) items.push_back({name, value, "", ""});
        const auto res = client.Post(path.c_str(), items);
        if (!res) return {-1, ""};
        return {res->status, res->body};
    }
    std::vector<std::pair<std::string, std::string>> Identity(int aid, const std::string& world = "Frostmere") {
        return {{"AID", std::to_string(aid)}, {"AuthToken", HostileTokenOf(aid)}, {"WorldName", world}};
    }
    static Json::Value Parse(const std::string& body) {
        Json::Value root;
        Json::Reader().parse(body, root);
        return root;
    }

    std::filesystem::path dir_;
    std::unique_ptr<PracticeWeb> web_;
};

// Without recording nothing of a request is kept; with it, a bounded few.
TEST_F(PracticeWebHostileTest, RequestsAreKeptOnlyWhenAskedAndThenBoundedly) {
    const std::string part(64 << 10, 'x');
    for (const bool record : {false, true}) {
        SCOPED_TRACE(record ? "recording" : "not recording");
        Start(record);
        const int posts = record ? 300 : 50;
        for (int i = 0; i < posts; ++i) ASSERT_EQ(Post("/no/such/path", {{"blob", part}}).first, 404) << i;
        const auto kept = web_->Requests();
        if (!record) EXPECT_TRUE(kept.empty());
        else EXPECT_LE(kept.size(), 256u);
        web_->Stop();
    }
}

// A body over the cap is answered 413 and stores nothing.
TEST_F(PracticeWebHostileTest, ABodyOverTheCapIsAnswered413) {
    Start();
    auto fields = Identity(1);
    fields.push_back({"data", std::string((8u << 20) + 1, 'y')});
    EXPECT_EQ(Post("/account/save", fields).first, 413);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "account"));
}

// One account keeps settings for a few worlds, and a document of bounded size.
TEST_F(PracticeWebHostileTest, AnAccountsFilesAreBounded) {
    Start();
    const std::string document = R"({"data":{"chat":{"tabs":3}}})";
    int stored = 0;
    for (int world = 0; world < 12; ++world) {
        auto fields = Identity(1, "World " + std::to_string(world));
        fields.push_back({"data", document});
        const int status = Post("/account/save", fields).first;
        if (status == 200) ++stored;
        else EXPECT_EQ(status, 413) << world;
    }
    EXPECT_EQ(stored, 8);
    // A world already kept still takes its saves.
    auto again = Identity(1, "World 0");
    again.push_back({"data", document});
    EXPECT_EQ(Post("/account/save", again).first, 200);
    auto big = Identity(1, "World 1");
    big.push_back({"data", R"({"data":{"blob":")" + std::string(2u << 20, 'z') + R"("}})"});
    EXPECT_EQ(Post("/account/save", big).first, 400);
}

// Saves of different sections at once all stand; uploads at once get
// versions of their own.
TEST_F(PracticeWebHostileTest, ConcurrentChangesAreNotLost) {
    Start();
    std::vector<std::thread> savers;
    for (int i = 0; i < 8; ++i)
        savers.emplace_back([&, i] {
            auto fields = Identity(1);
            fields.push_back({"data", R"({"data":{"section)" + std::to_string(i) + R"(":)" + std::to_string(i) + "}}"});
            EXPECT_EQ(Post("/account/save", fields).first, 200);
        });
    for (auto& t : savers) t.join();
    const Json::Value loaded = Parse(Post("/account/load", Identity(1)).second);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(loaded["data"]["section" + std::to_string(i)].asInt(), i) << i;

    std::vector<std::thread> uploaders;
    std::vector<int> versions(6);
    for (int i = 0; i < 6; ++i)
        uploaders.emplace_back([&, i] {
            auto fields = Identity(1);
            fields.insert(fields.end(), {{"GDID", "7001"}, {"ImgType", "BMP"}, {"Img", "BM-" + std::to_string(i)}});
            versions[static_cast<size_t>(i)] = Parse(Post("/emblem/upload", fields).second)["version"].asInt();
        });
    for (auto& t : uploaders) t.join();
    EXPECT_EQ(std::set<int>(versions.begin(), versions.end()).size(), 6u);
}

// Connections that trickle a request head hold no more than their own worker:
// a normal request is answered meanwhile.
TEST_F(PracticeWebHostileTest, SlowClientsDoNotStopTheService) {
    Start();
    std::vector<pf::SocketHandle> slow;
    for (int i = 0; i < 16; ++i) {
        pf::SocketHandle s = pf::SystemSockets().OpenTcp();
        ASSERT_NE(s, pf::kNoSocket);
        pf::SystemSockets().Connect(s, 0x7F000001, static_cast<uint16_t>(web_->Port()));
        const std::string head = "POST /account/load HTTP/1.1\r\nHost: x\r\n";
        pf::SystemSockets().Send(s, reinterpret_cast<const uint8_t*>(head.data()), static_cast<int32_t>(head.size()));
        slow.push_back(s);
    }
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(Post("/account/load", Identity(1)).first, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3)) << "inside the client's time-out";
    for (pf::SocketHandle s : slow) pf::SystemSockets().Close(s);
}

// A token holder changes only what is its own: the recruitment goes only to
// a member of its party under that member's name, never over another's; an
// emblem only for the guild it masters.
TEST_F(PracticeWebHostileTest, ATokenHolderChangesOnlyItsOwn) {
    Start();
    auto add = [&](int aid, const std::string& name, const std::string& memo) {
        auto fields = Identity(aid);
        fields.insert(fields.end(), {{"GID", "1"}, {"CharName", name}, {"Memo", memo}});
        return Parse(Post("/party/add", fields).second)["Result"].asInt();
    };
    auto get = [&](int aid) { return Parse(Post("/party/get", Identity(aid)).second)["data"]; };
    EXPECT_EQ(add(3, "Mallory", "scam-memo"), 2) << "not the caller's character";
    ASSERT_EQ(add(3, "Osric", "scam-memo"), 1);
    ASSERT_EQ(add(2, "Brannoc", "honest-memo"), 1);
    ASSERT_EQ(add(1, "Mirelda", "lead-memo"), 1);

    const struct {
        int caller, target;
        const char* name;
    } refused[] = {{3, 2, "Brannoc"},   // outside the party, over another's recruitment
                   {3, 4, "Nobody"},    // an account with no character on the map
                   {1, 3, "Osric"},     // outside the caller's party
                   {1, 2, "Brannoc"},   // in the party, but over its own recruitment
                   {1, 2, "Mallory"}};  // a name that is not the member's
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << c.caller << " -> " << c.target << " as " << c.name);
        auto fields = Identity(c.caller);
        fields.insert(fields.end(), {{"To_AID", std::to_string(c.target)}, {"To_GID", "9"}, {"To_CharName", c.name}});
        EXPECT_EQ(Parse(Post("/party/change", fields).second)["Result"].asInt(), 2);
        EXPECT_EQ(get(2)["Memo"].asString(), "honest-memo");
        EXPECT_EQ(get(3)["Memo"].asString(), "scam-memo");
        EXPECT_EQ(get(1)["Memo"].asString(), "lead-memo");
    }

    auto upload = [&](int aid, const char* guild) {
        auto fields = Identity(aid);
        fields.insert(fields.end(), {{"GDID", guild}, {"ImgType", "BMP"}, {"Img", "BM-" + std::to_string(aid)}});
        return Post("/emblem/upload", fields);
    };
    EXPECT_EQ(upload(1, "7001").first, 200);
    EXPECT_EQ(upload(2, "7001").first, 403) << "a member, not the master";
    EXPECT_EQ(upload(3, "7001").first, 403);
    EXPECT_EQ(upload(1, "424242").first, 403) << "not its guild";
    auto download = Identity(2);
    download.insert(download.end(), {{"GDID", "7001"}, {"Version", "1"}});
    EXPECT_EQ(Post("/emblem/download", download).second, "BM-1");
}

}  // namespace
