/*
 * Checks the practice server from outside, over sockets on the loopback address, and its account
 * store directly, through files in the temp folder. Socket tests take a running server from
 * PracticeFixture or start one themselves, then drive it with a raw socket, the real login mode or
 * a PracticeBot, and judge it by the packets, the closed connection or the log line that comes
 * back. Store tests write a file by Save or by hand, load it into a fresh AccountStore and
 * compare, so nothing left in memory can hide a loss. Files that a test shares with its server or
 * store are removed at its end.
 */
#include "LoginTestSupport.h"
#include "PracticeBot.h"

#include "platform/Socket.h"
#include "support/TempDir.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <tuple>

using tal::test::PracticeFixture;
namespace pf = tal::platform;

namespace {

// A raw client socket connected to the server.
pf::SocketHandle RawClient(PracticeFixture& f) {
    // The address 0x7F000001 is 127.0.0.1. The wait loop steps the server itself, so the
    // connection can be accepted while this function waits, for at most five seconds. It waits
    // only for the client count to leave zero: with an earlier client still connected it returns
    // at once, and the caller has to wait for its own connect.
    pf::SocketHandle s = pf::SystemSockets().OpenTcp();
    pf::SystemSockets().Connect(s, 0x7F000001, f.server.Port());
    const uint32_t until = pf::TimeGetTime() + 5000;
    while (f.server.ClientCount() == 0 && pf::TimeGetTime() < until) f.server.Step(2);
    return s;
}

// Runs the real login mode until it reaches the server list, and returns whether it got there. It
// relies on the fixture's store holding wayfarer with the password lantern7.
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
        // True closes the socket after the bytes are sent; false leaves it connected until the
        // real login is over.
        bool close;
    };
    const Case cases[] = {
        {"garbage", std::vector<uint8_t>(600, 0xAB), false},
        {"cut login, then gone", {0x12, 0x34, 0x56}, true},
        {"silent and stalled", {}, false},
    };
    // These sockets stay connected during LogsIn below, so the real client has to get through
    // while the garbage sender and the silent client still hold their ends.
    std::vector<pf::SocketHandle> open;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::SocketHandle s = RawClient(f);
        // Wait for the connect to complete before writing.
        const uint32_t until = pf::TimeGetTime() + 2000;
        // The server is stepped while the connect is pending, and the two-second limit keeps a
        // connect that never completes from hanging the test.
        while (pf::SystemSockets().ConnectState(s).status == pf::SocketStatus::WouldBlock && pf::TimeGetTime() < until)
            f.server.Step(1);
        // The silent case has no bytes, so it skips Send altogether and remains a bare connection.
        if (!c.bytes.empty()) pf::SystemSockets().Send(s, c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        // Twenty steps give the server turns to read what was sent before the socket is closed.
        // Closing at once would mix the case of cut bytes with that of an immediate disconnect.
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

// The restart is played by a second store that loads the file the fixture's store has just saved.
// It must accept the full password, refuse its first seven letters, and refuse a second account of
// the same name even with another password, which shows that names as well as digests came back.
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
    // The texts are an account line and a character line that stop early, a line of an unknown
    // kind, and an account line with x where the good one further down has 2000001. Each must be
    // refused with an error text.
    for (const char* text : {"account\tname\n", "character\t1\t2\n", "bogus line\n", "account\twayfarer\tab\tcd\tx\t1\n"}) {
        SCOPED_TRACE(text);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the file. The same form is used for the hand-written files below.
        std::ofstream(path) << text;
        tal::practice::AccountStore store;
        std::string error;
        EXPECT_FALSE(store.Load(path, error));
        EXPECT_FALSE(error.empty());
    }
    std::filesystem::remove(path);
}

// A character's achievements (a claimed reward among them) come back from
// the file as they went in; a damaged achievement line refuses the file.
TEST(PracticeServer, StoreKeepsAchievementsAndRefusesDamagedOnes) {
    // The process id in the name keeps test processes running side by side from writing to each
    // other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("practice-ach-" + std::to_string(::getpid()) + ".txt")).string();
    std::filesystem::remove(path);
    std::string error;
    {
        tal::practice::AccountStore store;
        // The file was removed just above, so this also shows that loading a missing file succeeds
        // and gives a store to start from.
        ASSERT_TRUE(store.Load(path, error)) << error;
        tal::practice::StoredHoldings held;
        held.achievements.resize(2);
        held.achievements[0].id = 7001;
        held.achievements[0].completed = 1;
        held.achievements[0].time = 1773489600;
        held.achievements[0].rewardTaken = 1;
        held.achievements[1].id = 7002;
        // The tenth counter is negative, so the round trip covers the last place in the line as
        // well as the sign.
        held.achievements[1].counters = {4, 0, 0, 0, 0, 0, 0, 0, 0, -9};
        store.SetHoldings(150001, held);
        ASSERT_TRUE(store.Save(error)) << error;
    }
    tal::practice::AccountStore again;
    ASSERT_TRUE(again.Load(path, error)) << error;
    const tal::practice::StoredHoldings* kept = again.HoldingsOf(150001);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->achievements.size(), 2u);
    EXPECT_EQ(kept->achievements[0].id, 7001);
    EXPECT_EQ(kept->achievements[0].completed, 1);
    EXPECT_EQ(kept->achievements[0].time, 1773489600);
    EXPECT_EQ(kept->achievements[0].rewardTaken, 1);
    EXPECT_EQ(kept->achievements[1].counters[0], 4);
    EXPECT_EQ(kept->achievements[1].counters[9], -9);
    EXPECT_EQ(kept->achievements[1].rewardTaken, 0);

    const std::string holdings = "holdings\t150001\t0\t0\t-1\t0\t0\t0\t0\t0\t0\t0\n";
    // After the character's id come the achievement id, the completed flag, the time, the reward
    // flag and ten counters. The damaged texts below each change one thing in this line or in its
    // place in the file.
    const std::string line = "achievement\t150001\t7001\t1\t5\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n";
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"before its character's holdings", line + holdings},
        {"a field short", holdings + "achievement\t150001\t7001\t1\t5\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"},
        {"completed flag 2", holdings + "achievement\t150001\t7001\t2\t5\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"},
        {"reward flag 7", holdings + "achievement\t150001\t7001\t1\t5\t7\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"},
        {"a counter past 32 bits", holdings + "achievement\t150001\t7001\t1\t5\t1\t4294967296\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"},
        {"no number", holdings + "achievement\t150001\tx\t1\t5\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"},
        {"the same id twice", holdings + line + line},
    };
    // Opening the stream truncates the file, so each text replaces the one before it. The store is
    // new in each round too, so holdings found in it could only come from the refused load.
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        std::ofstream(path) << c.text;
        tal::practice::AccountStore store;
        EXPECT_FALSE(store.Load(path, error));
        // In all but the first text a valid holdings line comes before the damage. Finding nothing
        // here means that a refused load also drops what it had already read.
        EXPECT_EQ(store.HoldingsOf(150001), nullptr) << "nothing kept from a refused file";
    }
    // The same two lines, undamaged and in the right order, must load. Without this, the refusals
    // above could come from a fault in the shared lines.
    std::ofstream(path) << holdings + line;
    tal::practice::AccountStore fine;
    EXPECT_TRUE(fine.Load(path, error)) << error;
    std::filesystem::remove(path);
}

// What a character grew to (points, job level, experience, skill points and
// levels) comes back from the file as it went in; a store of an older run has
// none of it; a damaged growth or skill line refuses the file.
TEST(PracticeServer, StoreKeepsGrowthAndRefusesDamagedLines) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("practice-growth-" + std::to_string(::getpid()) + ".txt")).string();
    std::filesystem::remove(path);
    std::string error;
    {
        tal::practice::AccountStore store;
        ASSERT_TRUE(store.Load(path, error)) << error;
        tal::practice::StoredHoldings held;
        held.statusPoints = 51;
        held.jobLevel = 4;
        held.baseExp = 130;
        // Five billion does not fit in 32 bits, so this value fails if any step between the field
        // and the file narrows it.
        held.jobExp = 5000000000LL;
        held.skillPoints = 2;
        held.skillLevels = {{5, 3}, {7, 1}};
        store.SetHoldings(150001, held);
        // Default holdings, with no growth set, stand for a character stored before growth was
        // kept.
        store.SetHoldings(150002, tal::practice::StoredHoldings{});
        ASSERT_TRUE(store.Save(error)) << error;
    }
    tal::practice::AccountStore again;
    ASSERT_TRUE(again.Load(path, error)) << error;
    const tal::practice::StoredHoldings* kept = again.HoldingsOf(150001);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->statusPoints, 51);
    EXPECT_EQ(kept->jobLevel, 4);
    EXPECT_EQ(kept->baseExp, 130);
    EXPECT_EQ(kept->jobExp, 5000000000LL);
    EXPECT_EQ(kept->skillPoints, 2);
    EXPECT_EQ(kept->skillLevels, (std::vector<std::pair<uint16_t, uint16_t>>{{5, 3}, {7, 1}}));
    ASSERT_NE(again.HoldingsOf(150002), nullptr);
    // Negative status points mark holdings without growth. The mark cannot be mistaken for a kept
    // value, because a growth line with negative points is refused below.
    EXPECT_LT(again.HoldingsOf(150002)->statusPoints, 0) << "nothing grown is kept for it";

    const std::string holdings = "holdings\t150001\t0\t0\t-1\t0\t0\t0\t0\t0\t0\t0\n";
    // After the character's id come the status points, job level, base experience, job experience
    // and skill points.
    const std::string growth = "growth\t150001\t51\t4\t130\t20\t2\n";
    std::string manySkills;
    // Each of the 65 lines is well formed by itself, with ids 1 to 65 at level 1, so only their
    // number can cause the refusal.
    for (int i = 1; i <= 65; ++i) manySkills += "skill\t150001\t" + std::to_string(i) + "\t1\n";
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"before its character's holdings", growth + holdings},
        {"a field short", holdings + "growth\t150001\t51\t4\t130\t20\n"},
        {"negative points", holdings + "growth\t150001\t-5\t4\t130\t20\t2\n"},
        {"job level 0", holdings + "growth\t150001\t51\t0\t130\t20\t2\n"},
        {"negative experience", holdings + "growth\t150001\t51\t4\t-1\t20\t2\n"},
        {"skill id 0", holdings + growth + "skill\t150001\t0\t1\n"},
        {"a level past 16 bits", holdings + growth + "skill\t150001\t5\t65536\n"},
        {"no number", holdings + growth + "skill\t150001\tx\t1\n"},
        {"more skills than any tree", holdings + growth + manySkills},
    };
    // As with the achievements, each text gets a new store and must leave nothing in it, even
    // where valid holdings and growth lines precede the bad one.
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        std::ofstream(path) << c.text;
        tal::practice::AccountStore store;
        EXPECT_FALSE(store.Load(path, error));
        EXPECT_EQ(store.HoldingsOf(150001), nullptr) << "nothing kept from a refused file";
    }
    std::ofstream(path) << holdings + growth + "skill\t150001\t5\t3\n";
    tal::practice::AccountStore fine;
    EXPECT_TRUE(fine.Load(path, error)) << error;
    std::filesystem::remove(path);
}

// Digests of the first stores (a bare salt, 20,000 rounds) still verify; new
// ones say their own count. The file is its owner's alone, and temp files a
// killed server left behind are gone at the next start.
TEST(PracticeServer, StoreKeepsOldDigestsAndIsPrivate) {
    namespace fs = std::filesystem;
    // A folder of its own lets the test place stray files beside the store and remove everything
    // in one call at the end.
    const fs::path folder = fs::temp_directory_path() / ("practice-store-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "accounts.txt").string();
    uint8_t digest[32];
    const std::string salt = "00112233445566778899aabbccddeeff";
    // The salt goes in as its 32 characters of text, not as the 16 bytes they spell, so a check
    // that decoded it first would get another digest. PKCS5_PBKDF2_HMAC returns 1 on success.
    ASSERT_EQ(PKCS5_PBKDF2_HMAC("oldlamp3", 8, reinterpret_cast<const unsigned char*>(salt.data()),
                                static_cast<int>(salt.size()), 20000, EVP_sha256(), sizeof digest, digest), 1);
    std::string hex;
    // Writes the high half of each byte first, so 0xA7 becomes a7. The comma keeps both appends
    // inside the loop without braces.
    for (uint8_t b : digest) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
    std::ofstream(path) << "account\toldhand\t" << salt << "\t" << hex << "\t2000001\t1\n";
    std::ofstream(path + ".tmp4242") << "account\tstale\n";
    // Its ending matches a leftover temp file but its beginning is not the store's name, so the
    // cleanup during Load has to compare the whole path and spare it.
    std::ofstream(folder / "other.tmp4242") << "not the store's";

    tal::practice::AccountStore store;
    std::string error;
    ASSERT_TRUE(store.Load(path, error)) << error;
    EXPECT_FALSE(fs::exists(path + ".tmp4242"));
    EXPECT_TRUE(fs::exists(folder / "other.tmp4242"));
    EXPECT_NE(store.CheckLogin("oldhand", "oldlamp3"), nullptr);
    EXPECT_EQ(store.CheckLogin("oldhand", "oldlamp4"), nullptr);
    ASSERT_TRUE(store.AddAccount("newhand", "newlamp5", 0));
    EXPECT_NE(store.CheckLogin("newhand", "newlamp5"), nullptr);
    ASSERT_TRUE(store.Save(error)) << error;
    // The mask covers the bits of the group and of others only; the owner's own bits are not
    // checked.
    EXPECT_EQ(fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\tnewhand\t200000$"), std::string::npos);
    // The old account is saved with its bare salt even after a successful CheckLogin. Checking
    // through the store alone therefore does not renew a record; the next test shows a login
    // through the server doing so.
    EXPECT_NE(text.find("\toldhand\t" + salt + "\t"), std::string::npos);
    fs::remove_all(folder);
}

// A record of the first stores is made again at today's rounds at its first
// login, so its check costs what an unknown name's does; the password still
// opens it, and a store that cannot be written keeps the old record.
TEST(PracticeServer, AnOldDigestIsRenewedAtLogin) {
    namespace fs = std::filesystem;
    // A renewed record's salt field starts with the round count and a dollar sign, which is how it
    // is told from a bare salt.
    const std::string current = std::to_string(tal::practice::AccountStore::kDefaultDigestRounds) + "$";
    const std::string salt = "8899aabbccddeeff0011223344556677";
    uint8_t digest[32];
    ASSERT_EQ(PKCS5_PBKDF2_HMAC("oldlamp3", 8, reinterpret_cast<const unsigned char*>(salt.data()),
                                static_cast<int>(salt.size()), 20000, EVP_sha256(), sizeof digest, digest), 1);
    std::string hex;
    for (uint8_t b : digest) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "not writable");
        tal::test::TempDir dir;
        // The store gets a folder below the temporary one, so that the folder can be taken away
        // while the server runs.
        const fs::path folder = fs::path(dir.Path()) / "store";
        fs::create_directory(folder);
        const std::string path = (folder / "accounts.txt").string();
        std::ofstream(path) << "account\toldhand\t" << salt << "\t" << hex << "\t2000001\t1\n";
        tal::practice::ServerOptions options;  // today's rounds
        options.storePath = path;
        tal::practice::PracticeServer server;
        std::string error;
        ASSERT_TRUE(server.Start(options, error)) << error;
        // The accounts are already loaded, so the server goes on working, but a save has no folder
        // to write to. Clearing permission bits would not do, as a process run by root ignores
        // them.
        if (!writable) fs::remove_all(folder);

        tal::test::PracticeBot bot(server);
        ASSERT_TRUE(bot.AccountStage("oldhand", "oldlamp3"));
        EXPECT_EQ(bot.answer, tal::net::kAccountAccept);
        const std::string kept = server.Store().CheckAccountName("oldhand")->salt;
        // Calling rfind with position 0 can match only at the start, so this asks whether the salt
        // begins with today's prefix. It must do so exactly when the store could be written;
        // otherwise the next line wants the old salt unchanged.
        EXPECT_EQ(kept.rfind(current, 0) == 0, writable) << kept;
        EXPECT_EQ(kept == salt, !writable) << kept;
        // The second login is checked against whatever record the first one left, renewed or old.
        // The wrong password after it shows that the record still tells passwords apart.
        ASSERT_TRUE(bot.AccountStage("oldhand", "oldlamp3"));
        EXPECT_EQ(bot.answer, tal::net::kAccountAccept);
        ASSERT_TRUE(bot.AccountStage("oldhand", "oldlamp4"));
        EXPECT_EQ(bot.answer, tal::net::kAccountRefuse);
        // Nothing here calls Save and the server has not been stopped yet, so a renewed record
        // found in the file was written as a result of the login.
        if (writable) {
            tal::practice::AccountStore saved;
            ASSERT_TRUE(saved.Load(path, error)) << error;
            EXPECT_EQ(saved.CheckAccountName("oldhand")->salt, kept);
            EXPECT_NE(saved.CheckLogin("oldhand", "oldlamp3"), nullptr);
        }
        server.Stop();
    }
}

// A map entry starts the player's timed status; the server ends it when its
// time is up, and a second entry would start it afresh.
TEST(PracticeServer, StartsATimedStatusAtMapEntryAndEndsIt) {
    const std::string store = (std::filesystem::temp_directory_path() /
                               ("practice-status-" + std::to_string(::getpid()) + ".txt")).string();
    std::filesystem::remove(store);
    tal::practice::PracticeServer server;
    tal::practice::ServerOptions options;
    options.storePath = store;
    options.entryStatusMs = 300;
    options.digestRounds = tal::test::kTestDigestRounds;
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    ASSERT_TRUE(server.Store().AddAccount("wayfarer", "lantern7", 1));
    tal::test::PracticeBot bot(server);
    // The server's clock starts at the entry, which is not before this.
    const uint32_t beforeEntry = pf::TimeGetTime();
    ASSERT_TRUE(bot.EnterMap("wayfarer", "lantern7", "Ressa Vale"));
    std::vector<uint8_t> p;
    tal::net::StatusChange start, end;
    // Other statuses go out at entry too (the mailbox's count rides on one).
    const auto takeTimed = [&](tal::net::StatusChange& change) {
        // Passes over statuses other than 16, looking at eight packets at most, and gives up when
        // no packet comes or one cannot be read. The second call continues after the packet the
        // first one stopped at, so it finds the end and not the start again.
        for (int skipped = 0; skipped < 8; ++skipped) {
            if (!bot.Take(p, tal::net::kStatusChange)) return false;
            if (!tal::net::ReadStatusChange(p.data(), static_cast<int>(p.size()), change)) return false;
            if (change.status == 16) return true;
        }
        return false;
    };
    ASSERT_TRUE(takeTimed(start));
    EXPECT_EQ(std::tuple(start.gid, start.status, start.state, start.total, start.remaining),
              std::tuple(bot.accountId, int16_t{16}, uint8_t{1}, 300u, 300u));
    ASSERT_TRUE(takeTimed(end));
    // The unsigned difference stays right if the millisecond clock wraps in between. The bound is
    // 10 ms below the 300 set above, and the time spent on entering can only make the measured
    // span longer.
    EXPECT_GE(pf::TimeGetTime() - beforeEntry, 290u) << "not before its time";
    EXPECT_EQ(std::tuple(end.gid, end.status, end.state), std::tuple(bot.accountId, int16_t{16}, uint8_t{0}));
    server.Stop();
    std::filesystem::remove(store);
}

// A character at the aura level is in sight at map entry, as a player
// character, and wanders the field like the monsters.
TEST(PracticeServer, SendsAWanderingCharacterAtTheAuraLevel) {
    PracticeFixture f;
    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(bot.EnterMap("wayfarer", "lantern7", "Ressa Vale"));
    constexpr uint32_t kWanderer = tal::practice::PracticeServer::kWandererGid;
    std::vector<uint8_t> p;
    tal::net::ActorInfo seen;
    // Other actors may be announced first, so packets are read until the wanderer's turns up. A
    // failed ASSERT returns from the test, which ends the loop when no more packets come.
    do {
        ASSERT_TRUE(bot.Take(p, tal::net::kActorStand));
        ASSERT_TRUE(tal::net::ReadActorStand(p.data(), static_cast<int>(p.size()), seen));
    } while (seen.gid != kWanderer);
    EXPECT_EQ(seen.kind, tal::net::kKindPlayer);
    EXPECT_EQ(seen.level, tal::practice::PracticeServer::kAuraLevel);
    EXPECT_EQ(seen.name, "Tamsin Greywillow");
    tal::net::ActorMove move;
    do {
        ASSERT_TRUE(bot.Take(p, tal::net::kActorMove));
        ASSERT_TRUE(tal::net::ReadActorMove(p.data(), static_cast<int>(p.size()), move));
    } while (move.gid != kWanderer);
    // The first move has to start from the cell where the wanderer was announced, or a client
    // would see it jump.
    EXPECT_EQ(std::tuple(move.move.fromX, move.move.fromY), std::tuple(seen.x, seen.y));
}

// A client dropped for a packet names the packet in the server's log: the
// ids are enciphered on the wire, so the log is the only place to read them.
TEST(PracticeServer, ADropForAPacketLogsItsIdInHex) {
    namespace n = tal::net;
    PracticeFixture f;
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
        const char* line;
    };
    const Case cases[] = {
        {"a character-list packet on the map", n::BuildByteCommand(n::kCharSelect, 0),
         "client dropped: sent a packet of another stage (packet 0x0066)"},
        {"an id no table knows", {0xEF, 0x7E, 0, 0}, "client dropped: sent an unknown packet (packet 0x7EEF)"},
    };
    for (const Case& c : cases) {
        // Each case drops its client, so each needs a new bot that enters the map again.
        tal::test::PracticeBot player(f.server);
        ASSERT_TRUE(player.EnterMap("wayfarer", "lantern7", "Ressa Vale")) << c.name;
        ::testing::internal::CaptureStderr();
        player.Send(c.packet);
        const bool closed = player.WaitClosed();
        // The log is fetched only after the wait for the close, when the line should be there. The
        // capture also ends before the ASSERT on closed, because a return in between would leave
        // stderr captured.
        const std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(closed) << c.name;
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name << ":\n" << log;
    }
}
