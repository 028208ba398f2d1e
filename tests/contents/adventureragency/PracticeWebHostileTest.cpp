// The practice web service against clients that attack it on 127.0.0.1:
// bodies it must not keep, disk it must not fill, slow connections that must
// not stop it, concurrent saves that must not lose each other, and token
// holders who must not change other accounts' recruitments or emblems, nor
// take the boards others need.
#include <gtest/gtest.h>

#include <httplib.h>
#include <json/reader.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "PracticeWeb.h"
#include "platform/Socket.h"

namespace {

using tal::practiceweb::PracticeWeb;
namespace pf = tal::platform;

std::string HostileTokenOf(int aid) { return std::string(15, 't') + static_cast<char>('a' + aid % 26); }

// A connection the test writes by hand.
class RawConnection {
public:
    explicit RawConnection(int port) : socket_(pf::SystemSockets().OpenTcp()) {
        EXPECT_NE(socket_, pf::kNoSocket);
        pf::SystemSockets().Connect(socket_, 0x7F000001, static_cast<uint16_t>(port));
    }
    ~RawConnection() { pf::SystemSockets().Close(socket_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Send(const std::string& bytes) {
        return pf::SystemSockets().Send(socket_, reinterpret_cast<const uint8_t*>(bytes.data()),
                                        static_cast<int32_t>(bytes.size())).status == pf::SocketStatus::Ok;
    }
    // The first bytes that come within `ms` (empty: none came, or the service closed the connection).
    std::string Read(int ms) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!closed_ && got.empty() && std::chrono::steady_clock::now() < until) {
            pf::PollItem item;
            item.socket = socket_;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pf::PollSockets(std::span<pf::PollItem>(&item, 1), static_cast<int>(std::max<int64_t>(left.count(), 0)));
            if (!item.readable) continue;
            uint8_t buffer[4096];
            const pf::SocketIo io = pf::SystemSockets().Recv(socket_, buffer, sizeof buffer);
            if (io.status != pf::SocketStatus::Ok || io.count == 0) closed_ = true;
            else got.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(io.count));
        }
        return got;
    }
    bool Closed() const { return closed_; }

private:
    pf::SocketHandle socket_;
    bool closed_ = false;
};

// A post's head as a client writes it, for a body of `length` bytes.
std::string PostHead(const std::string& path, size_t length, const std::string& more = {}) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
           std::to_string(length) + "\r\n" + more + "\r\n";
}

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
    void Start(bool record = true, const std::function<void(tal::practiceweb::Options&)>& adjust = {}) {
        tal::practiceweb::Options options{dir_ / "data", dir_ / "tokens", {}, 0};
        options.recordRequests = record;
        if (adjust) adjust(options);
        web_.reset();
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
    size_t FilesIn(const std::string& folder) const {
        std::error_code ec;
        size_t n = 0;
        for (std::filesystem::directory_iterator it(dir_ / "data" / folder, ec), end; !ec && it != end;
             it.increment(ec))
            ++n;
        return n;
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
    // A document over its size is refused; a post longer than the route
    // takes is refused before any of it is kept.
    for (const auto& [size, status] : {std::pair{(1u << 20) + 64, 400}, std::pair{2u << 20, 413}}) {
        auto big = Identity(1, "World 1");
        big.push_back({"data", R"({"data":{"blob":")" + std::string(size, 'z') + R"("}})"});
        EXPECT_EQ(Post("/account/save", big).first, status) << size;
    }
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

// However many connections of one address stall while they are read, they
// hold only a few workers: a normal request is answered at once. (Each
// stalls in its body once the service has taken its head, which the answer
// to its "Expect" shows.)
TEST_F(PracticeWebHostileTest, AnyNumberOfStalledRequestsLeavesTheWorkersFree) {
    Start();
    for (const int stalled : {64, 100}) {
        SCOPED_TRACE(stalled);
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < stalled; ++i) {
            slow.push_back(std::make_unique<RawConnection>(web_->Port()));
            ASSERT_TRUE(slow.back()->Send(PostHead("/account/load", 4096, "Expect: 100-continue\r\n") + "zz"));
            const std::string answer = slow.back()->Read(2000);
            ASSERT_TRUE(answer.rfind("HTTP/1.1 100", 0) == 0 || slow.back()->Closed()) << i;
        }
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(Post("/account/load", Identity(1)).first, 200);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    }
}

// A request trickled a line or a byte at a time, each well inside the wait
// for one read, is closed once its head (or the whole request) is late.
TEST_F(PracticeWebHostileTest, ARequestTrickledPastItsDeadlineIsClosed) {
    Start(true, [](tal::practiceweb::Options& o) {
        o.limits.head = std::chrono::milliseconds(300);
        o.limits.whole = std::chrono::milliseconds(600);
    });
    const struct {
        const char* what;
        std::string start, drop;
    } cases[] = {{"head", "POST /account/load HTTP/1.1\r\n", "X-Slow: 1\r\n"},
                 {"body", PostHead("/account/load", 4096), "z"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection slow(web_->Port());
        ASSERT_TRUE(slow.Send(c.start));
        const auto before = std::chrono::steady_clock::now();
        while (!slow.Closed() && std::chrono::steady_clock::now() - before < std::chrono::seconds(3)) {
            slow.Send(c.drop);
            slow.Read(50);
        }
        EXPECT_TRUE(slow.Closed());
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
    }
}

// A body longer than its path takes is refused before any of it is kept: a
// client that asks first is told before it sends it; and the bodies all
// requests keep at once are bounded, past which a request is answered busy.
TEST_F(PracticeWebHostileTest, BodiesAreRefusedBeforeTheyAreKept) {
    Start(true, [](tal::practiceweb::Options& o) { o.maxBodiesKept = 1u << 20; });
    {
        RawConnection asks(web_->Port());
        ASSERT_TRUE(asks.Send(PostHead("/emblem/upload", 7u << 20, "Expect: 100-continue\r\n")));
        EXPECT_EQ(asks.Read(1000).substr(0, 12), "HTTP/1.1 413");
    }
    EXPECT_EQ(Post("/no/such/path", {{"blob", std::string(2u << 20, 'x')}}).first, 413);
    EXPECT_EQ(Post("/no/such/path", {{"blob", std::string(64u << 10, 'x')}}).first, 404);

    // One upload of 900 KiB held short of its end keeps most of the bodies' room.
    const std::string held(900u << 10, 'h');
    RawConnection first(web_->Port());
    ASSERT_TRUE(first.Send(PostHead("/twitter/upload", held.size()) + held.substr(0, held.size() - 1)));
    int answer = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (answer != 503 && std::chrono::steady_clock::now() < until)
        answer = Post("/twitter/upload", {{"image", std::string(300u << 10, 'i')}}).first;
    EXPECT_EQ(answer, 503);
    ASSERT_TRUE(first.Send(held.substr(held.size() - 1)));
    EXPECT_EQ(first.Read(2000).substr(0, 12), "HTTP/1.1 403") << "no token: read whole, then refused";
    EXPECT_EQ(Post("/twitter/upload", {{"image", std::string(300u << 10, 'i')}}).first, 403) << "room again";
}

// Reading a world nobody posted to makes no board; a post makes one, and
// the least recently used board gives way (each is in its file); worlds on
// disk are bounded.
TEST_F(PracticeWebHostileTest, BoardsComeOnlyFromPostsAndTheLeastUsedGivesWay) {
    Start();
    auto add = [&](int aid, const std::string& world) {
        auto fields = Identity(aid, world);
        fields.insert(fields.end(), {{"GID", "5"}, {"CharName", "Brannoc"}, {"Memo", "real"}});
        return Parse(Post("/party/add", fields).second)["Result"].asInt();
    };
    auto listed = [&](int aid, const std::string& world) {
        return Parse(Post("/party/list", Identity(aid, world)).second)["data"].size();
    };
    ASSERT_EQ(add(2, "Frostmere"), 1);
    Start();  // a restart: the board is in its file only
    for (int i = 0; i < 40; ++i)
        for (const char* path : {"/party/list", "/party/search", "/party/get"})
            ASSERT_EQ(Post(path, Identity(1, "Invented " + std::to_string(i))).first, 200) << path << i;
    EXPECT_EQ(FilesIn("party"), 1u);
    EXPECT_EQ(listed(2, "Frostmere"), 1u);
    EXPECT_EQ(Parse(Post("/party/get", Identity(2)).second)["data"]["Memo"].asString(), "real");

    // More worlds than boards in memory: each still answers its records.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(add(2, "Posted " + std::to_string(i)), 1) << i;
    EXPECT_EQ(listed(2, "Posted 0"), 1u);
    EXPECT_EQ(listed(2, "Frostmere"), 1u);
    EXPECT_EQ(add(2, "Frostmere"), 1);
    int made = 0;
    while (made < 100 && add(2, "More " + std::to_string(made)) == 1) ++made;
    EXPECT_EQ(FilesIn("party"), 64u);
    EXPECT_EQ(add(2, "Frostmere"), 1) << "a world on disk still takes posts";
}

// A guild is one number however it is written, and keeps its emblem in a
// few worlds only.
TEST_F(PracticeWebHostileTest, AGuildsEmblemIsOneFileInAFewWorlds) {
    Start();
    auto upload = [&](const char* guild, const std::string& world) {
        auto fields = Identity(1, world);
        fields.insert(fields.end(), {{"GDID", guild}, {"ImgType", "GIF"}, {"Img", std::string("GIF89a-") + guild}});
        return Post("/emblem/upload", fields);
    };
    int version = 0;
    for (const char* spelling : {"7001", "07001", "007001"}) {
        const auto [status, body] = upload(spelling, "Frostmere");
        ASSERT_EQ(status, 200) << spelling;
        EXPECT_EQ(Parse(body)["version"].asInt(), ++version) << spelling;
    }
    EXPECT_EQ(FilesIn("emblem"), 1u);
    auto download = Identity(2);
    download.insert(download.end(), {{"GDID", "0007001"}, {"Version", "3"}});
    EXPECT_EQ(Post("/emblem/download", download).second, "GIF89a-007001");
    for (int world = 1; world < 4; ++world)
        EXPECT_EQ(upload("7001", "World " + std::to_string(world)).first, 200) << world;
    EXPECT_EQ(upload("7001", "World 4").first, 413);
    EXPECT_EQ(upload("07001", "World 2").first, 200) << "a world it keeps still takes uploads";
    EXPECT_EQ(FilesIn("emblem"), 4u);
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
    EXPECT_EQ(add(4, "Brannoc", "forged-memo"), 3) << "no character on the map: no name to post under";
    EXPECT_TRUE(get(4).isNull());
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
