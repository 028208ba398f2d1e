// The player's status values: stored, window 0's experience bars filled,
// window 11 refreshed, level rises announced with their sound, effect and
// notice (none during a replay), the raise request waiting for its answer.
#include "ActorNoticeFixture.h"
#include "ShortPacketCheck.h"
#include "actor/CPlayer.h"
#include "mode/game/GameModeHosts.h"
#include "network/CReplayMgr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIBasicInfoWnd.h"

namespace panel_packets_test {

using tal::test::ActorNoticeTest;
using tal::test::PacketBytes;

// Window 11 as the handlers see it: it keeps its messages.
class PanelStatusRecorder : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t, intptr_t, intptr_t, intptr_t) override {
        msgs.push_back(msg);
        return 0;
    }
    std::vector<int> msgs;
};

class PanelStatusPacketsTest : public ActorNoticeTest {
protected:
    void SetUp() override {
        ActorNoticeTest::SetUp();
        RegisterPanelWindows();
        // The manager makes the window, and status merely points at the latest one, so it is
        // usable only while that window exists.
        UIWindowMgr::RegisterWindowClass(11, [this] {
            status = new PanelStatusRecorder;
            return status;
        });
        IdentityState& id = GetGameState().m_identity;
        // Both levels start above zero, because a rise from 0 counts as the session's first value
        // and is not announced.
        id.statusParams[11] = 10;
        id.statusParams[55] = 5;
    }
    void TearDown() override {
        g_replayPlaying = 0;
        GetGameState().m_identity = IdentityState{};
        for (int id : {0, 11, 21, 49, 143}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        ActorNoticeTest::TearDown();
        GetGameState().m_identity = IdentityState{};
    }
    // Id, parameter and value take 2 + 2 + 4 = 8 bytes, the minimum that
    // ShortStatusPacketsAreDropped checks.
    static std::vector<uint8_t> Value(int param, int32_t value) {
        return PacketBytes(0x00B0).U16(static_cast<uint32_t>(param)).U32(static_cast<uint32_t>(value));
    }
    static std::vector<uint8_t> LongValue(int param, uint32_t value) {
        return PacketBytes(0x00B1).U16(static_cast<uint32_t>(param)).U32(value);
    }
    PanelStatusRecorder* status = nullptr;
};

TEST_F(PanelStatusPacketsTest, ALevelRiseShowsItsNoticeAndEffect) {
    struct Case {
        const char* name;
        int param, value;
        bool replay;
        int notice, effect;
    } cases[] = {
        {"base level", 11, 11, false, 21, 371},
        {"same base level", 11, 10, false, 0, 0},
        {"base level in a replay", 11, 11, true, 0, 371},
        {"job level", 55, 6, false, 49, 158},
        {"job level past 50", 55, 51, false, 49, 337},
        {"job level in a replay", 55, 6, true, 0, 158},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh: a notice left open by the previous case would still be found,
        // and its stored level would turn the next 11 into no change instead of a rise from 10.
        UIWindowMgr::ResetInstance();
        world->ClearObjects();
        AddPlayer(0);
        effects.made.clear();
        GetGameState().m_identity.statusParams[11] = 10;
        GetGameState().m_identity.statusParams[55] = 5;
        g_replayPlaying = c.replay ? 1 : 0;
        ASSERT_TRUE(Dispatch(Value(c.param, c.value)));
        EXPECT_EQ(GetGameState().m_identity.statusParams[static_cast<size_t>(c.param)], c.value);
        // Looks for both notices, so opening the wrong one fails too; a case with notice 0 expects
        // neither.
        for (int notice : {21, 49})
            EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(notice) != nullptr, notice == c.notice) << notice;
        if (c.effect) EXPECT_EQ(effects.MadeCount(c.effect), 1);
        else EXPECT_TRUE(effects.made.empty());
    }
}

TEST_F(PanelStatusPacketsTest, TheFirstLevelOfASessionIsNoRise) {
    AddPlayer(0);
    // From 0 to 30 is a large step up, yet neither the notice nor the effect may appear.
    GetGameState().m_identity.statusParams[11] = 0;
    ASSERT_TRUE(Dispatch(Value(11, 30)));
    EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(21), nullptr);
    EXPECT_TRUE(effects.made.empty());
}

TEST(PanelLevelUpEffects, ByDisplayJobAndLevel) {
    // The display jobs sit on the edges of the ranges: 4049 still gives 582, 4050 and 4052 give
    // 338, and 4053 falls back to 371. For job levels the change comes between 50 and 51.
    struct Case {
        bool job;
        int displayJob, level, effect;
    } cases[] = {{false, 0, 2, 371},    {false, 4046, 2, 582}, {false, 4049, 2, 582}, {false, 4226, 2, 582},
                 {false, 4240, 2, 582}, {false, 4050, 2, 338}, {false, 4052, 2, 338}, {false, 4053, 2, 371},
                 {true, 0, 50, 158},    {true, 0, 51, 337}};
    for (const Case& c : cases)
        EXPECT_EQ(CGameMode::LevelUpEffectId(c.job, c.displayJob, c.level), c.effect) << c.displayJob << " " << c.level;
}

TEST_F(PanelStatusPacketsTest, ExperienceFillsTheBarsAndPointsRefreshTheStatusWindow) {
    auto* basic = dynamic_cast<UIBasicInfoWnd*>(UIWindowMgr::GetInstance().MakeWindow(0));
    ASSERT_NE(basic, nullptr);
    ASSERT_NE(UIWindowMgr::GetInstance().MakeWindow(11), nullptr);
    ASSERT_TRUE(Dispatch(LongValue(1, 700)));
    // Above the signed 32-bit range: the bar must show 4294967280, not -16.
    ASSERT_TRUE(Dispatch(LongValue(22, 0xFFFFFFF0u)));
    // The 64-bit value is sent low word first, so 0x12345678 followed by 1 makes 0x112345678.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0ACB).U16(2).U32(0x12345678).U32(1)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x0ACB).U16(23).U32(0).U32(2)));
    EXPECT_EQ(basic->BaseExpBar()->Current(), 700);
    EXPECT_EQ(basic->BaseExpBar()->Maximum(), int64_t{0xFFFFFFF0});
    EXPECT_EQ(basic->JobExpBar()->Current(), int64_t{0x112345678});
    EXPECT_EQ(basic->JobExpBar()->Maximum(), int64_t{0x200000000});
    ASSERT_NE(status, nullptr);
    // Drops what the window received while opening and during the experience packets, so that
    // exactly one refresh, message 35, is expected for parameter 9.
    status->msgs.clear();
    ASSERT_TRUE(Dispatch(Value(9, 12)));
    EXPECT_EQ(status->msgs, std::vector<int>{35});
    ASSERT_TRUE(Dispatch(Value(500, 1))) << "a parameter past the table is skipped";
    ASSERT_TRUE(Dispatch(LongValue(20, 4321)));
    EXPECT_EQ(GetGameState().m_identity.money, 4321);
}

TEST_F(PanelStatusPacketsTest, TheGameStatesLayoutHookReachesTheRealWindow) {
    GetGameState().m_clientTables.external.baseLevel = 30;
    auto* basic = dynamic_cast<UIBasicInfoWnd*>(UIWindowMgr::GetInstance().MakeWindow(0));
    ASSERT_NE(basic, nullptr);
    basic->SetLayout(UIBasicInfoWnd::kFullHeight);
    ASSERT_EQ(basic->BaseExpBar()->y, 89);
    // The level is written directly, without a packet, so the bar moves only when the host hook
    // lays the window out again. Level 30 equals the external baseLevel set above.
    GetGameState().m_identity.statusParams[11] = 30;
    tal::GameModeStateHost host;
    host.ReapplyBasicInfoLayout();
    EXPECT_EQ(std::pair(basic->BaseExpBar()->x, basic->BaseExpBar()->y), std::pair(-200, 78))
        << "at the job's highest level the bar leaves the window";
    // This class's TearDown resets the identity but not the client tables, so the test restores
    // them itself.
    GetGameState().m_clientTables.external = ExternalSettings{};
}

TEST_F(PanelStatusPacketsTest, ShortStatusPacketsAreDropped) {
    tal::test::ExpectShortPacketsDropped(mode, 0x00B0, 8, 3);
    tal::test::ExpectShortPacketsDropped(mode, 0x00B1, 8, 5);
}

TEST_F(PanelStatusPacketsTest, ARaiseWaitsForItsAnswerOrTheNextMap) {
    const std::vector<uint8_t> request{0xBB, 0x00, 0x0E, 0x00, 0x01};
    size_t seen = 0;
    // Sent() returns everything sent so far; this keeps the earlier size and returns just the
    // bytes added since the last call.
    auto fresh = [&] {
        const std::vector<uint8_t> all = queued.Sent();
        std::vector<uint8_t> out(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        seen = all.size();
        return out;
    };
    mode.SendMsg(30, 14, 1, 0, 0);
    EXPECT_EQ(fresh(), request);
    // A different parameter, 15, is held back as well: one mark covers all raises, not one per
    // parameter.
    mode.SendMsg(30, 15, 1, 0, 0);
    EXPECT_TRUE(fresh().empty()) << "the second press waits for the first answer";
    // The answer names parameter 14, a success byte of 1 and the new value 31, which lands in
    // statusBase[1].
    ASSERT_TRUE(Dispatch(PacketBytes(0x00BC).U16(14).U8(1).U8(31)));
    EXPECT_EQ(GetGameState().m_identity.statusBase[1], 31);
    mode.SendMsg(30, 14, 1, 0, 0);
    EXPECT_EQ(fresh(), request) << "the answer cleared the mark";
    mode.SendMsg(30, 14, 1, 0, 0);
    EXPECT_TRUE(fresh().empty());
    // The raise sent just before never got an answer, so without this reset at map entry the mark
    // would block every later request.
    mode.EnterWorldPanels();
    mode.SendMsg(30, 14, 1, 0, 0);
    EXPECT_EQ(fresh(), request) << "a map entry cleared the mark";
}

}  // namespace panel_packets_test
