// The memorial dungeon's received packets: the state, rank, times and name
// they write, the window they open, refresh and close, and bounded names.
#include "ItemPacketFixture.h"
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace memorial_packets_test {

using tal::test::Bytes;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;
using tal::test::WindowNote;

// Builds the memorial dungeon packets, sends them through the fixture's dispatch and checks the
// shared dungeon state and window 137 after them. The values array holds state, rank, deadline and
// end time in that order, next to the name. That state belongs to the global game state and
// outlives a test, so the fixture empties it both before and after.
constexpr int kMemorialWnd = 137;

// The name takes 61 bytes whatever its length, so the packet has 2 + 61 + 2 = 65 bytes.
Bytes Waiting(const std::string& name, uint16_t rank) {
    PacketBuilder p(0x02CB, false);
    p.w.FixedString(name, 61);
    p.w.U16(rank);
    return p.Done();
}

Bytes Rank(uint16_t rank) {
    PacketBuilder p(0x02CC, false);
    p.w.U16(rank);
    return p.Done();
}

Bytes Info(const std::string& name, uint32_t deadline, uint32_t endTime) {
    PacketBuilder p(0x02CD, false);
    p.w.FixedString(name, 61);
    p.w.U32(deadline);
    p.w.U32(endTime);
    return p.Done();
}

Bytes State(uint32_t state, uint32_t time) {
    PacketBuilder p(0x02CE, false);
    p.w.U32(state);
    p.w.U32(time);
    return p.Done();
}

class MemorialPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        Probe<kMemorialWnd>();
        GetGameState().m_memorialDungeon = {};
    }
    void TearDown() override {
        GetGameState().m_memorialDungeon = {};
        ItemPacketTest::TearDown();
    }
    static MemorialDungeonState& M() { return GetGameState().m_memorialDungeon; }
    static UIWindow* Window() { return UIWindowMgr::GetInstance().GetWindow(kMemorialWnd); }
    static std::vector<WindowNote>& Notes() { return ProbeNotes()[kMemorialWnd]; }
};

TEST_F(MemorialPacketsTest, TheDungeonsLifeWritesTheStateAndDrivesTheWindow) {
    Dispatch(Waiting("Glass Moth Hollow", 2));
    EXPECT_EQ(M().name, "Glass Moth Hollow");
    EXPECT_EQ(M().values, (std::array<int32_t, 4>{0, 2, 0, 0}));
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(M().state, 1) << "the window is shown";

    // Drops what opening the window sent, so the comparison below sees the rank packet's message
    // alone.
    Notes().clear();
    Dispatch(Rank(1));
    EXPECT_EQ(M().values[1], 1);
    EXPECT_EQ(Notes(), (std::vector<WindowNote>{{60, 0, 0}}));

    Dispatch(Info("Glass Moth Hollow", 1772600760, 0));
    // A deadline without an end time gives state 1; the next packet, with an end time alone, gives
    // state 2.
    EXPECT_EQ(M().values[0], 1);
    EXPECT_EQ(M().values[2], 1772600760);
    Dispatch(Info("Glass Moth Hollow", 0, 1772604360));
    EXPECT_EQ(M().values[0], 2);
    EXPECT_EQ(M().values[3], 1772604360);

    Dispatch(State(3, 1772604400));
    EXPECT_EQ(M().values[0], 3);
    EXPECT_EQ(M().name, "Glass Moth Hollow");

    // State 3 above kept the name, while state 0 empties name and values and closes the window.
    Dispatch(State(0, 0));
    EXPECT_EQ(M().name, "");
    EXPECT_EQ(M().values, (std::array<int32_t, 4>{}));
    // Closing is deferred, so the removed window must be deleted here before the lookup can give
    // null.
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(MemorialPacketsTest, StateChangesCarryTheirTimes) {
    Dispatch(Waiting("Glass Moth Hollow", 4));
    // The rows run in order on one state: state 1 puts 500 in the deadline, state 2 puts 900 in
    // the end time, and state 3 leaves both times alone and drops its 950.
    const struct {
        uint32_t state, time;
        std::array<int32_t, 4> values;
    } cases[] = {
        {1, 500, {1, 4, 500, 0}}, {2, 900, {2, 4, 500, 900}}, {3, 950, {3, 4, 500, 900}},
        {7, 999, {3, 4, 500, 900}},  // a state the window cannot show changes nothing
    };
    for (const auto& c : cases) {
        Dispatch(State(c.state, c.time));
        EXPECT_EQ(M().values, c.values) << c.state;
    }
}

TEST_F(MemorialPacketsTest, AnEmptyNameOpensNoWindowAndLongNamesStayBounded) {
    Dispatch(Waiting("", 2));
    EXPECT_EQ(Window(), nullptr);
    // The deadline follows the name directly and its first byte, 100, is the letter d, so reading
    // one byte too far would give a 62nd letter.
    Dispatch(Info(std::string(61, 'w'), 100, 0));
    EXPECT_EQ(M().name, std::string(61, 'w')) << "a name filling its field without a zero";
    EXPECT_NE(Window(), nullptr);
}

TEST_F(MemorialPacketsTest, ShortPacketsAreDropped) {
    tal::test::ExpectShortPacketsDropped(mode, 0x02CB, 65, 3);
    tal::test::ExpectShortPacketsDropped(mode, 0x02CC, 4, 5);
    tal::test::ExpectShortPacketsDropped(mode, 0x02CD, 71, 7);
    tal::test::ExpectShortPacketsDropped(mode, 0x02CE, 10, 9);
}

}  // namespace memorial_packets_test
