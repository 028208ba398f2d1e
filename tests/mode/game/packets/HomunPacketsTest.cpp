// The homunculus and mercenary status packets: every value lands at its place
// in the game state, the open window is redrawn, the hunger warning comes
// once per level, and damaged packets are refused whole.
#include "ActorNoticeFixture.h"
#include "ShortPacketCheck.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIHomunInfoWnd.h"
#include "ui/windows/common/UIMerInfoWnd.h"

#include <string>
#include <vector>

namespace homun_packets_test {

using tal::test::ActorNoticeTest;
using tal::test::PacketBytes;
using H = HomunculusBlock;
using M = MercenaryBlock;

// Sends homunculus and mercenary status packets through the dispatch and checks the companion
// blocks in the game state, the redraw of open windows, the hunger warnings and the refusal of
// short packets. The two static builders give most fields a different number, so a value stored at
// the wrong place shows up in the comparison. A status packet has to come before its window is
// made, because the factory depends on the companion it describes. The game state and window
// classes are global: SetUp registers and initialises them, and TearDown removes the classes and
// starts the session again.
class HomunPacketsTest : public ActorNoticeTest {
protected:
    void SetUp() override {
        ActorNoticeTest::SetUp();
        RegisterCompanionWindows();
        GetGameState().InitSession();
    }
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(UIHomunInfoWnd::kWindowId, nullptr);
        UIWindowMgr::RegisterWindowClass(UIMerInfoWnd::kWindowId, nullptr);
        ActorNoticeTest::TearDown();
        GetGameState().InitSession();
    }
    // Builds the 77-byte status: a 2-byte id, 4-byte actor id and 24-byte name, then the numbers.
    // The hunger is a parameter because the warning test varies it. The seven statuses run from 30
    // to 36, so checking the first and last shows that the whole run is in place.
    static std::vector<uint8_t> Homun(int hunger, int classId = 6003) {
        PacketBytes p(0x09F7);
        p.U32(30002).Text("Wistle", 24).U8(1).U16(18).U16(static_cast<uint32_t>(hunger)).U16(260)
            .U16(static_cast<uint32_t>(classId));
        for (uint32_t s = 0; s < 7; ++s) p.U16(30 + s);
        return p.U16(500).U32(820).U32(1040).U16(64).U16(90).U32(5400).U32(9100).U16(1);
    }
    // Builds the 80-byte status. The class is written as 16 bits, so passing 0xFFFF arrives as -1,
    // the value for a mercenary that is gone.
    static std::vector<uint8_t> Mercenary(int classId) {
        PacketBytes p(0x029B);
        p.U32(30003).Text("Brenna Holt", 24).U16(static_cast<uint32_t>(classId)).U16(40);
        for (uint32_t s = 0; s < 7; ++s) p.U16(50 + s);
        return p.U16(620).U32(2400).U32(2800).U32(120).U32(150).U32(1700000000).U16(25).U32(3).U32(117);
    }
};

TEST_F(HomunPacketsTest, TheHomunculusStatusFillsItsBlock) {
    ASSERT_TRUE(Dispatch(Homun(42)));
    const HomunculusBlock& homun = GetGameState().m_companions.homun;
    EXPECT_EQ(homun.id, 30002);
    EXPECT_EQ(homun.NameText(), "Wistle");
    const auto& v = homun.values;
    // Collected into one vector so that a failure prints the whole block at once. The final 100,
    // the maximum hunger, is not among the packet's fields; the game state supplies it.
    EXPECT_EQ((std::vector<int32_t>{v[H::kNameFlag], v[H::kFirstStatus], v[H::kFirstStatus + 6], v[H::kAttackDelay],
                                    v[H::kClassId], v[H::kLevel], v[H::kHp], v[H::kMaxHp], v[H::kSp], v[H::kMaxSp],
                                    v[H::kIntimacy], v[H::kExp], v[H::kExpNext], v[H::kHunger], v[H::kMaxHunger]}),
              (std::vector<int32_t>{1, 30, 36, 500, 6003, 18, 820, 1040, 64, 90, 260, 5400, 9100, 42, 100}));
    // The attack range is kept outside the value block, in the companions' attack timing.
    EXPECT_EQ(GetGameState().m_companions.attackTiming[0].range, 1);
    // With a homunculus known the factory makes its window.
    EXPECT_NE(UIWindowMgr::GetInstance().MakeWindow(UIHomunInfoWnd::kWindowId), nullptr);
}

// The game mode's host as far as the redraw goes: the mode runs, the
// window manager says which windows are open.
class RedrawHost : public tal::GameStateHost {
public:
    bool IsGameModeRunning() override { return true; }
    bool IsWindowOpen(int id) override { return UIWindowMgr::GetInstance().GetWindow(id) != nullptr; }
    // Goes through the window manager so that the request ends in the window's own dirty mark,
    // which is what the test reads.
    void InvalidateWindow(int id) override {
        if (UIWindow* w = UIWindowMgr::GetInstance().GetWindow(id)) w->InvalidateTree();
    }
};

TEST_F(HomunPacketsTest, TheOpenWindowIsRedrawnAfterEachStatus) {
    // The host is a global pointer, so the earlier one is remembered here and put back at the end;
    // until then the global refers to a local object.
    tal::GameStateHost& previous = tal::GetGameStateHost();
    RedrawHost host;
    tal::SetGameStateHost(&host);
    // Both companions must be known before their windows are made, or the factory may return null.
    ASSERT_TRUE(Dispatch(Homun(42)));
    ASSERT_TRUE(Dispatch(Mercenary(6027)));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* homun = windows.MakeWindow(UIHomunInfoWnd::kWindowId);
    UIWindow* merc = windows.MakeWindow(UIMerInfoWnd::kWindowId);
    ASSERT_NE(homun, nullptr);
    ASSERT_NE(merc, nullptr);
    // Marks left from making the windows are cleared, so a non-zero value afterwards can come only
    // from the next status.
    homun->dirty = 0;
    merc->dirty = 0;
    ASSERT_TRUE(Dispatch(Homun(41)));
    EXPECT_NE(homun->dirty, 0);
    // The homunculus status leaves the mercenary's window alone, so the redraw is aimed at one
    // window and not at both.
    EXPECT_EQ(merc->dirty, 0);
    ASSERT_TRUE(Dispatch(Mercenary(6027)));
    EXPECT_NE(merc->dirty, 0);
    tal::SetGameStateHost(&previous);
}

TEST_F(HomunPacketsTest, AHungerWarningComesOncePerLevel) {
    const struct {
        int hunger;
        // The steps share one session, so each depends on the level last warned about. 10 warns,
        // while a second 10 and then 6 stay quiet as the same level; 5 and 1 each open a new one.
        // The return to 10 warns again because the level has changed, even though hunger went up.
        bool warned;
    } steps[] = {{11, false}, {10, true}, {10, false}, {6, false}, {5, true}, {1, true}, {1, false}, {10, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.hunger);
        // Reading the chat also empties it. The result is dropped here so that the check below
        // sees only lines from this step.
        Chat();
        ASSERT_TRUE(Dispatch(Homun(step.hunger)));
        EXPECT_EQ(!Chat().empty(), step.warned);
    }
}

TEST_F(HomunPacketsTest, TheMercenaryStatusFillsItsBlock) {
    ASSERT_TRUE(Dispatch(Mercenary(6027)));
    const MercenaryBlock& merc = GetGameState().m_companions.merc;
    EXPECT_EQ(merc.id, 30003);
    EXPECT_EQ(merc.NameText(), "Brenna Holt");
    const auto& v = merc.values;
    // The expected values follow the block's keys, not the packet: the contract end is sent before
    // the loyalty but compared last.
    EXPECT_EQ((std::vector<int32_t>{v[M::kFirstStatus], v[M::kAttackDelay], v[M::kHp], v[M::kMaxHp], v[M::kClassId],
                                    v[M::kLevel], v[M::kSp], v[M::kMaxSp], v[M::kLoyalty], v[M::kSummonCount],
                                    v[M::kKillCount], v[M::kContractEnd]}),
              (std::vector<int32_t>{50, 620, 2400, 2800, 6027, 40, 120, 150, 25, 3, 117, 1700000000}));
    // A class of -1 is a mercenary no longer there: no window.
    ASSERT_TRUE(Dispatch(Mercenary(0xFFFF)));
    EXPECT_EQ(UIWindowMgr::GetInstance().MakeWindow(UIMerInfoWnd::kWindowId), nullptr);
}

TEST_F(HomunPacketsTest, DamagedPacketsAreRefusedWhole) {
    // The records are exactly as long as the length table says.
    ASSERT_EQ(Homun(42).size(), 77u);
    ASSERT_EQ(Mercenary(6027).size(), 80u);
    // The minimum is the whole packet length, so losing even one byte is enough for the packet to
    // be refused.
    tal::test::ExpectShortPacketsDropped(mode, 0x09F7, 77, 13);
    tal::test::ExpectShortPacketsDropped(mode, 0x029B, 80, 17);
    // A name filling its whole field stays within the game state's buffer.
    std::vector<uint8_t> packet = Homun(42);
    // Bytes 6 to 29 are the name, after the packet id and actor id. Filling them leaves no
    // terminator, and all 24 characters must still come back, without the bytes that follow the
    // field.
    std::fill(packet.begin() + 6, packet.begin() + 30, 'n');
    ASSERT_TRUE(Dispatch(packet));
    EXPECT_EQ(GetGameState().m_companions.homun.NameText(), std::string(24, 'n'));
}

}  // namespace homun_packets_test
