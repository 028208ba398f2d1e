// The practice server against clients that attack it: stolen or guessed
// logins, connections held open, a store that cannot be written, and clients
// coming back from the later stages. Every peer is on 127.0.0.1.
#include "LoginTestSupport.h"
#include "PracticeBot.h"

#include "network/SecondPassword.h"
#include "platform/Socket.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>

using tal::practice::AccountStore;
using tal::practice::PracticeSecondPassword;
using tal::test::PracticeBot;
using tal::test::PracticeFixture;
namespace n = tal::net;
namespace pf = tal::platform;

namespace {

// Login ids come from a source nobody can replay, a map login is good once,
// and a logout ends the session the ids stood for.
TEST(PracticeServerHostile, LoginIdsCannotBeGuessedOrReused) {
    PracticeFixture f;
    PracticeBot player(f.server), thief(f.server);
    ASSERT_TRUE(player.AccountStage("wayfarer", "lantern7"));
    const uint32_t first = player.accept.loginId1;
    ASSERT_TRUE(player.EnterMap("wayfarer", "lantern7", "Ressa Vale"));
    EXPECT_NE(player.accept.loginId1, first);
    std::mt19937 seeded(7);  // the stream the ids were once drawn from
    for (int i = 0; i < 4096; ++i) {
        const uint32_t value = seeded() | 1;
        ASSERT_NE(value, player.accept.loginId1);
        ASSERT_NE(value, player.accept.loginId2);
    }

    // The same map login again: refused, and the player stays.
    ASSERT_TRUE(thief.Open(1));
    thief.Send(n::BuildMapLogin({player.accept.accountId, player.chosen.charId, player.accept.loginId1, 0, 1}));
    EXPECT_TRUE(thief.WaitClosed());
    EXPECT_EQ(f.server.PlayersOnMap(), 1u);

    // The player quits: the ids open nothing any more.
    player.Send(n::BuildQuitRequest());
    ASSERT_TRUE(player.WaitClosed());
    EXPECT_FALSE(f.server.HasSession(player.accept.accountId));
    ASSERT_TRUE(thief.Open(2));
    thief.Send(n::BuildCharServerLogin({player.accept.accountId, player.accept.loginId1, player.accept.loginId2, 1}));
    std::vector<uint8_t> answer;
    EXPECT_TRUE(thief.Take(answer, n::kCharRefuse));
}

// One guess per connection, and past a few free failures each further guess
// at a name waits longer before it is even checked (the right password too).
TEST(PracticeServerHostile, GuessesAreOnePerConnectionAndSlowedPerName) {
    PracticeFixture f;
    tal::test::ManualMillisecondClock clock(5000000);
    PracticeBot guesser(f.server);

    // Two logins in one write: one answer, then the end.
    ASSERT_TRUE(guesser.Open(0));
    std::vector<uint8_t> twice = PracticeBot::LoginPacket("wayfarer", "guess1");
    guesser.Send(twice);
    guesser.Send(twice);
    std::vector<uint8_t> p;
    ASSERT_TRUE(guesser.Take(p, n::kAccountRefuse));
    clock.Advance(10001);
    ASSERT_TRUE(guesser.WaitClosed());
    EXPECT_FALSE(guesser.Take(p, n::kAccountRefuse));

    for (int i = 2; i <= 3; ++i) {
        ASSERT_TRUE(guesser.AccountStage("wayfarer", "guess" + std::to_string(i)));
        EXPECT_EQ(guesser.answer, n::kAccountRefuse);
    }
    // The fourth, right this time, waits its 250 ms; the clock stands still meanwhile.
    ASSERT_TRUE(guesser.Open(0));
    guesser.Send(PracticeBot::LoginPacket("wayfarer", "lantern7"));
    clock.Advance(240);
    EXPECT_FALSE(guesser.TakeAny(p, {n::kAccountAccept, n::kAccountRefuse}, {}, 50));
    clock.Advance(20);
    ASSERT_TRUE(guesser.TakeAny(p, {n::kAccountAccept, n::kAccountRefuse}));
    EXPECT_EQ(p[0] | (p[1] << 8), n::kAccountAccept);
    // A success clears the name's count: the next wrong guess is answered at once.
    ASSERT_TRUE(guesser.AccountStage("wayfarer", "guess5"));
    EXPECT_EQ(guesser.answer, n::kAccountRefuse);
}

// Steps the server until `done` holds; false after 10 s.
bool StepUntil(tal::practice::PracticeServer& server, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        server.Step(1);
    }
    return true;
}

// A guess at the name on a connection left open; the server has read it
// and queued it for its check.
void QueueGuess(tal::practice::PracticeServer& server, PracticeBot& bot, const std::string& name,
                const std::string& password) {
    ASSERT_TRUE(bot.Open(0));
    bot.Send(PracticeBot::LoginPacket(name, password));
    for (int s = 0; s < 3; ++s) server.Step(1);
}

// Connections that send nothing, each stepped in before the next opens.
std::vector<std::unique_ptr<PracticeBot>> OpenSilent(tal::practice::PracticeServer& server, int count) {
    std::vector<std::unique_ptr<PracticeBot>> bots;
    for (int i = 0; i < count; ++i) {
        bots.push_back(std::make_unique<PracticeBot>(server));
        EXPECT_TRUE(bots.back()->Open(0));
        for (int s = 0; s < 5; ++s) server.Step(1);
    }
    return bots;
}

// Wrong guesses at the name, each answered before the next; the clock moves
// on only while one waits, so it stands at the last answer.
void FailGuesses(tal::practice::PracticeServer& server, tal::test::ManualMillisecondClock& clock,
                 const std::string& name, int count) {
    for (int i = 0; i < count; ++i) {
        PracticeBot bot(server);
        QueueGuess(server, bot, name, "guess" + std::to_string(i));
        std::vector<uint8_t> p;
        for (int waits = 0; !bot.TakeAny(p, {n::kAccountRefuse}, {}, 2); ++waits) {
            ASSERT_LT(waits, 100) << i;
            clock.Advance(250);
        }
    }
}

// Guesses that leave before their check hold no place in the name's queue:
// a stream of connect-send-close does not push the owner's login back.
TEST(PracticeServerHostile, GuessesThatLeaveUncheckedDoNotDelayTheName) {
    PracticeFixture f;
    tal::test::ManualMillisecondClock clock(4000000);
    ASSERT_NO_FATAL_FAILURE(FailGuesses(f.server, clock, "wayfarer", 3));  // the free ones: the next waits 250 ms
    for (int i = 0; i < 40; ++i) {
        PracticeBot flood(f.server);
        QueueGuess(f.server, flood, "wayfarer", "flood");
        flood.Close();
        ASSERT_TRUE(StepUntil(f.server, [&] { return f.server.ClientCount() == 0; })) << i;
    }
    PracticeBot player(f.server);
    QueueGuess(f.server, player, "wayfarer", "lantern7");
    clock.Advance(260);
    std::vector<uint8_t> p;
    EXPECT_TRUE(player.TakeAny(p, {n::kAccountAccept}, {}, 20)) << "checked after its own wait, not forty more";
}

// Guesses held open at a name slowed to the longest wait queue up to a bound:
// the owner's login behind them is still checked within the client's wait.
// A name holds only a few places in the queue; a login past them is refused
// unheard.
TEST(PracticeServerHostile, HeldGuessesDelayTheNameOnlySoFar) {
    PracticeFixture f;
    tal::test::ManualMillisecondClock clock(3000000);
    ASSERT_NO_FATAL_FAILURE(FailGuesses(f.server, clock, "wayfarer", 9));  // each further guess now waits 15 s
    std::vector<std::unique_ptr<PracticeBot>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<PracticeBot>(f.server));
        QueueGuess(f.server, *held.back(), "wayfarer", "held");
    }
    PracticeBot player(f.server), pushed(f.server);
    QueueGuess(f.server, player, "wayfarer", "lantern7");
    std::vector<uint8_t> p;
    QueueGuess(f.server, pushed, "wayfarer", "lantern7");
    ASSERT_TRUE(pushed.TakeAny(p, {n::kAccountRefuse}, {}, 5));
    EXPECT_EQ(p[2], n::kRefuseBusy);
    clock.Advance(19000);
    EXPECT_FALSE(player.TakeAny(p, {n::kAccountAccept}, {}, 20));
    clock.Advance(1000);
    EXPECT_TRUE(player.TakeAny(p, {n::kAccountAccept}, {}, 20)) << "within 20 s, not behind three waits of 15 s";
}

// Past its limit of failures a name is checked once a minute, and every
// login between is told to try later, never that its password is wrong:
// after 25 wrong guesses the owner is in within 61 s. The launcher's token
// logs the owner in at once, and the failures are forgotten in time.
TEST(PracticeServerHostile, ANameGuessedTooOftenIsCheckedOnceAMinute) {
    PracticeFixture f;
    tal::test::ManualMillisecondClock clock(3500000);
    ASSERT_NO_FATAL_FAILURE(FailGuesses(f.server, clock, "wayfarer", 20));
    constexpr int kAccepted = 256, kUnanswered = -1;
    // A login of the name, answered while the clock stands: the refusal's code, or kAccepted.
    auto login = [&](const std::string& password) {
        PracticeBot bot(f.server);
        QueueGuess(f.server, bot, "wayfarer", password);
        std::vector<uint8_t> p;
        if (!bot.TakeAny(p, {n::kAccountAccept, n::kAccountRefuse}, {}, 20)) return kUnanswered;
        return (p[0] | (p[1] << 8)) == n::kAccountAccept ? kAccepted : static_cast<int>(p[2]);
    };
    for (int guess = 21; guess <= 25; ++guess) {
        SCOPED_TRACE(guess);
        EXPECT_EQ(login("lantern7"), n::kRefuseBusy) << "the owner too, inside the minute";
        EXPECT_EQ(login("guess"), n::kRefuseBusy);
        clock.Advance(60000);
        EXPECT_EQ(login("guess" + std::to_string(guess)), n::kRefuseWrongPassword) << "checked, once";
        EXPECT_EQ(login("guess"), n::kRefuseBusy);
    }
    const std::string token = f.server.IssueLaunchToken("wayfarer");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(login(token), kAccepted);
    clock.Advance(60000);
    EXPECT_EQ(login("lantern7"), kAccepted) << "the owner, a minute after the last guess";
    ASSERT_NO_FATAL_FAILURE(FailGuesses(f.server, clock, "wayfarer", 20));
    clock.Advance(600001);
    EXPECT_EQ(login("lantern7"), kAccepted) << "the failures forgotten";
}

// A server with `places` for connections waiting to log in, and two accounts.
void StartWithPlaces(tal::practice::PracticeServer& server, size_t places) {
    tal::practice::ServerOptions options;
    options.maxWaiting = places;
    options.digestRounds = tal::test::kTestDigestRounds;
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    ASSERT_TRUE(server.Store().AddAccount("wayfarer", "lantern7", 1));
    ASSERT_TRUE(server.Store().AddAccount("brackenwold", "lantern7", 1));
}

// A flood of guesses at one name leaves the waiting places to everyone
// else: another account's owner logs in meanwhile.
TEST(PracticeServerHostile, AFloodOfGuessesAtOneNameKeepsNobodyElseOut) {
    tal::practice::PracticeServer server;
    ASSERT_NO_FATAL_FAILURE(StartWithPlaces(server, 8));
    tal::test::ManualMillisecondClock clock(2500000);
    ASSERT_NO_FATAL_FAILURE(FailGuesses(server, clock, "wayfarer", 9));
    std::vector<std::unique_ptr<PracticeBot>> flood;
    for (int i = 0; i < 40; ++i) {
        flood.push_back(std::make_unique<PracticeBot>(server));
        QueueGuess(server, *flood.back(), "wayfarer", "flood" + std::to_string(i));
    }
    PracticeBot owner(server);
    ASSERT_TRUE(owner.AccountStage("brackenwold", "lantern7"));
    EXPECT_EQ(owner.answer, n::kAccountAccept);
    flood.clear();
    server.Stop();
}

// A flood of logins at names of no account holds a few places in the
// queue, the rest told to try later; a player's connection opened amid it
// has its while to send its login, and the player gets in.
TEST(PracticeServerHostile, AFloodOfInventedNamesKeepsNoPlayerOut) {
    tal::practice::PracticeServer server;
    ASSERT_NO_FATAL_FAILURE(StartWithPlaces(server, 16));
    tal::test::ManualMillisecondClock clock(2600000);
    // The address has failed often: the flood's checks wait while the clock stands.
    ASSERT_NO_FATAL_FAILURE(FailGuesses(server, clock, "wayfarer", 12));
    std::vector<std::unique_ptr<PracticeBot>> flood;
    auto guess = [&](int i) {
        flood.push_back(std::make_unique<PracticeBot>(server));
        QueueGuess(server, *flood.back(), "drifter" + std::to_string(i), "guess");
    };
    for (int i = 0; i < 20; ++i) guess(i);
    PracticeBot player(server);
    ASSERT_TRUE(player.Open(0));
    for (int i = 20; i < 60; ++i) guess(i);
    player.Send(PracticeBot::LoginPacket("brackenwold", "lantern7"));
    std::vector<uint8_t> p;
    ASSERT_TRUE(player.TakeAny(p, {n::kAccountAccept, n::kAccountRefuse}, [&] { clock.Advance(250); }, 400));
    EXPECT_EQ(p[0] | (p[1] << 8), n::kAccountAccept);
    int busy = 0;
    for (auto& bot : flood)
        if (bot->TakeAny(p, {n::kAccountRefuse}, {}, 1) && p[2] == n::kRefuseBusy) ++busy;
    EXPECT_GE(busy, 50) << "told at once, never checked";
    flood.clear();
    server.Stop();
}

// A crowd of fresh connections pushes out the other fresh ones once they
// had their while to send a login, never a login waiting for its check;
// when every waiting one holds a login, a newcomer is refused rather than
// one of them dropped.
TEST(PracticeServerHostile, CrowdingOutSparesLoginsWaitingTheirCheck) {
    tal::practice::ServerOptions options;
    options.maxWaiting = 4;
    options.digestRounds = tal::test::kTestDigestRounds;
    tal::practice::PracticeServer server;
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    ASSERT_TRUE(server.Store().AddAccount("wayfarer", "lantern7", 1));
    tal::test::ManualMillisecondClock clock(2000000);
    ASSERT_NO_FATAL_FAILURE(FailGuesses(server, clock, "wayfarer", 7));  // the next waits 4 s
    ASSERT_TRUE(StepUntil(server, [&] { return server.ClientCount() == 0; }));

    // Fresh connections have a while to send their login; past it, newcomers push them out.
    std::vector<std::unique_ptr<PracticeBot>> fresh = OpenSilent(server, 3);
    clock.Advance(2000);
    PracticeBot player(server);
    QueueGuess(server, player, "wayfarer", "lantern7");
    for (auto& bot : OpenSilent(server, 3)) fresh.push_back(std::move(bot));
    EXPECT_TRUE(fresh[0]->WaitClosed({}, 20));
    EXPECT_TRUE(fresh[2]->WaitClosed({}, 20));
    clock.Advance(2010);
    std::vector<uint8_t> p;
    EXPECT_TRUE(player.TakeAny(p, {n::kAccountAccept}, {}, 20));
    fresh.clear();
    player.Close();
    ASSERT_TRUE(StepUntil(server, [&] { return server.ClientCount() == 0; }));

    ASSERT_NO_FATAL_FAILURE(FailGuesses(server, clock, "wayfarer", 3));
    ASSERT_TRUE(StepUntil(server, [&] { return server.ClientCount() == 0; }));
    std::vector<std::unique_ptr<PracticeBot>> queued;
    for (int i = 0; i < 4; ++i) {
        queued.push_back(std::make_unique<PracticeBot>(server));
        QueueGuess(server, *queued.back(), "wayfarer", "queued");
    }
    // Every waiting place holds a queued login: the newcomer is the one refused.
    PracticeBot newcomer(server);
    ASSERT_TRUE(newcomer.Open(0));
    EXPECT_TRUE(newcomer.WaitClosed({}, 20));
    for (auto& q : queued) EXPECT_FALSE(q->WaitClosed({}, 5));
    server.Stop();
}

// A character chosen at the list must reach the map in time: after it the
// session's ids open nothing, and a choice on a connection kept open past it
// makes no session of its own.
TEST(PracticeServerHostile, AChosenCharacterLeftOffTheMapExpires) {
    PracticeFixture f;
    tal::test::ManualMillisecondClock clock(1000000);
    const uint32_t timeout = tal::practice::ServerOptions{}.choiceTimeoutMs;
    std::vector<uint8_t> p;
    const struct {
        uint32_t waited;
        bool sentFirst;  // the map login waits unread while the time passes
        bool entered;
    } cases[] = {{0, false, true},
                 {timeout, false, true},
                 {timeout + 1, false, false},
                 {timeout * 10, false, false},
                 {timeout, true, true},
                 {timeout + 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "waited " << c.waited << " ms" << (c.sentFirst ? ", sent first" : ""));
        PracticeBot bot(f.server);
        ASSERT_TRUE(bot.CharStage("wayfarer", "lantern7"));
        if (bot.list.characters.empty()) {
            bot.Send(n::BuildCharMake({"Ressa Vale", {5, 5, 5, 5, 5, 5}, 0, 1, 1}));
            ASSERT_TRUE(bot.Take(p, n::kCharMade));
        }
        bot.Send(n::BuildByteCommand(n::kCharSelect, 0));
        ASSERT_TRUE(bot.Take(p, n::kCharChosen));
        ASSERT_TRUE(n::ReadCharChosen(p.data(), static_cast<int>(p.size()), bot.chosen));
        bot.Close();
        ASSERT_TRUE(StepUntil(f.server, [&] { return f.server.ClientCount() == 0; }));
        if (!c.sentFirst) clock.Advance(c.waited);
        ASSERT_TRUE(bot.Open(1));
        ASSERT_TRUE(StepUntil(f.server, [&] { return f.server.ClientCount() == 1; }));
        bot.Send(n::BuildMapLogin({bot.accept.accountId, bot.chosen.charId, bot.accept.loginId1, 0, bot.accept.sex}));
        if (c.sentFirst) clock.Advance(c.waited);
        EXPECT_EQ(bot.TakeAny(p, {n::kMapAccept}), c.entered);
        EXPECT_EQ(f.server.HasSession(bot.accept.accountId), c.entered);
        EXPECT_EQ(f.server.PlayersOnMap(), c.entered ? 1u : 0u);
        bot.Close();
        ASSERT_TRUE(StepUntil(f.server, [&] { return f.server.ClientCount() == 0; }));
    }

    PracticeBot bot(f.server), thief(f.server);
    ASSERT_TRUE(bot.CharStage("wayfarer", "lantern7"));
    bot.Send(n::BuildByteCommand(n::kCharSelect, 0));
    ASSERT_TRUE(bot.Take(p, n::kCharChosen));
    for (uint32_t waited = 0; waited <= timeout; waited += 30000) {
        clock.Advance(30000);
        bot.Send(n::BuildU32Command(n::kLoginKeepAlive, bot.accept.accountId));
        ASSERT_FALSE(bot.WaitClosed({}, 3));
    }
    EXPECT_FALSE(f.server.HasSession(bot.accept.accountId));
    bot.Send(n::BuildByteCommand(n::kCharSelect, 0));
    EXPECT_TRUE(bot.TakeAny(p, {n::kCharRefuse, n::kCharChosen}));
    EXPECT_EQ(p[0] | (p[1] << 8), n::kCharRefuse);
    EXPECT_FALSE(f.server.HasSession(bot.accept.accountId));
    ASSERT_TRUE(thief.Open(2));
    thief.Send(n::BuildCharServerLogin({bot.accept.accountId, 0, 0, 1}));
    EXPECT_TRUE(thief.Take(p, n::kCharRefuse));
}

// Guessers waiting for their checks do not stall a player on the map: the
// checks are spread over the steps.
TEST(PracticeServerHostile, PasswordChecksDoNotStallThePlayers) {
    PracticeFixture f;
    PracticeBot player(f.server);
    ASSERT_TRUE(player.EnterMap("wayfarer", "lantern7", "Ressa Vale"));
    std::vector<std::unique_ptr<PracticeBot>> guessers;
    for (int i = 0; i < 8; ++i) {
        guessers.push_back(std::make_unique<PracticeBot>(f.server));
        ASSERT_TRUE(guessers.back()->Open(0));
    }
    for (size_t i = 0; i < guessers.size(); ++i)
        guessers[i]->Send(PracticeBot::LoginPacket("nobody" + std::to_string(i), "guess"));
    player.Send(n::BuildBare(n::kGameKeepAlive));
    std::vector<uint8_t> p;
    EXPECT_TRUE(player.TakeAny(p, {n::kServerTick}, {}, 3));
    std::vector<bool> answered;
    for (auto& g : guessers) answered.push_back(g->TakeAny(p, {n::kAccountRefuse}, {}, 0));
    EXPECT_LE(std::count(answered.begin(), answered.end(), true), 3);
    for (size_t i = 0; i < guessers.size(); ++i)
        EXPECT_TRUE(answered[i] || guessers[i]->TakeAny(p, {n::kAccountRefuse})) << i;
}

// Connections that never log in cannot crowd the players out: they are
// capped (the oldest goes), their keep-alives keep nothing open, and an
// answered one is closed.
TEST(PracticeServerHostile, ConnectionsWithoutALoginAreCappedAndClosed) {
    tal::practice::ServerOptions options;
    options.maxWaiting = 4;
    options.idleTimeoutMs = 60000;
    tal::practice::PracticeServer server;
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    ASSERT_TRUE(server.Store().AddAccount("wayfarer", "lantern7", 1));
    tal::test::ManualMillisecondClock clock(9000000);

    std::vector<std::unique_ptr<PracticeBot>> idle = OpenSilent(server, 4);
    clock.Advance(2000);  // past the while they had to send a login
    for (auto& bot : OpenSilent(server, 2)) idle.push_back(std::move(bot));
    EXPECT_TRUE(idle[0]->WaitClosed({}, 20));
    EXPECT_TRUE(idle[1]->WaitClosed({}, 20));
    EXPECT_FALSE(idle[5]->WaitClosed({}, 20));

    // Bytes before a login keep nothing open; the connect time counts.
    const std::vector<uint8_t> part = idle[5]->Sequenced(PracticeBot::LoginPacket("wayfarer", "lantern7"));
    for (size_t i = 0; i < 5; ++i) {
        clock.Advance(options.idleTimeoutMs / 5);
        idle[5]->SendRaw({part[i]});
        server.Step(1);
    }
    clock.Advance(1);
    EXPECT_TRUE(idle[5]->WaitClosed());
    EXPECT_TRUE(idle[4]->WaitClosed());

    // A refused login is answered, then closed, whatever the client sends after.
    PracticeBot refused(server);
    ASSERT_TRUE(refused.Open(0));
    refused.Send(PracticeBot::LoginPacket("wayfarer", "wrong"));
    std::vector<uint8_t> p;
    ASSERT_TRUE(refused.Take(p, n::kAccountRefuse));
    refused.Send(n::BuildU32Command(n::kLoginKeepAlive, 0));
    clock.Advance(10001);
    EXPECT_TRUE(refused.WaitClosed());

    // A player still gets through, and a logged-in player's keep-alives keep it.
    PracticeBot player(server);
    ASSERT_TRUE(player.CharStage("wayfarer", "lantern7"));
    for (int i = 0; i < 4; ++i) {
        clock.Advance(options.idleTimeoutMs / 2);
        player.Send(n::BuildU32Command(n::kLoginKeepAlive, player.accept.accountId));
        EXPECT_FALSE(player.WaitClosed({}, 10));
    }
    server.Stop();
}

// Out of descriptors, the listener is not polled in a loop; the connection
// waiting longest for a login gives its descriptor so a player can come in.
TEST(PracticeServerHostile, RunningOutOfDescriptorsFreesOneAndWaits) {
    PracticeFixture f;
    tal::test::ManualMillisecondClock clock(7000000);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    size_t open = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++open;
    rlimit tight = saved;
    tight.rlim_cur = open + 12;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<pf::SocketHandle> waiting;
    for (int i = 0; i < 9; ++i) {
        pf::SocketHandle s = pf::SystemSockets().OpenTcp();
        if (s == pf::kNoSocket) break;
        pf::SystemSockets().Connect(s, 0x7F000001, f.server.Port());
        waiting.push_back(s);
    }
    ASSERT_GE(waiting.size(), 6u);
    for (int i = 0; i < 20; ++i) f.server.Step(1);
    // Full: the oldest went; the rest are served or wait in the backlog.
    uint8_t byte = 0;
    pf::SocketIo io;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        f.server.Step(1);
        io = pf::SystemSockets().Recv(waiting[0], &byte, 1);
    } while (io.status == pf::SocketStatus::WouldBlock && std::chrono::steady_clock::now() < until);
    EXPECT_TRUE(io.status == pf::SocketStatus::Closed || io.status == pf::SocketStatus::Failed);
    EXPECT_LT(f.server.ClientCount(), waiting.size());
    for (pf::SocketHandle s : waiting) pf::SystemSockets().Close(s);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    clock.Advance(1000);
    PracticeBot player(f.server);
    EXPECT_TRUE(player.CharStage("wayfarer", "lantern7"));
}

// A practice server whose store sits in a folder the test can take away,
// so that every write fails, and put back.
struct FolderStoreServer {
    FolderStoreServer() {
        PutBack();
        tal::practice::ServerOptions options;
        options.storePath = (folder / "accounts.txt").string();
        options.digestRounds = tal::test::kTestDigestRounds;
        std::string error;
        started = server.Start(options, error);
        EXPECT_TRUE(started) << error;
    }
    ~FolderStoreServer() {
        PutBack();
        server.Stop();
    }
    void TakeAway() { std::filesystem::remove_all(folder); }
    void PutBack() { std::filesystem::create_directory(folder); }

    tal::test::TempDir dir;
    std::filesystem::path folder = std::filesystem::path(dir.Path()) / "store";
    tal::practice::PracticeServer server;
    bool started = false;
};

// A change that cannot be written is refused, and the store stays as it was.
TEST(PracticeServerHostile, AStoreThatCannotBeWrittenRefusesTheChange) {
    FolderStoreServer store;
    ASSERT_TRUE(store.started);
    tal::practice::PracticeServer& server = store.server;
    ASSERT_TRUE(server.Store().AddAccount("wayfarer", "lantern7", 1));
    PracticeBot bot(server);
    ASSERT_TRUE(bot.CharStage("wayfarer", "lantern7"));
    const uint32_t account = bot.accept.accountId;
    std::vector<uint8_t> p;

    store.TakeAway();  // every write fails now
    bot.Send(n::BuildCharMake({"Ressa Vale", {5, 5, 5, 5, 5, 5}, 0, 1, 1}));
    ASSERT_TRUE(bot.TakeAny(p, {n::kCharMade, n::kCharMakeRefuse}));
    EXPECT_EQ(p[0] | (p[1] << 8), n::kCharMakeRefuse);
    EXPECT_TRUE(server.Store().CharactersOf(account).empty());

    store.PutBack();
    bot.Send(n::BuildCharMake({"Ressa Vale", {5, 5, 5, 5, 5, 5}, 0, 1, 1}));
    ASSERT_TRUE(bot.Take(p, n::kCharMade));
    ASSERT_EQ(server.Store().CharactersOf(account).size(), 1u);
    const uint32_t charId = static_cast<uint32_t>(server.Store().CharactersOf(account)[0]->record.charId);

    store.TakeAway();
    bot.Send(n::BuildCharDelete(charId, "ash@mossgate"));
    ASSERT_TRUE(bot.TakeAny(p, {n::kCharDeleted, n::kCharDeleteRefuse}));
    EXPECT_EQ(p[0] | (p[1] << 8), n::kCharDeleteRefuse);
    EXPECT_EQ(server.Store().CharactersOf(account).size(), 1u);
}

// A client back at the login screen from the character list or the map goes
// on in that stage's stream; its next login is still recognised.
TEST(PracticeServerHostile, ALoginAfterTheCharacterOrMapStageIsRecognised) {
    PracticeFixture f;
    const struct {
        int restart;
        int sent;  // packets of that stage, the login among them
    } cases[] = {{2, 1}, {2, 5}, {2, 40}, {2, 3000}, {1, 2}, {1, 17}, {1, 41}, {1, 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "restart " << c.restart << ", " << c.sent << " packets");
        PracticeBot bot(f.server);
        ASSERT_TRUE(bot.Open(c.restart));
        bot.Advance(c.sent);
        bot.Close();
        ASSERT_TRUE(bot.AccountStage("wayfarer", "lantern7", -1));
        EXPECT_EQ(bot.answer, n::kAccountAccept);
    }
}

// One login's ids hold one list connection: each newer one ends the older;
// and players never take the places kept for logins.
TEST(PracticeServerHostile, OneLoginHoldsOneListConnection) {
    tal::practice::ServerOptions options;
    options.maxClients = 8;
    options.maxWaiting = 3;
    options.digestRounds = tal::test::kTestDigestRounds;
    tal::practice::PracticeServer server;
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    ASSERT_TRUE(server.Store().AddAccount("wayfarer", "lantern7", 1));
    PracticeBot first(server);
    ASSERT_TRUE(first.CharStage("wayfarer", "lantern7"));
    std::vector<std::unique_ptr<PracticeBot>> copies;
    PracticeBot* older = &first;
    std::vector<uint8_t> p;
    for (int i = 0; i < 12; ++i) {
        copies.push_back(std::make_unique<PracticeBot>(server));
        PracticeBot& copy = *copies.back();
        ASSERT_TRUE(copy.CharLogin(first.accept)) << i;
        EXPECT_TRUE(older->WaitClosed({}, 20)) << i;
        older = &copy;
    }
    EXPECT_TRUE(server.HasSession(first.accept.accountId)) << "the session goes on in the newest";
    copies.back()->Send(n::BuildByteCommand(n::kCharSelect, 0));
    EXPECT_TRUE(copies.back()->TakeAny(p, {n::kCharRefuse, n::kCharChosen}));

    // Five players (eight places, three kept for logins): the sixth account is refused its list.
    std::vector<std::unique_ptr<PracticeBot>> players;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "roamer" + std::to_string(10 + i);
        ASSERT_TRUE(server.Store().AddAccount(name, "lantern7", 1));
        players.push_back(std::make_unique<PracticeBot>(server));
        EXPECT_TRUE(players.back()->CharStage(name, "lantern7")) << name;
    }
    ASSERT_TRUE(server.Store().AddAccount("roamer14", "lantern7", 1));
    PracticeBot sixth(server);
    ASSERT_TRUE(sixth.AccountStage("roamer14", "lantern7"));
    EXPECT_EQ(sixth.answer, n::kAccountAccept) << "the login itself still had its place";
    ASSERT_TRUE(sixth.Open(2));
    sixth.Send(n::BuildCharServerLogin({sixth.accept.accountId, sixth.accept.loginId1, sixth.accept.loginId2, 1}));
    EXPECT_TRUE(sixth.TakeAny(p, {n::kCharRefuse, n::kCharList}));
    EXPECT_EQ(p[0] | (p[1] << 8), n::kCharRefuse);
    server.Stop();
}

// Whether a new connection's search from the start of every stream (its
// first 4096 values) finds a login sent at this value anyway.
bool FoundFromTheStart(uint16_t value) {
    for (const int restart : {0, 2, 1}) {
        CPacketIdSequence sequence;
        if (restart) sequence.Next(restart);
        for (int step = 0; step < 4096; ++step)
            if (sequence.Next(0) == value) return true;
    }
    return false;
}

// The value of the map stream's packet at `position` (1: the map login).
uint16_t MapStreamValue(int position) {
    CPacketIdSequence sequence;
    sequence.Next(1);
    uint16_t value = 0;
    for (int i = 0; i < position; ++i) value = sequence.Next(0);
    return value;
}

// A player who stayed on the map for thousands of packets comes back from
// the login screen in the map's stream: recognised once. A stranger going
// on in that stream past the few packets a closing client leaves unread is not.
TEST(PracticeServerHostile, ALoginAfterALongMapSessionIsRecognisedOnce) {
    PracticeFixture f;
    tal::test::ManualMillisecondClock clock(1500000);
    PracticeBot player(f.server);
    ASSERT_TRUE(player.EnterMap("wayfarer", "lantern7", "Ressa Vale"));
    int sent = 2;  // the map login and the loaded notice
    constexpr int kUnread = 3;  // sent as the player left, never read
    // Keep-alives, each answered, in batches well inside the server's input limit.
    auto keepAlives = [&](int count) {
        std::vector<uint8_t> batch;
        for (int i = 0; i < count; ++i) {
            const std::vector<uint8_t> one = player.Sequenced(n::BuildBare(n::kGameKeepAlive));
            batch.insert(batch.end(), one.begin(), one.end());
        }
        player.SendRaw(batch);
        std::vector<uint8_t> tick;
        for (int i = 0; i < count; ++i) ASSERT_TRUE(player.Take(tick, n::kServerTick));
        sent += count;
    };
    for (int i = 0; i < 5; ++i) keepAlives(1024);
    // The login must fall where only the player's remembered stream finds it.
    while (FoundFromTheStart(MapStreamValue(sent + kUnread + 1))) keepAlives(1);
    ASSERT_GT(sent, 4096 + 64);
    player.Close();
    ASSERT_TRUE(StepUntil(f.server, [&] { return f.server.PlayersOnMap() == 0; }));
    // Many other players come and go meanwhile, and the player pauses long at the login screen.
    for (int i = 0; i < 70; ++i) {
        const std::string name = "roamer" + std::to_string(10 + i);
        ASSERT_TRUE(f.server.Store().AddAccount(name, "lantern7", 1));
        PracticeBot other(f.server);
        ASSERT_TRUE(other.CharStage(name, "lantern7")) << name;
        other.Close();
        ASSERT_TRUE(StepUntil(f.server, [&] { return f.server.ClientCount() == 0; }));
    }
    clock.Advance(3600000);

    // Further on in the same stream than the server looks, at a value nothing else finds.
    std::vector<uint16_t> window;
    for (int k = 1; k <= 64; ++k) window.push_back(MapStreamValue(sent + k));
    int far = sent + 65;
    while (FoundFromTheStart(MapStreamValue(far)) ||
           std::find(window.begin(), window.end(), MapStreamValue(far)) != window.end())
        ++far;
    PracticeBot stranger(f.server);
    ASSERT_TRUE(stranger.Open(1));
    stranger.Advance(far - 1);
    EXPECT_FALSE(stranger.AccountStage("wayfarer", "lantern7", -1));

    player.Advance(kUnread);
    ASSERT_TRUE(player.AccountStage("wayfarer", "lantern7", -1));
    EXPECT_EQ(player.answer, n::kAccountAccept);

    // The same login again (a replay of the player's): the stream served its one.
    PracticeBot replay(f.server);
    ASSERT_TRUE(replay.Open(1));
    replay.Advance(sent + kUnread);
    EXPECT_FALSE(replay.AccountStage("wayfarer", "lantern7", -1));
}

// The slot code the keypad of this seed sends for the digits.
std::string SlotCode(uint32_t seed, const std::string& digits) {
    const n::SecondPwdPermutation shown = n::MakeSecondPwdPermutation(seed);
    std::string code;
    for (const char d : digits)
        code += static_cast<char>('0' + (std::find(shown.begin(), shown.end(), d - '0') - shown.begin()));
    return code;
}

// The keypad account's player at its character list, facing the keypad:
// it types digits and follows the seed each answer brings.
struct KeypadPlayer {
    explicit KeypadPlayer(tal::practice::PracticeServer& server) : bot(server) {}
    bool Open() {
        std::vector<uint8_t> p;
        n::SecondPwdDemand demand;
        if (!bot.CharStage(AccountStore::kSecondPwdAccount, "lantern7") || !bot.Take(p, n::kSecondPwdDemand) ||
            !n::ReadSecondPwdDemand(p.data(), static_cast<int>(p.size()), demand))
            return false;
        seed = demand.seed;
        echo = demand.echo;
        return true;
    }
    // A change takes the old digits and the new ones; the others one set.
    std::vector<uint8_t> Request(uint16_t id, const std::string& digits, const std::string& fresh = "0000") const {
        return n::BuildSecondPwdRequest(id, echo, SlotCode(seed, digits),
                                        id == n::kSecondPwdChange ? SlotCode(seed, fresh) : std::string());
    }
    static uint16_t AnswerOf(uint16_t request) {
        switch (request) {
            case n::kSecondPwdLogin: return n::kSecondPwdDemand;
            case n::kSecondPwdCreate: return n::kSecondPwdCreateAnswer;
            case n::kSecondPwdCheck: return n::kSecondPwdCheckAnswer;
            case n::kSecondPwdChange: return n::kSecondPwdChangeAnswer;
            default: return n::kSecondPwdUnusedAnswer;
        }
    }
    // The result of the request's answer (the keypad login's: its demand); -1: none came.
    int Answer(uint16_t request) {
        std::vector<uint8_t> p;
        if (!bot.Take(p, AnswerOf(request))) return -1;
        if (request == n::kSecondPwdLogin) {
            n::SecondPwdDemand demand;
            if (!n::ReadSecondPwdDemand(p.data(), static_cast<int>(p.size()), demand)) return -1;
            seed = demand.seed;
            return demand.result;
        }
        n::SecondPwdAnswer answer;
        if (!n::ReadSecondPwdAnswer(p.data(), static_cast<int>(p.size()), answer)) return -1;
        seed = answer.seed;
        return answer.result;
    }

    PracticeBot bot;
    uint32_t seed = 0, echo = 0;
};

uint32_t AddKeypadAccount(tal::practice::PracticeServer& server) {
    EXPECT_TRUE(server.Store().AddAccount(AccountStore::kSecondPwdAccount, "lantern7", 1));
    const uint32_t account = server.Store().CheckAccountName(AccountStore::kSecondPwdAccount)->accountId;
    EXPECT_TRUE(server.Store().SetSecondPassword(account, AccountStore::kSecondPwdDigits));
    return account;
}

// Every request that brings a code counts a wrong one against the same few,
// and the last ends the connection: no keypad can be tried through on one.
// One short of the limit the right code still does its work.
TEST(PracticeServerHostile, EveryRequestThatChecksACodeCountsTowardsOneLimit) {
    PracticeFixture f;
    tal::test::ManualMillisecondClock clock(6000000);
    const uint32_t account = AddKeypadAccount(f.server);
    const std::string right = AccountStore::kSecondPwdDigits;
    for (const uint16_t request : {n::kSecondPwdLogin, n::kSecondPwdCheck, n::kSecondPwdChange, n::kSecondPwdUnused}) {
        SCOPED_TRACE(testing::Message() << "request 0x" << std::hex << request);
        const int wrong = request == n::kSecondPwdLogin ? 8 : 1;
        const auto guess = [&](KeypadPlayer& who, int times) {
            for (int i = 0; i < times; ++i) {
                who.bot.Send(who.Request(request, "1111"));
                EXPECT_EQ(who.Answer(request), wrong);
            }
        };
        ASSERT_TRUE(f.server.Store().SetSecondPassword(account, right));
        KeypadPlayer player(f.server);
        ASSERT_TRUE(player.Open());
        guess(player, PracticeSecondPassword::kMaxFailures - 1);
        player.bot.Send(player.Request(request, right, "5183"));
        EXPECT_EQ(player.Answer(request), 0);

        ASSERT_TRUE(f.server.Store().SetSecondPassword(account, right));
        KeypadPlayer guesser(f.server);
        ASSERT_TRUE(guesser.Open());
        guess(guesser, PracticeSecondPassword::kMaxFailures);
        guesser.bot.Send(guesser.Request(request, right, "5183"));
        clock.Advance(10001);
        EXPECT_TRUE(guesser.bot.WaitClosed());
        std::vector<uint8_t> p;
        EXPECT_FALSE(guesser.bot.TakeAny(p, {KeypadPlayer::AnswerOf(request)}, {}, 0))
            << "the right code after the last wrong one is not heard";
        EXPECT_TRUE(f.server.Store().CheckSecondPassword(account, right));
    }
}

// A millisecond clock that moves on at every look, as on a busy machine.
struct TickingClock {
    TickingClock() { pf::SetClockSource([] { return ++now; }); }
    ~TickingClock() { pf::SetClockSource(nullptr); }
    static inline uint32_t now = 8000000;
};

// Keypad requests in one write are checked one a step, in turn with the
// account logins: each is a long hash, and the loop serves the others between.
// What waited behind a check is heard then, not taken for silence.
TEST(PracticeServerHostile, KeypadRequestsInOneWriteAreCheckedOneAStep) {
    PracticeFixture f;
    TickingClock clock;
    AddKeypadAccount(f.server);
    KeypadPlayer guesser(f.server);
    ASSERT_TRUE(guesser.Open());
    std::vector<uint8_t> burst;
    for (int i = 0; i < PracticeSecondPassword::kMaxFailures; ++i) {
        const std::vector<uint8_t> one = guesser.bot.Sequenced(guesser.Request(n::kSecondPwdCheck, "1111"));
        burst.insert(burst.end(), one.begin(), one.end());
    }
    guesser.bot.SendRaw(burst);
    std::vector<uint8_t> p;
    ASSERT_TRUE(guesser.bot.Take(p, n::kSecondPwdCheckAnswer));
    for (int i = 1; i < PracticeSecondPassword::kMaxFailures; ++i) {
        EXPECT_FALSE(guesser.bot.TakeAny(p, {n::kSecondPwdCheckAnswer}, {}, 0)) << i << ": not in the same step";
        EXPECT_TRUE(guesser.bot.TakeAny(p, {n::kSecondPwdCheckAnswer}, {}, 1)) << i << ": in the next";
    }
}

// The keypad's seeds and echo come from a source nobody can replay, not from
// the seeded stream the wanderers step by.
TEST(PracticeServerHostile, KeypadSeedsCannotBeWorkedOut) {
    PracticeFixture f;
    AddKeypadAccount(f.server);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 2; ++i) {
        KeypadPlayer player(f.server);
        ASSERT_TRUE(player.Open());
        seen.push_back(player.seed);
        seen.push_back(player.echo);
        player.bot.Send(player.Request(n::kSecondPwdCheck, "1111"));
        ASSERT_EQ(player.Answer(n::kSecondPwdCheck), 1);
        seen.push_back(player.seed);
    }
    std::mt19937 seeded(tal::practice::ServerOptions{}.seed);
    for (int i = 0; i < 4096; ++i) {
        const uint32_t value = seeded();
        for (const uint32_t s : seen) ASSERT_NE(value, s) << i;
    }
}

// A second password made, changed or dropped that cannot be written is
// refused, and the store and the keypad stay as they were; written, it stands.
TEST(PracticeServerHostile, AStoreThatCannotBeWrittenRefusesASecondPasswordChange) {
    FolderStoreServer store;
    ASSERT_TRUE(store.started);
    tal::practice::PracticeServer& server = store.server;
    const uint32_t account = AddKeypadAccount(server);
    const std::string old = AccountStore::kSecondPwdDigits, fresh = "5183";
    const struct {
        uint16_t request;
        bool had;  // a second password before it
    } cases[] = {{n::kSecondPwdCreate, false}, {n::kSecondPwdChange, true}, {n::kSecondPwdUnused, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "request 0x" << std::hex << c.request);
        server.Store().DropSecondPassword(account);
        server.Store().AskSecondPassword(account);
        if (c.had) ASSERT_TRUE(server.Store().SetSecondPassword(account, old));
        KeypadPlayer player(server);
        ASSERT_TRUE(player.Open());
        const std::string typed = c.request == n::kSecondPwdCreate ? fresh : old;

        store.TakeAway();  // every write fails now
        player.bot.Send(player.Request(c.request, typed, fresh));
        EXPECT_EQ(player.Answer(c.request), 1);
        EXPECT_EQ(server.Store().HasSecondPassword(account), c.had);
        EXPECT_EQ(server.Store().CheckSecondPassword(account, old), c.had);
        EXPECT_FALSE(server.Store().CheckSecondPassword(account, fresh));
        std::vector<uint8_t> p;
        player.bot.Send(n::BuildByteCommand(n::kCharSelect, 0));
        EXPECT_TRUE(player.bot.Take(p, n::kCharRefuse)) << "the keypad still stands";

        store.PutBack();
        player.bot.Send(player.Request(c.request, typed, fresh));
        EXPECT_EQ(player.Answer(c.request), 0);
        EXPECT_EQ(server.Store().CheckSecondPassword(account, fresh), c.request != n::kSecondPwdUnused);
    }
}

}  // namespace
