#include "LoginTestSupport.h"

#include "platform/Socket.h"

#include <fstream>

using tal::test::PracticeFixture;
namespace pf = tal::platform;

namespace {

// A raw client socket connected to the server.
pf::SocketHandle RawClient(PracticeFixture& f) {
    pf::SocketHandle s = pf::SystemSockets().OpenTcp();
    pf::SystemSockets().Connect(s, 0x7F000001, f.server.Port());
    const uint32_t until = pf::TimeGetTime() + 5000;
    while (f.server.ClientCount() == 0 && pf::TimeGetTime() < until) f.server.Step(2);
    return s;
}

bool LogsIn(PracticeFixture& f) {
    CLoginMode mode(f.connection);
    mode.Init("");
    std::string password = "lantern7";
    mode.RequestLogin("wayfarer", password);
    return f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kServerList; });
}

}  // namespace

TEST(PracticeServer, SurvivesGarbageAndClientsThatVanishOrStall) {
    PracticeFixture f;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool close;
    };
    const Case cases[] = {
        {"garbage", std::vector<uint8_t>(600, 0xAB), false},
        {"cut login, then gone", {0x12, 0x34, 0x56}, true},
        {"silent and stalled", {}, false},
    };
    std::vector<pf::SocketHandle> open;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::SocketHandle s = RawClient(f);
        // Wait for the connect to complete before writing.
        const uint32_t until = pf::TimeGetTime() + 2000;
        while (pf::SystemSockets().ConnectState(s).status == pf::SocketStatus::WouldBlock && pf::TimeGetTime() < until)
            f.server.Step(1);
        if (!c.bytes.empty()) pf::SystemSockets().Send(s, c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        for (int i = 0; i < 20; ++i) f.server.Step(1);
        if (c.close)
            pf::SystemSockets().Close(s);
        else
            open.push_back(s);
    }
    // Whatever those did, a real client still logs in.
    EXPECT_TRUE(LogsIn(f));
    for (pf::SocketHandle s : open) pf::SystemSockets().Close(s);
}

TEST(PracticeServer, KeepsAccountsAcrossARestart) {
    std::string path;
    {
        PracticeFixture f;
        path = f.storePath;
        std::string error;
        ASSERT_TRUE(f.server.Store().Save(error)) << error;
        tal::practice::AccountStore again;
        ASSERT_TRUE(again.Load(path, error)) << error;
        EXPECT_NE(again.CheckLogin("wayfarer", "lantern7"), nullptr);
        EXPECT_EQ(again.CheckLogin("wayfarer", "lantern"), nullptr);
        EXPECT_FALSE(again.AddAccount("wayfarer", "other", 0));
    }
}

TEST(PracticeServer, RefusesABrokenStoreFile) {
    const std::string path = (std::filesystem::temp_directory_path() / "practice-broken.txt").string();
    for (const char* text : {"account\tname\n", "character\t1\t2\n", "bogus line\n", "account\twayfarer\tab\tcd\tx\t1\n"}) {
        SCOPED_TRACE(text);
        std::ofstream(path) << text;
        tal::practice::AccountStore store;
        std::string error;
        EXPECT_FALSE(store.Load(path, error));
        EXPECT_FALSE(error.empty());
    }
    std::filesystem::remove(path);
}
