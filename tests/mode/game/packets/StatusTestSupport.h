/*
 * Runs status packets through a real CGameMode and collects what comes out. Dispatch hands the
 * bytes to the mode; the effects are then read from the actors' recorded calls, the chat lines,
 * the log lines and the active status list. Much of this state is process-wide, so SetUp clears or
 * saves it and TearDown puts it back; a test that skipped either would leak into the next one.
 * Expected times are built on kNow, where the manual clock starts.
 */
#pragma once
// A game mode on a small map of its own for the status notices: the player,
// a party member and a stranger in sight, message texts that name their
// number ("M463", "M1275 %s : "), a chat window that keeps every line with
// its colour and kind, and the millisecond clock in the test's hand.
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "foundation/Log.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/GamePackets.h"
#include "resource/C3dAttr.h"
#include "script/MsgStr.h"
#include "support/ManualClock.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "gamestate/CCooltimerMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tal::test {

// What message 110 and the other actor messages carried.
struct ActorCall {
    int64_t msg, p1, p2, p3, p4;
    bool operator==(const ActorCall&) const = default;
};

template <class Base>
class Recording : public Base {
public:
    // Notes the call before passing it to the real actor, so the behaviour under test is
    // unchanged, and a message sent from inside Base::SendMsg is listed after the one that caused
    // it. The sender is not kept.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override {
        calls.push_back({msg, p1, p2, p3, p4});
        return Base::SendMsg(sender, msg, p1, p2, p3, p4);
    }
    // Filters by message number and keeps the order of arrival, so other messages an actor
    // receives do not disturb a comparison.
    std::vector<ActorCall> Calls(int64_t msg) const {
        std::vector<ActorCall> out;
        for (const ActorCall& c : calls)
            if (c.msg == msg) out.push_back(c);
        return out;
    }
    std::vector<ActorCall> calls;
};

struct ChatLineSeen {
    std::string text;
    uint32_t colour;
    intptr_t kind;
    bool operator==(const ChatLineSeen&) const = default;
};

class ChatRecorder : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        // Message 37 carries the text as a pointer in a, the colour in b and the kind in c. The
        // text is copied into a string at once, because the pointer need not stay valid after the
        // call.
        if (msg == 37) Lines().push_back({reinterpret_cast<const char*>(a), static_cast<uint32_t>(b), c});
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    // Shared by all instances, since the window is made by a registered factory and the tests hold
    // no pointer to it. It outlives each window, so it must be cleared between tests.
    static std::vector<ChatLineSeen>& Lines() {
        static std::vector<ChatLineSeen> lines;
        return lines;
    }
};

class StatusTest : public ::testing::Test {
protected:
    static constexpr uint32_t kPlayerId = 2200001;
    static constexpr uint32_t kMemberId = 2200002;
    static constexpr uint32_t kStrangerId = 2200003;
    static constexpr uint32_t kNow = 700000;

    void SetUp() override {
        // The file has to be written before the table is loaded from it.
        dir.Write("data/msgStringTable.txt", MessageTableText(Texts()));
        LoadMsgStringTable(1);
        UIWindowMgr::ResetInstance();
        // Windows of class 1 are now built as ChatRecorder, which is how the chat lines get
        // captured.
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatRecorder; });
        ChatRecorder::Lines().clear();
        GetActiveStatuses().clear();
        CCooltimerMgr::GetInstance().Clear();
        // Both copies are taken before the player's id and the party member are written into the
        // global state, so TearDown restores what was there before the test. The cooldowns are
        // only cleared, not saved.
        saved = game.m_identity;
        savedParty = game.m_partyLists;
        game.m_identity.accountId = kPlayerId;
        game.m_cooldowns.clear();
        PartyMemberInfo member;
        member.valid = 1;
        member.accountId = kMemberId;
        member.name = "Anna";
        game.m_partyLists.party.push_back(member);

        grid.SetSize(40, 40);
        world.attr = &grid;
        mode.world = &world;
        player = new Recording<CPlayer>;
        player->SetGid(kPlayerId);
        // The player is added as an object and as world.player but not through AddActor, unlike
        // the two others below.
        world.AddObject(player);
        world.player = player;
        // Pairs each id with the address of the fixture pointer to fill, so the same code builds
        // both actors.
        for (auto [gid, slot] : {std::pair{kMemberId, &memberActor}, std::pair{kStrangerId, &strangerActor}}) {
            auto* actor = new Recording<CGameActor>;
            actor->SetGid(gid);
            world.AddObject(actor);
            world.AddActor(actor);
            *slot = actor;
        }
        // Done last, so the tests count only lines logged after the setup.
        LogLines().clear();
        tal::SetLogSink([](const std::string& line) { LogLines().push_back(line); });
    }
    void TearDown() override {
        tal::SetLogSink(nullptr);
        world.ClearObjects();
        world.player = nullptr;
        // The world is declared after the mode and so destroyed before it; clearing the pointer
        // keeps the mode from holding a destroyed world.
        mode.world = nullptr;
        game.m_identity = saved;
        game.m_partyLists = savedParty;
        game.m_cooldowns.clear();
        GetActiveStatuses().clear();
        CCooltimerMgr::GetInstance().Clear();
        UIWindowMgr::ResetInstance();
        std::remove("data/msgStringTable.txt");
        LoadMsgStringTable(0);
    }

    // Texts with conversions keep them: a table file's text must ask for
    // what the code hands it.
    static const std::map<int, std::string>& Texts() {
        static const std::map<int, std::string> texts = {
            {469, "Y"},  // a one-character text
            {1275, "M1275 %s : "},
            {1924, "M1924 %d at %.2f"},
            {2031, "M2031 %d min %d"},
            {2462, "M2462 %d min %d"},
            {2471, "M2471 %d min %d"},
            {2472, "M2472 %d h %d min %d"},
        };
        return texts;
    }
    // Static, so the sink's lambda can reach it without capturing the fixture.
    static std::vector<std::string>& LogLines() {
        static std::vector<std::string> lines;
        return lines;
    }

    // True does not prove that the packet had an effect: short packets that are dropped return
    // true too.
    bool Dispatch(const std::vector<uint8_t>& packet) {
        return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size()));
    }
    static std::vector<uint8_t> Change(uint32_t gid, int16_t status, uint8_t state, uint32_t total, uint32_t remaining,
                                       int32_t v1 = 0, int32_t v2 = 0) {
        tal::net::StatusChange c;
        c.gid = gid;
        c.status = status;
        c.state = state;
        c.total = total;
        c.remaining = remaining;
        // The third value is always 0 here; a test that needs it has to fill a StatusChange
        // itself.
        c.values = {v1, v2, 0};
        return tal::net::BuildStatusChange(c);
    }
    // The records as (status, end time, value, total, remaining).
    static std::vector<std::tuple<int, int, int, int, int>> Records() {
        std::vector<std::tuple<int, int, int, int, int>> out;
        for (const ActiveStatus& s : GetActiveStatuses()) out.emplace_back(s.id, s.endTime, s.value, s.total, s.remaining);
        return out;
    }

    TempDir dir{true};
    ManualMillisecondClock clock{kNow};
    CGameState& game = GetGameState();
    IdentityState saved;
    PartyLists savedParty;
    // Must stay above mode, whose initializer uses its connection.
    QueuedConnection queued;
    CGameMode mode{queued.connection};
    C3dAttr grid;
    CWorld world;
    // Valid from SetUp until TearDown clears the world's objects.
    Recording<CPlayer>* player = nullptr;
    Recording<CGameActor>* memberActor = nullptr;
    Recording<CGameActor>* strangerActor = nullptr;
};

}  // namespace tal::test
