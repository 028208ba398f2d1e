/*
 * Evaluates short Lua calls as a homunculus or mercenary script would make them and checks their
 * effects. The functions ask a fake host about actors, maps, timing and commands; what they send
 * passes through a real connection into fake sockets, where the bytes are read back. Returned
 * values arrive as one string, and chat lines, notices and mode messages are captured beside them.
 * The fixture's world is shared by the cases of a table, so a case that changes it has to be
 * undone before the next. The final test checks the packing of cells and the packet sizes without
 * any script.
 */
#include "script/AIFunctions.h"
#include "script/AITraceFile.h"
#include "script/CompanionAITestSupport.h"
#include "script/CompanionPackets.h"
#include "script/MsgStr.h"
#include "support/FakeCompanionAIHost.h"
#include "support/FakeSockets.h"
#include "support/Joined.h"
#include "support/ManualClock.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include "network/CConnection.h"
#include "platform/Fs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using tal::AIActor;
using tal::test::FakeCompanionAIHost;
using tal::test::Joined;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kPlayer = 2000001;
constexpr uint32_t kHomun = 3000001;
constexpr uint32_t kMerc = 4000001;
constexpr uint32_t kMonster = 5000001;
constexpr uint32_t kStranger = 5000002;  // a player character of another party

// Low byte first, the order in which ids travel in the packets.
Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
// Two bytes of packet number, four of id and three of packed cell, 9 in all; the number 0x0232 is
// written low byte first.
Bytes MovePacket(uint32_t id, Bytes cell) { return Joined({{0x32, 0x02}, U32(id), cell}); }
// The single 0 at the end brings the packet to 11 bytes: 2 + 4 + 4 + 1.
Bytes AttackPacket(uint32_t id, uint32_t target) { return Joined({{0x33, 0x02}, U32(id), U32(target), {0}}); }
Bytes ToOwnerPacket(uint32_t id) { return Joined({{0x34, 0x02}, U32(id)}); }

// A world with the player at (100, 100), the homunculus beside it, the
// mercenary at (105, 100), a monster at (110, 100) and another player's
// character at (120, 100); a connection on fake sockets.
class AIFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        // The answer has to be in place before Connect asks the sockets for it.
        sockets.connectAnswer = {tal::platform::SocketStatus::Ok, 0, 0};
        connection.Connect({"127.0.0.1", 5121, ""});
        host.connection = &connection;
        host.player.id = kPlayer;
        // Slot 0 is the homunculus and slot 1 the mercenary; vitals, timing and the kind in the
        // tables below use the same order.
        host.companionIds = {kHomun, kMerc};
        host.Add(kHomun, 100, 100);
        host.Add(kMerc, 105, 100);
        host.Add(kMonster, 110, 100).renderJob = 1002;
        host.Add(kStranger, 120, 100).renderJob = 7;
        // Only the monster is designated, which the homunculus needs before it may attack or see
        // certain targets.
        host.marked.insert(kMonster);
        // Per companion: the attack range that GetV(4) returns, the interval in milliseconds
        // between attack requests, and the time of the last request.
        host.timing = {{{3, 500, 0}, {2, 700, 0}}};
    }

    // Takes the bytes written since the previous call and clears them, so each check sees only its
    // own packets.
    Bytes Sent() {
        Bytes out = sockets.written;
        sockets.written.clear();
        return out;
    }

    tal::test::ManualMillisecondClock clock{100000};
    // Declared before the connection, which is built on it and so must also be destroyed first.
    tal::test::FakeSockets sockets;
    CTalConnection connection{sockets};
    FakeCompanionAIHost host;
    tal::test::ChatCapture chat;
    // The two script states differ in kind: some calls, such as Attack and GetV, follow other
    // rules in the mercenary's.
    tal::test::AIFunctionState homun{tal::kHomunculusAI};
    tal::test::AIFunctionState merc{tal::kMercenaryAI};
};

TEST_F(AIFunctions, RequestChecks) {
    const std::string H = std::to_string(kHomun), M = std::to_string(kMerc), X = std::to_string(kMonster);
    struct Case {
        const char* name;
        // 0 evaluates the call in the homunculus state, 1 in the mercenary state.
        int kind;
        // Changes the world for this case only; null leaves the fixture as it is.
        std::function<void(FakeCompanionAIHost&)> setup;
        std::string call;
        // Empty when the request must be dropped without a packet. For (110, 100) the cell bytes
        // are 110 / 4 = 27, then the remainder 2 shifted to 0x80 plus 100 / 16 = 6, giving 0x86,
        // then the remainder 4 shifted to 0x40. Distance adds both axes: from (100, 100) to (112,
        // 112) is 24 and passes, to (112, 113) is 25 and does not.
        Bytes sent;
    } cases[] = {
        {"move", 0, nullptr, "Move(" + H + ", 110, 100)", MovePacket(kHomun, {27, 0x86, 0x40})},
        {"move by the mercenary", 0, nullptr, "Move(" + M + ", 110, 100)", MovePacket(kMerc, {27, 0x86, 0x40})},
        {"move, wrong id", 0, nullptr, "Move(" + X + ", 110, 100)", {}},
        {"move, id 0 while there is no homunculus", 0, [](auto& h) { h.companionIds[0] = 0; }, "Move(0, 110, 100)", {}},
        {"move, actor missing", 0, [](auto& h) { h.actors.erase(kHomun); }, "Move(" + H + ", 110, 100)", {}},
        {"move 24 cells", 0, nullptr, "Move(" + H + ", 112, 112)", MovePacket(kHomun, {28, 0x07, 0x00})},
        {"move 25 cells", 0, nullptr, "Move(" + H + ", 112, 113)", {}},
        {"move 25 cells the other way", 0, nullptr, "Move(" + H + ", 75, 100)", {}},
        {"move to a blocked cell", 0, [](auto& h) { h.blocked.insert({101, 101}); }, "Move(" + H + ", 101, 101)", {}},
        {"move to a blocked cell, a reachable one toward the player",
         0, [](auto& h) {
             h.blocked.insert({101, 101});
             // The cell the host offers in place of the blocked one; the packet must carry (100,
             // 101), which packs to 25, 0x06, 0x50.
             h.towardAnswer = {{100, 101}};
         },
         "Move(" + H + ", 101, 101)", MovePacket(kHomun, {25, 0x06, 0x50})},
        {"to owner", 0, nullptr, "MoveToOwner(" + H + ")", ToOwnerPacket(kHomun)},
        {"to owner, wrong id", 0, nullptr, "MoveToOwner(" + X + ")", {}},
        {"to owner, actor missing", 0, [](auto& h) { h.actors.erase(kMerc); }, "MoveToOwner(" + M + ")", {}},
        {"attack", 0, nullptr, "Attack(" + H + ", " + X + ")", AttackPacket(kHomun, kMonster)},
        {"attack, the mercenary's id", 0, nullptr, "Attack(" + M + ", " + X + ")", {}},
        {"attack, target not designated", 0, [](auto& h) { h.marked.clear(); }, "Attack(" + H + ", " + X + ")", {}},
        {"attack, target hidden", 0, [](auto& h) { h.actors[kMonster].optionWord = 1u << 6; },
         "Attack(" + H + ", " + X + ")", {}},
        {"attack, target missing", 0, [](auto& h) { h.actors.erase(kMonster); }, "Attack(" + H + ", " + X + ")", {}},
        {"attack, own actor missing", 0, [](auto& h) { h.actors.erase(kHomun); }, "Attack(" + H + ", " + X + ")", {}},
        {"attack the own mercenary", 0, [](auto& h) { h.marked.insert(kMerc); }, "Attack(" + H + ", " + M + ")", {}},
        {"attack, too soon", 0, [](auto& h) { h.timing[0].lastRequest = 100000 - 500; },
         "Attack(" + H + ", " + X + ")", {}},
        {"attack, just late enough", 0, [](auto& h) { h.timing[0].lastRequest = 100000 - 501; },
         "Attack(" + H + ", " + X + ")", AttackPacket(kHomun, kMonster)},
        {"attack across the clock's wrap", 0, [](auto& h) { h.timing[0].lastRequest = 0xFFFFFF00u; },
         "Attack(" + H + ", " + X + ")", AttackPacket(kHomun, kMonster)},
        {"mercenary attack needs no designation", 1, [](auto& h) { h.marked.clear(); },
         "Attack(" + M + ", " + X + ")", AttackPacket(kMerc, kMonster)},
        {"mercenary attack, the homunculus's id", 1, nullptr, "Attack(" + H + ", " + X + ")", {}},
        {"mercenary attack on the own homunculus", 1, nullptr, "Attack(" + M + ", " + H + ")", {}},
        {"mercenary attack, target hidden", 1, [](auto& h) { h.actors[kMonster].optionWord = 1u << 1; },
         "Attack(" + M + ", " + X + ")", {}},
        {"mercenary attack, too soon", 1, [](auto& h) { h.timing[1].lastRequest = 100000 - 700; },
         "Attack(" + M + ", " + X + ")", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setups change these five members, so they are copied here and put back after the
        // checks. The interval cases depend on it too, as a sent attack also updates timing.
        auto saved = std::make_tuple(host.actors, host.marked, host.timing, host.blocked, host.companionIds);
        // Not part of the saved tuple, so an answer given by the previous case is cleared here.
        host.towardAnswer.reset();
        if (c.setup) c.setup(host);
        // A refused request looks the same to the script as a sent one: both return nothing, and
        // only the packets tell them apart.
        EXPECT_EQ((c.kind == 0 ? homun : merc).Eval(c.call), "");
        EXPECT_EQ(Sent(), c.sent);
        std::tie(host.actors, host.marked, host.timing, host.blocked, host.companionIds) = saved;
    }
}

TEST_F(AIFunctions, AttackRequestsKeepTheirInterval) {
    const std::string call = "Attack(" + std::to_string(kHomun) + ", " + std::to_string(kMonster) + ")";
    homun.Eval(call);
    // Repeated at the same clock value, so it is held back, as is the next one after exactly 500
    // ms. The three calls together leave one packet.
    homun.Eval(call);
    clock.Advance(500);
    homun.Eval(call);
    EXPECT_EQ(Sent(), AttackPacket(kHomun, kMonster));
    // 501 ms have now passed. The interval must be exceeded and not just reached, the same bound
    // that the table above tests with 500 and 501.
    clock.Advance(1);
    homun.Eval(call);
    EXPECT_EQ(Sent(), AttackPacket(kHomun, kMonster));
    // The time kept is that of the request that went out, 100000 + 501, and not of those held
    // back.
    EXPECT_EQ(host.timing[0].lastRequest, 100501u);
}

TEST_F(AIFunctions, BadArgumentsRaiseLuaErrors) {
    for (const char* call : {"Move('x', 1, 2)", "Move()", "Attack(1)", "GetV()", "TraceAI()", "GetMsg({})",
                             "SkillObject(1, 2, 3)"}) {
        // rfind with position 0 can match only at the start, so this tests for the prefix.
        EXPECT_EQ(homun.Eval(call).rfind("error: ", 0), 0u) << call;
    }
    // Lua numbers are doubles, so a script can pass NaN or values no int can hold. They must
    // neither raise an error nor lead to a packet.
    EXPECT_EQ(homun.Eval("Move(0/0, 1e300, -1e300)"), "");
    EXPECT_EQ(homun.Eval("IsMonster(-1), IsMonster(1e300), IsMonster(0/0)"), "0,0,0");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AIFunctions, GetV) {
    // Read back through GetV 8, 9, 10 and 11 in this order, as are the companions' vitals below.
    host.playerVitals = {50, 20, 100, 40};
    host.vitals[0] = {7, 8, 9, 10};
    host.vitals[1] = {11, 12, 13, 14};
    // GetV(7) returns 4 for this job, so the value is not the job number itself.
    host.actors[kHomun].renderJob = 6004;
    host.actors[kMerc].renderJob = 6020;
    // With this state the two script kinds answer GetV(5) differently: the homunculus state sees
    // the target, the mercenary state gets -1.
    host.actors[kMerc].state = 3;
    host.actors[kMerc].targetId = kMonster;
    host.actors[kStranger].optionWord = 1u << 2;
    // Skill 8011 is left without an entry on purpose, and GetV(6) then answers 1.
    host.skillRanges[8010] = 4;
    const std::string H = std::to_string(kHomun), M = std::to_string(kMerc), X = std::to_string(kMonster),
                      S = std::to_string(kStranger), P = std::to_string(kPlayer);
    struct Case {
        int kind;
        std::string call;
        // Several returned values are joined by commas, and an empty string means that nothing was
        // returned. Absent actors give -1, or -1,-1 where a cell is asked for. GetV(0) ignores its
        // id and names the player, and GetV(2) hands back its last argument.
        std::string result;
    } cases[] = {
        {0, "GetV(0, 99)", P},
        {0, "GetV(2, 12345)", "12345"},
        {0, "GetV(2, 1, 2, 3)", "3"},
        {0, "GetV(1, " + P + ")", "100,100"},
        {0, "GetV(1, " + X + ")", "110,100"},
        {0, "GetV(1, 7777)", "-1,-1"},
        {0, "GetV(1, " + S + ")", "-1,-1"},  // hidden
        {0, "GetV(1, " + M + ")", "-1,-1"},  // not designated
        {1, "GetV(1, " + M + ")", "105,100"},
        {0, "GetV(3, " + X + ")", "0"},
        {0, "GetV(3, 7777)", "-1"},
        {0, "GetV(4, " + H + ")", "3"},
        {1, "GetV(4, " + M + ")", "2"},
        {1, "GetV(4, 7777)", "-1"},
        {0, "GetV(5, " + M + ")", "5000001"},
        {1, "GetV(5, " + M + ")", "-1"},  // the mercenary variant in state 3
        {0, "GetV(6, " + H + ", 8010)", "4"},
        {0, "GetV(6, " + H + ", 8011)", "1"},
        {0, "GetV(7, " + H + ")", "4"},
        {0, "GetV(7, 7777)", "-1"},
        {1, "GetV(7, " + M + ")", ""},
        {0, "GetV(8, " + P + "), GetV(9, " + P + "), GetV(10, " + P + "), GetV(11, " + P + ")", "50,20,100,40"},
        {0, "GetV(8, " + H + "), GetV(11, " + H + ")", "7,10"},
        {0, "GetV(8, " + M + ")", "-1"},
        {1, "GetV(8, " + M + "), GetV(11, " + M + ")", "11,14"},
        {1, "GetV(12, " + M + ")", "4"},
        {1, "GetV(12, " + X + ")", "1"},
        {1, "GetV(12, 7777)", "-1"},
        {0, "GetV(12, " + H + ")", ""},
        {0, "GetV(15, " + H + ")", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ((c.kind == 0 ? homun : merc).Eval(c.call), c.result) << c.call << " kind " << c.kind;
}

TEST_F(AIFunctions, SkillRangesMoveTheTargetCellTowardTheCompanion) {
    const std::string X = std::to_string(kMonster);
    host.skillRanges[8010] = 1;
    // This differs from the table's range of 1 so that the results show which one is used: 110 - 3
    // = 107.
    host.skillAttackRange = 3;
    // Three cells back from the monster toward the homunculus.
    EXPECT_EQ(homun.Eval("GetV(13, " + X + ", 8010, 1)"), "107,100");
    // Asking for the range alone gives the same 3 that moved the cell above.
    EXPECT_EQ(homun.Eval("GetV(14, " + std::to_string(kHomun) + ", 8010, 1)"), "3");
    // The linked actor's radius is the least range.
    host.actors[kHomun].linkedId = kMerc;
    // 5 exceeds the skill's 3 and takes its place: 110 - 5 = 105.
    host.actors[kMerc].locationRadius = 5;
    EXPECT_EQ(homun.Eval("GetV(13, " + X + ", 8010, 1)"), "105,100");
    // The plain position query is moved back by the linked radius as well, though no skill is
    // named.
    EXPECT_EQ(homun.Eval("GetV(1, " + X + ")"), "105,100");
    // A cell that cannot be reached keeps the target's own.
    host.blocked.insert({105, 100});
    // The blocked cell is the one 5 steps back, so the answer returns to 110.
    EXPECT_EQ(homun.Eval("GetV(1, " + X + ")"), "110,100");
    // On the companion's own cell there is no direction to step back in.
    host.actors[kMonster].cellX = 100;
    // Homunculus and monster now share (100, 100), so the direction has no length and the cell
    // must come back unchanged.
    EXPECT_EQ(homun.Eval("GetV(1, " + X + ")"), "100,100");
}

TEST_F(AIFunctions, IsMonster) {
    struct Case {
        const char* name;
        std::function<void(FakeCompanionAIHost&)> setup;
        // Names the actor asked about. 7777 was never added, so it tests an id that the world does
        // not know.
        uint32_t id;
        const char* result;
    } cases[] = {
        {"monster", nullptr, kMonster, "1"},
        {"monster of a high job", [](auto& h) { h.actors[kMonster].renderJob = 20021; }, kMonster, "1"},
        {"monster-like object kind", [](auto& h) { h.actors[kMonster].objectKind = 9; }, kMonster, "0"},
        {"hidden monster", [](auto& h) { h.actors[kMonster].optionWord = 1u << 1; }, kMonster, "0"},
        {"not in the world", nullptr, 7777, "0"},
        {"other job", [](auto& h) { h.actors[kMonster].renderJob = 5000; }, kMonster, "0"},
        {"player on a plain map", nullptr, kStranger, "0"},
        {"player on a battle map", [](auto& h) { h.mapKind[0] = true; }, kStranger, "1"},
        {"party member on a battle map", [](auto& h) {
             // Kind 3 is a battle map as well, but here being in the player's party outweighs it.
             h.mapKind[3] = true;
             h.party.insert(kStranger);
         }, kStranger, "0"},
        {"hidden player on a battle map",
         [](auto& h) {
             h.mapKind[0] = true;
             // The map alone would make this character a target; being hidden has to win.
             h.actors[kStranger].optionWord = 1u << 2;
         }, kStranger, "0"},
        {"player of another guild on a guild map", [](auto& h) { h.mapKind[1] = true; }, kStranger, "1"},
        {"guild id equal to the player's id", [](auto& h) {
             h.mapKind[1] = true;
             // The player's own id is used here as a guild id. A character carrying it is not
             // taken for an opponent, while one with another guild id is.
             h.actors[kStranger].guildId = kPlayer;
         },
         kStranger, "0"},
    };
    for (const Case& c : cases) {
        // Only actors, map kinds and party are changed by the setups of this table, so these three
        // are enough to restore.
        auto saved = std::make_tuple(host.actors, host.mapKind, host.party);
        if (c.setup) c.setup(host);
        EXPECT_EQ(homun.Eval("IsMonster(" + std::to_string(c.id) + ")"), c.result) << c.name;
        std::tie(host.actors, host.mapKind, host.party) = saved;
    }
}

TEST_F(AIFunctions, VisibilityOnPartyGuildAndSideMaps) {
    const std::string S = std::to_string(kStranger);
    const std::string call = "GetV(1, " + S + ")";
    // On a plain map a player outside the party has no visible position; each step below changes
    // one condition and asks again.
    EXPECT_EQ(homun.Eval(call), "-1,-1");
    host.party.insert(kStranger);
    EXPECT_EQ(homun.Eval(call), "120,100");
    host.party.clear();
    host.mapKind[1] = true;
    host.allyGuilds.insert(77);
    // Guild 77 was added to the allies above, so on a guild map the character becomes visible
    // without being in the party.
    host.actors[kStranger].guildId = 77;
    EXPECT_EQ(homun.Eval(call), "120,100");
    host.mapKind[1] = false;
    // The alliance still stands, but away from the guild map it no longer counts.
    EXPECT_EQ(homun.Eval(call), "-1,-1");
    // On a map of sides the side byte decides, and the party no longer does.
    host.mapKind[2] = true;
    host.party.insert(kStranger);
    host.actors[kStranger].side = 2;
    EXPECT_EQ(homun.Eval(call), "-1,-1");
    // Equal sides make the character visible again; a moment ago side 2 differed from the
    // player's, and party membership did not help.
    host.player.side = 2;
    EXPECT_EQ(homun.Eval(call), "120,100");
}

TEST_F(AIFunctions, GetMsgTakesTheCommandOnce) {
    const std::string H = std::to_string(kHomun), M = std::to_string(kMerc);
    // Commands are stored by companion id, kind and whether they are reserved. The attack command
    // 3 here names no target.
    host.commands[{kHomun, 0, false}] = {3, 0, 0, 0, 0, 0};
    EXPECT_EQ(homun.Eval("GetMsg(" + H + ")"), "{3,0}");
    ASSERT_EQ(chat.lines.size(), 1u);
    // The homunculus still gets the command, with 0 as its target, while the player is told of the
    // missing target in chat.
    EXPECT_EQ(chat.lines[0].text, MsgStr(3286));
    EXPECT_EQ(chat.lines[0].colour, 0xFFu);
    // The first call used the command up, so the second finds none, and no second message is due.
    EXPECT_EQ(homun.Eval("GetMsg(" + H + ")"), "{0}");

    struct Case {
        // Holds command, x, y, level, skill and target. Each command returns only the fields it
        // uses, in its own order: {7, 0, 0, 2, 8010, target} becomes {7,2,8010,target}, while 8
        // puts level and skill before the cell. An unknown command such as 42 comes back alone.
        tal::AICommand record;
        // Chooses both the stored record and the call: GetResMsg for reserved commands, GetMsg for
        // the others.
        bool reserved;
        uint32_t id;
        const char* table;
        // For commands 3, 4, 7 and 8 the homunculus needs a designated target; without one its
        // arguments become 0 and a line is shown. The mercenary's 4 and 8 pass without a target.
        int message;  // the chat line shown, 0 for none
    } cases[] = {
        {{1, 11, 12, 0, 0, 0}, false, kHomun, "{1,11,12}", 0},
        {{5, 11, 12, 0, 0, 0}, true, kHomun, "{5,11,12}", 0},
        {{2, 11, 12, 0, 0, 0}, false, kHomun, "{2}", 0},
        {{3, 0, 0, 0, 0, int32_t(kMonster)}, false, kHomun, "{3,5000001}", 0},
        {{4, 11, 12, 0, 0, 0}, false, kHomun, "{4,0,0}", 3287},
        {{4, 11, 12, 0, 0, int32_t(kMonster)}, false, kHomun, "{4,11,12}", 0},
        {{7, 0, 0, 2, 8010, int32_t(kMonster)}, true, kHomun, "{7,2,8010,5000001}", 0},
        {{7, 0, 0, 2, 8010, int32_t(kStranger)}, false, kHomun, "{7,0,0,0}", 3286},
        {{8, 11, 12, 2, 8010, 0}, false, kHomun, "{8,0,0,0,0}", 3287},
        {{8, 11, 12, 2, 8210, 0}, false, kMerc, "{8,2,8210,11,12}", 0},
        {{4, 11, 12, 0, 0, 0}, true, kMerc, "{4,11,12}", 0},
        {{42, 11, 12, 0, 0, 0}, false, kMerc, "{42}", 0},
    };
    for (const Case& c : cases) {
        // Emptied for each case, since the check below expects exactly one line or none.
        chat.lines.clear();
        const int kind = c.id == kHomun ? 0 : 1;
        host.commands[{c.id, kind, c.reserved}] = c.record;
        const std::string call = std::string(c.reserved ? "GetResMsg(" : "GetMsg(") + std::to_string(c.id) + ")";
        // The homunculus state is used for both companions, so it is the id in the call that
        // selects the record.
        EXPECT_EQ(homun.Eval(call), c.table) << call << " " << c.record.command;
        const tal::AICommand after = host.commands[{c.id, kind, c.reserved}];
        EXPECT_EQ(after.command, 0);
        // Only the command number is cleared when it is taken; the other fields stay in the
        // record.
        EXPECT_EQ(after.x, c.record.x);
        if (c.message) {
            ASSERT_EQ(chat.lines.size(), 1u) << c.table;
            EXPECT_EQ(chat.lines[0].text, MsgStr(c.message));
        } else {
            EXPECT_TRUE(chat.lines.empty()) << c.table;
        }
    }
    // An id that is no companion returns nothing at all, unlike an own companion without a
    // command, which gets {0}. The same holds for a companion missing from the world, below.
    EXPECT_EQ(homun.Eval("GetMsg(" + std::to_string(kMonster) + ")"), "");
    host.actors.erase(kMerc);
    EXPECT_EQ(homun.Eval("GetResMsg(" + M + ")"), "");
}

TEST_F(AIFunctions, SkillRequests) {
    const std::string H = std::to_string(kHomun), M = std::to_string(kMerc), X = std::to_string(kMonster),
                      P = std::to_string(kPlayer);
    using ModeMsg = FakeCompanionAIHost::ModeMsg;
    host.skillRanges[8010] = 1;
    host.skillRanges[8210] = 1;
    // SkillObject returns 1 for a skill in this list and nothing for others, even where the
    // request itself is made.
    host.secondList.insert(8210);

    // The homunculus without a designated target is told so, and nothing is asked.
    host.homunTargets = false;
    EXPECT_EQ(homun.Eval("SkillGround(" + H + ", 3, 8010, 104, 105)"), "");
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0].text, MsgStr(3287));
    EXPECT_TRUE(host.modeMsgs.empty());
    EXPECT_TRUE(host.cellSkills.empty());
    host.homunTargets = true;
    homun.Eval("SkillGround(" + H + ", 3, 8010, 104, 105)");
    // The recorded order is skill, x, y, level, while the script passes level before skill. A
    // wrong order would show here, as all four values differ.
    EXPECT_EQ(host.cellSkills, (std::vector<FakeCompanionAIHost::CellSkill>{{8010, 104, 105, 3}}));
    // Message 26 is the one that resets the targeting state, so it is expected after a request and
    // also when the companion is busy.
    EXPECT_EQ(host.modeMsgs, (std::vector<ModeMsg>{{26, 0, 0, 0, 0}}));
    // A busy companion asks nothing but still resets the targeting state.
    host.actors[kMerc].state = 2;
    homun.Eval("SkillGround(" + M + ", 3, 8210, 104, 105)");
    // The count of 1 is the homunculus's earlier request; the busy mercenary added only a mode
    // message.
    EXPECT_EQ(host.cellSkills.size(), 1u);
    EXPECT_EQ(host.modeMsgs.size(), 2u);
    // Not a companion skill, not an own companion: nothing at all.
    homun.Eval("SkillGround(" + H + ", 3, 10, 104, 105)");
    homun.Eval("SkillGround(" + X + ", 3, 8010, 104, 105)");
    // Still 2, so neither call got as far as the reset.
    EXPECT_EQ(host.modeMsgs.size(), 2u);

    host.modeMsgs.clear();
    // Ends the busy state set above, which would keep the mercenary from asking in the calls that
    // follow.
    host.actors[kMerc].state = 0;
    EXPECT_EQ(merc.Eval("SkillObject(" + M + ", 2, 8210, " + P + ")"), "1");
    EXPECT_EQ(merc.Eval("SkillObject(" + M + ", 2, 8210, " + X + ")"), "1");
    EXPECT_EQ(homun.Eval("SkillObject(" + H + ", 2, 8010, " + X + ")"), "");  // not in the second list
    // Each SkillObject call leaves a pair: 69 with skill, target and level, then the reset 26. The
    // reset must come last, after the request has been made.
    EXPECT_EQ(host.modeMsgs, (std::vector<ModeMsg>{{69, 8210, int(kPlayer), 2, 0},
                                                   {26, 0, 0, 0, 0},
                                                   {69, 8210, int(kMonster), 2, 0},
                                                   {26, 0, 0, 0, 0},
                                                   {69, 8010, int(kMonster), 2, 0},
                                                   {26, 0, 0, 0, 0}}));
    host.modeMsgs.clear();
    host.marked.clear();
    host.actors[kStranger].optionWord = 1u << 6;
    const std::string refused[] = {
        "SkillObject(" + H + ", 2, 8010, " + X + ")",   // not designated
        "SkillObject(" + M + ", 2, 8210, " + std::to_string(kStranger) + ")",  // hidden
        "SkillObject(" + M + ", 2, 8299, " + X + ")",   // not a listed skill
        "SkillObject(" + X + ", 2, 8210, " + X + ")",   // not an own companion
    };
    // None of these may reach the reset either, so the list of mode messages has to stay empty.
    for (const std::string& call : refused) EXPECT_EQ(merc.Eval(call), "") << call;
    EXPECT_TRUE(host.modeMsgs.empty());
    // A target out of sight is asked for nothing, but the targeting state resets.
    EXPECT_EQ(merc.Eval("SkillObject(" + M + ", 2, 8210, 7777)"), "1");
    EXPECT_EQ(host.modeMsgs, (std::vector<ModeMsg>{{26, 0, 0, 0, 0}}));
}

TEST_F(AIFunctions, ActorsTickTraceValueAndTrace) {
    host.actors.clear();
    // The player is listed even when the world holds no other actor.
    EXPECT_EQ(homun.Eval("GetActors()"), "{" + std::to_string(kPlayer) + "}");
    host.Add(9, 1, 1);
    host.Add(8, 1, 1);
    // Added as 9, then 8, but returned in ascending order of id.
    EXPECT_EQ(homun.Eval("GetActors()"), "{8,9," + std::to_string(kPlayer) + "}");
    clock.Set(0xFFFFFFFEu);
    // The tick is handed over as a signed 32-bit number: 0xFFFFFFFE is 2 below the wrap at 2^32,
    // so scripts see -2.
    EXPECT_EQ(homun.Eval("GetTick()"), "-2");
    // The text is both returned to the script and shown as a chat line.
    EXPECT_EQ(homun.Eval("TraceValue('hello')"), "hello");
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0].colour, 0xFFFFu);
    EXPECT_EQ(homun.Eval("Trace('x')"), "");
    EXPECT_EQ(homun.Eval("Trace({})").rfind("error: ", 0), 0u);
}

TEST_F(AIFunctions, TraceAIWritesNewTextsToItsOwnFile) {
    tal::test::TempDir dir(true);
    tal::test::NoticeCapture notices;
    // The trace remembers its state between calls, so it is reset here and again at the end,
    // keeping this test and others apart.
    tal::ai::ResetTraceAI();
    homun.Eval("TraceAI('off')");
    // With the host's flag still off, no file may even be created.
    EXPECT_FALSE(tal::platform::PathExists("TraceAI.txt"));
    host.traceAI = true;
    homun.Eval("TraceAI('one')");
    // Equal to the text just before it, so it is dropped. The third "one" follows another text and
    // is written again, which makes three lines from four calls.
    homun.Eval("TraceAI('one')");
    // The path inside the text is only content: it must end up as a line of TraceAI.txt and not
    // choose another file.
    homun.Eval("TraceAI('../../etc/two')");
    homun.Eval("TraceAI('one')");
    const std::string file = dir.Read("TraceAI.txt");
    std::vector<std::string> lines;
    // Collects only lines that end in CR LF; text left after the last one is caught by the size
    // check further down.
    for (size_t start = 0, end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(file.substr(start, end - start));
    ASSERT_EQ(lines.size(), 3u) << file;
    // "<year>년 <month>월 <day>일 <hour>시 <minute>분 <second>초 <text>" in code page 949.
    EXPECT_NE(lines[0].find("\xB3\xE2 "), std::string::npos);
    EXPECT_NE(lines[0].find("\xC3\xCA one"), std::string::npos);
    EXPECT_NE(lines[1].find("\xC3\xCA ../../etc/two"), std::string::npos);
    EXPECT_NE(lines[2].find("\xC3\xCA one"), std::string::npos);
    EXPECT_EQ(file.size(), file.rfind("\r\n") + 2);
    // The same three texts are also passed on as notices, without the date and without the dropped
    // repeat.
    EXPECT_EQ(notices.log, (std::vector<std::string>{"one", "../../etc/two", "one"}));
    EXPECT_TRUE(notices.boxes.empty());
    tal::ai::ResetTraceAI();
}

TEST_F(AIFunctions, TraceFileThatCannotBeWrittenIsReportedOnce) {
    tal::test::TempDir dir(true);
    // Creating a file below it turns TraceAI.txt into a folder, so opening that name for writing
    // must fail.
    dir.Write("TraceAI.txt/inside", "a folder where the file would be");
    tal::test::NoticeCapture notices;
    tal::ai::ResetTraceAI();
    host.traceAI = true;
    // The texts differ so that none is dropped as a repeat; all three attempts then meet the
    // failure, and only the first shows a box.
    for (const char* text : {"a", "b", "c"}) homun.Eval(std::string("TraceAI('") + text + "')");
    ASSERT_EQ(notices.boxes.size(), 1u);
    EXPECT_NE(notices.boxes[0].find("TraceAI.txt"), std::string::npos);
    tal::ai::ResetTraceAI();
}

TEST(CompanionPackets, CellPacking) {
    struct Case {
        int x, y;
        // Ten bits of x, ten of y, then four that are 0 here. For (300, 200): 300 / 4 = 75 is
        // 0x4B, no remainder is left and 200 / 16 = 12 gives 0x0C, and the remaining 8 becomes
        // 0x80. 1023 is the largest value ten bits can hold.
        uint8_t bytes[3];
    } cases[] = {
        {0, 0, {0, 0, 0}},
        {300, 200, {0x4B, 0x0C, 0x80}},
        {1023, 1023, {0xFF, 0xFF, 0xF0}},
        {1, 16, {0x00, 0x41, 0x00}},
    };
    for (const Case& c : cases) {
        uint8_t out[3];
        tal::ai::PackCell(c.x, c.y, 0, out);
        EXPECT_EQ(Bytes(out, out + 3), Bytes(c.bytes, c.bytes + 3)) << c.x << "," << c.y;
    }
    // An id with four different bytes shows that it is written low byte first.
    EXPECT_EQ(tal::ai::MakeMovePacket(0x01020304, 300, 200),
              (Bytes{0x32, 0x02, 0x04, 0x03, 0x02, 0x01, 0x4B, 0x0C, 0x80}));
    // The size table has to agree with what the builders produce: 9 for a move, 11 for an attack
    // and 6 for a return to the owner.
    EXPECT_EQ(CConnection::GetPacketSize(0x0232), 9);
    EXPECT_EQ(CConnection::GetPacketSize(0x0233), 11);
    EXPECT_EQ(CConnection::GetPacketSize(0x0234), 6);
}

}  // namespace
