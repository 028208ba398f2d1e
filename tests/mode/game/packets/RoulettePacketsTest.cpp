// The roulette's sequences (state, prize table, spin, prize taken), the
// prize request it sends, the refining window, and the chance confirmation.
#include "ItemPacketFixture.h"
#include "ShortPacketCheck.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/framework/UIModalGate.h"

#include <gtest/gtest.h>

namespace {

using tal::test::Bytes;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;
using tal::test::WindowNote;

class RouletteRecordingMode : public CGameMode {
public:
    using CGameMode::CGameMode;
    using CGameMode::SendMsg;
    // Notes the message before passing it on, so messages the base class sends in turn are listed
    // after the one that caused them. The mode still behaves as usual.
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        told.push_back(msg);
        return CGameMode::SendMsg(msg, a, b, c, d);
    }
    std::vector<int> told;
};

class RoulettePacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        // The roulette manager is a singleton that outlives a test, so it is reset here and again
        // in TearDown.
        Roulette() = CRoulletteMgr{};
        // The item family first: the probes stand in for some of its windows.
        RegisterItemFamilyWindows();
        Probe<269>();
        Probe<8>();
        UIWindowMgr::GetInstance().SetScreenSize(800, 600);  // offsets 80, 60
    }
    void TearDown() override {
        Roulette() = CRoulletteMgr{};
        // Set by the chance value test, in game state that the other tests share.
        GetGameState().m_identity.inventoryExpansion = 0;
        ItemPacketTest::TearDown();
    }
    static CRoulletteMgr& Roulette() { return CRoulletteMgr::GetInstance(); }
    UIWindowMgr& Windows() { return UIWindowMgr::GetInstance(); }

    // Fixed-size packet without a length field: 2 + 1 + 4 + 1 + 1 + 4 + 3 * 4 = 25 bytes. Coins
    // are always 700 here, and stage and index are single bytes, unlike in the spin packet.
    static Bytes State(uint8_t result, uint8_t stage, uint8_t index) {
        PacketBuilder p(0x0A1A, false);
        p.w.U8(result);
        p.w.U32(700);
        p.w.U8(stage);
        p.w.U8(index);
        p.w.U32(9001);
        p.w.U32(1);
        p.w.U32(2);
        p.w.U32(3);
        return p.Done();
    }
    // The table as the server sends it: the records after 8 header bytes.
    static Bytes Prizes(int count) {
        PacketBuilder p(0x0A1C);
        p.w.U32(0);
        // Records run row by row, seven to a row, at 12 bytes each. For i = 41 that gives row 5,
        // column 6, item 542 and count 42.
        for (int i = 0; i < count; ++i) {
            p.w.U16(static_cast<uint16_t>(i / 7));
            p.w.U16(static_cast<uint16_t>(i % 7));
            p.w.U32(static_cast<uint32_t>(501 + i));
            p.w.U16(static_cast<uint16_t>(i + 1));
            p.w.U16(0xFFFF);
        }
        return p.Done();
    }
    // Takes 2 + 1 + 2 + 2 + 4 + 3 * 4 = 23 bytes. Stage and index are 16 bits wide here, so a spin
    // can carry values that a state packet can't.
    static Bytes Spin(uint8_t result, uint16_t stage, uint16_t index) {
        PacketBuilder p(0x0A20, false);
        p.w.U8(result);
        p.w.U16(stage);
        p.w.U16(index);
        p.w.U32(9002);
        p.w.U32(4);
        p.w.U32(5);
        p.w.U32(6);
        return p.Done();
    }

    // Gives the recording mode a connection of its own, which keeps its traffic out of what
    // `queued` reports.
    tal::test::QueuedConnection recordingQueue;
};

TEST_F(RoulettePacketsTest, AFirstStateAsksForThePrizesAndTheTableOpensTheWindow) {
    ASSERT_EQ(State(0, 2, 3).size(), 25u);
    ASSERT_TRUE(Handle(State(0, 2, 3)));
    // With no prizes known yet, the state is stored and a bare two-byte request goes out. The
    // window waits until the table arrives.
    EXPECT_EQ(queued.Sent(), (Bytes{0x1B, 0x0A}));
    EXPECT_EQ(Windows().GetWindow(269), nullptr);
    EXPECT_EQ(Roulette().coins, 700u);
    EXPECT_EQ(Roulette().stage, 2);
    EXPECT_EQ(Roulette().selectedPrize, 9001u);
    EXPECT_EQ(Roulette().displayValues, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_TRUE(Roulette().resultShown);
    EXPECT_EQ(Roulette().resultIndex, 3);
    // (2 + 3) * 36 + 173, 341 - 2 * 40, with the screen offsets (80, 60);
    // at 800 x 600 the square sits 6 lower.
    EXPECT_EQ(Roulette().SquareLeft(), 353 + 80 - 18);
    // The two positions come to 415 and 326.
    EXPECT_EQ(Roulette().SquareTop(), 261 + 3 + 60 + 3 - 1);

    // 8 header bytes plus 42 records of 12 bytes.
    ASSERT_EQ(Prizes(42).size(), 512u);
    ASSERT_TRUE(Handle(Prizes(42)));
    ASSERT_EQ(Roulette().prizes.size(), 42u);
    EXPECT_EQ(Roulette().prizes[41].row, 5);
    EXPECT_EQ(Roulette().prizes[41].column, 6);
    EXPECT_EQ(Roulette().prizes[41].itemId, 542u);
    EXPECT_EQ(Roulette().prizes[41].count, 42);
    EXPECT_NE(Windows().GetWindow(269), nullptr);

    // With the table known, the next state only opens the window.
    Windows().DeleteWindow(269);
    ASSERT_TRUE(Handle(State(0, 0, 255)));
    // Still the two bytes of the first request, so the second state asked for nothing.
    EXPECT_EQ(queued.Sent().size(), 2u);
    EXPECT_NE(Windows().GetWindow(269), nullptr);
}

TEST_F(RoulettePacketsTest, ClosingTheWindowByItsIdPutsTheRowBackAndKeepsTheTable) {
    RegisterProgressWindows();
    ASSERT_TRUE(Handle(State(0, 2, 3)));
    ASSERT_TRUE(Handle(Prizes(42)));
    ASSERT_NE(Windows().GetWindow(269), nullptr);
    EXPECT_TRUE(Windows().DeleteWindow(269));
    // The close step is taken off after the delete, because the checks below look at what the
    // closing did: the row is back at stage 0 and the square at 0, while the 42 prizes stay.
    UIWindowMgr::RegisterCloseStep(269, nullptr);
    EXPECT_EQ(Roulette().prizes.size(), 42u);
    EXPECT_EQ(Roulette().stage, 0);
    EXPECT_EQ(Roulette().SquareLeft(), 0.0f);
    // The table is asked for once: the next opening shows the board at once.
    const size_t sent = queued.Sent().size();
    ASSERT_TRUE(Handle(State(0, 0, 255)));
    EXPECT_EQ(queued.Sent().size(), sent);
    EXPECT_NE(Windows().GetWindow(269), nullptr);
}

TEST_F(RoulettePacketsTest, NoResultStoresItHiddenAndMovesNoHighlight) {
    // Index 255 means there is no result yet. It is stored as it is, but the square keeps its
    // reset position.
    ASSERT_TRUE(Handle(State(0, 1, 255)));
    EXPECT_FALSE(Roulette().resultShown);
    EXPECT_EQ(Roulette().resultIndex, 255);
    EXPECT_EQ(Roulette().SquareLeft(), 0.0f);

    // The packet below carries 700 coins. A different value beforehand shows that a refused state
    // prints its line without storing anything.
    Roulette().coins = 5;
    ASSERT_TRUE(Handle(State(1, 1, 0)));
    EXPECT_EQ(LastChat(), "M2632");
    EXPECT_EQ(Roulette().coins, 5u);
}

TEST_F(RoulettePacketsTest, ThePrizeTableReadsOnlyTheRecordsItHolds) {
    // Pairs of records sent and records kept. The board holds 42 prizes, so 50 records leave 42,
    // and an empty table is handled without error.
    const std::pair<int, size_t> cases[] = {{0, 0}, {3, 3}, {42, 42}, {50, 42}};
    for (const auto& [sent, kept] : cases) {
        Roulette() = CRoulletteMgr{};
        ASSERT_TRUE(Handle(Prizes(sent)));
        EXPECT_EQ(Roulette().prizes.size(), kept) << sent;
    }
    // A record cut short is not read.
    Bytes cut = Prizes(2);
    // Two records make 32 bytes; 27 remain, which is the 8-byte header, one whole record of 12 and
    // 7 bytes of the next.
    cut.resize(cut.size() - 5);
    // The length field has to match the shortened packet, so that the incomplete record is what
    // gets tested. The low byte is enough below 256.
    cut[2] = static_cast<uint8_t>(cut.size());
    Roulette() = CRoulletteMgr{};
    ASSERT_TRUE(Handle(cut));
    EXPECT_EQ(Roulette().prizes.size(), 1u);
}

TEST_F(RoulettePacketsTest, ASpinStartsAtItsStageAndRefusalsReadyTheWindow) {
    struct Case {
        uint8_t result;
        int extra;
    };
    // Results 0 and 3 both start a spin; 3 also sets stayOnRow, which `extra` stands for.
    for (const Case c : {Case{0, 0}, Case{3, 1}}) {
        Roulette() = CRoulletteMgr{};
        ASSERT_TRUE(Handle(Spin(c.result, 2, 4)));
        EXPECT_TRUE(Roulette().spinning);
        // Every lap starts on column 8 of the row: x 461.
        EXPECT_EQ(Roulette().SquareLeft(), 461 + 80 - 18);
        EXPECT_EQ(Roulette().SquareTop(), 261 + 3 + 60 + 3 - 1);
        // The result is known from the start of the spin but stays hidden while the spin runs.
        EXPECT_EQ(Roulette().resultIndex, 4);
        EXPECT_FALSE(Roulette().resultShown);
        EXPECT_EQ(Roulette().stayOnRow, c.extra == 1);
        EXPECT_EQ(Roulette().displayValues, (std::array<int32_t, 3>{4, 5, 6}));
    }
    // The table opens the board; a spin still running shows no result yet.
    ASSERT_TRUE(Handle(Prizes(42)));
    EXPECT_FALSE(Roulette().resultShown);

    const std::pair<uint8_t, const char*> refusals[] = {{1, "M2634"}, {2, "M2635"}, {4, "M2693"}, {5, "M2700"}};
    for (const auto& [result, text] : refusals) {
        // Cleared before each refusal, so a true value afterwards was set by that packet and not
        // left from the previous one.
        Roulette().spinReady = false;
        ASSERT_TRUE(Handle(Spin(result, 0, 0)));
        EXPECT_EQ(LastChat(), text);
        EXPECT_TRUE(Roulette().spinReady);
    }
    // Readying the spin depends on the open window: once it is gone, the same refusal leaves
    // spinReady false.
    Windows().DeleteWindow(269);
    Roulette().spinReady = false;
    ASSERT_TRUE(Handle(Spin(1, 0, 0)));
    EXPECT_FALSE(Roulette().spinReady);
}

TEST_F(RoulettePacketsTest, StagesAndResultsOffTheBoardAreIgnored) {
    ASSERT_TRUE(Handle(Prizes(42)));
    // Stage 2 with index 3 is the known good state that every refused packet below must leave
    // untouched.
    ASSERT_TRUE(Handle(State(0, 2, 3)));
    const struct {
        int stage, index;
    } hostile[] = {{7, 0}, {6, 3}, {0, 9}, {3, 6}, {0xFF, 0}, {0xFFFF, 0xFFFF}};
    for (const auto& h : hostile) {
        SCOPED_TRACE(testing::Message() << "stage " << h.stage << ", index " << h.index);
        ASSERT_TRUE(Handle(Spin(0, static_cast<uint16_t>(h.stage), static_cast<uint16_t>(h.index))));
        EXPECT_FALSE(Roulette().spinning);
        EXPECT_EQ(Roulette().stage, 2);
        EXPECT_EQ(Roulette().resultIndex, 3);
        if (h.stage > 0xFF || h.index > 0xFE) continue;  // the state's fields are bytes; 255 is "no result"
        ASSERT_TRUE(Handle(State(0, static_cast<uint8_t>(h.stage), static_cast<uint8_t>(h.index))));
        EXPECT_EQ(Roulette().stage, 2);
        EXPECT_EQ(Roulette().resultIndex, 3);
        EXPECT_TRUE(Roulette().resultShown);
    }
    // The edges of the board are taken.
    ASSERT_TRUE(Handle(Spin(0, 6, 2)));
    EXPECT_TRUE(Roulette().spinning);
    EXPECT_EQ(Roulette().stage, 6);
    ASSERT_TRUE(Handle(State(0, 0, 8)));
    EXPECT_EQ(Roulette().stage, 0);
    EXPECT_EQ(Roulette().resultIndex, 8);
    ASSERT_TRUE(Handle(State(0, 6, 255)));
    EXPECT_EQ(Roulette().stage, 6);
    EXPECT_FALSE(Roulette().resultShown);
}

TEST_F(RoulettePacketsTest, TakingThePrizeResetsAndValuesRefresh) {
    // The spin leaves stage 3, a running spin and the display values 4, 5, 6, so the reset has
    // something to undo and the later refresh something to replace.
    ASSERT_TRUE(Handle(Spin(0, 3, 1)));
    ASSERT_TRUE(Handle(Prizes(42)));
    PacketBuilder taken(0x0A22, false);
    taken.w.U8(0);
    taken.w.U32(9003);
    ASSERT_TRUE(Handle(taken.Done()));
    EXPECT_EQ(Roulette().prizes.size(), 42u);
    // Taking the prize resets stage and spin but keeps the prize table, so it needn't be requested
    // again.
    EXPECT_EQ(Roulette().stage, 0);
    EXPECT_FALSE(Roulette().spinning);
    EXPECT_EQ(Roulette().selectedPrize, 9003u);
    EXPECT_EQ(ProbeNotes()[269], (std::vector<WindowNote>{{60, 0, 0}}));

    // 0 and 2 pick the first and third display value. 3 is past the end and changes none of them.
    for (uint8_t which : {0, 2, 3}) {
        PacketBuilder v(0x0A33, false);
        v.w.U8(which);
        v.w.U32(77u + which);
        ASSERT_TRUE(Handle(v.Done()));
    }
    // The middle 5 comes from the spin packet; 77 + 0 and 77 + 2 replace its neighbours.
    EXPECT_EQ(Roulette().displayValues, (std::array<int32_t, 3>{77, 5, 79}));
    // One note from the prize taken and one for each refresh, including the one with the index
    // past the end.
    EXPECT_EQ(ProbeNotes()[269].size(), 4u);
}

TEST_F(RoulettePacketsTest, TheChanceValueIsBoundedAndTheOutcomesPrinted) {
    Windows().MakeWindow(8);
    // Pairs of value sent and value kept, run in this order. 101 and -3 are out of range, so each
    // keeps what the case before it stored: 40, then 100.
    const std::pair<int16_t, int16_t> cases[] = {{40, 40}, {101, 40}, {100, 100}, {-3, 100}};
    for (const auto& [sent, kept] : cases) {
        PacketBuilder p(0x0B18, false);
        p.w.I16(sent);
        ASSERT_TRUE(Handle(p.Done()));
        EXPECT_EQ(GetGameState().m_identity.inventoryExpansion, kept) << sent << ": the inventory's expansion";
    }
    // The two accepted values notify window 8; the two refused ones don't.
    EXPECT_EQ(ProbeNotes()[8].size(), 2u);

    const std::pair<uint8_t, const char*> outcomes[] = {{0, "M3566"}, {1, "M3562"}, {4, "M3565"}};
    for (const auto& [result, text] : outcomes) {
        PacketBuilder p(0x0B17, false);
        p.w.U8(result);
        ASSERT_TRUE(Handle(p.Done()));
        EXPECT_EQ(LastChat(), text);
        // Outcome 0 is printed in its own colour, and the other outcomes share another.
        EXPECT_EQ(tal::test::ChatNotes().back().colour, result == 0 ? 0xFFFF00u : 0x0000FFu);
    }
}

TEST_F(RoulettePacketsTest, AConfirmationWithoutAnAnswerTellsTheModeNo) {
    RouletteRecordingMode recording{recordingQueue.connection};
    PacketBuilder p(0x0B15, false);
    p.w.U8(0);
    p.w.U32(501);
    const Bytes packet = p.Done();
    // Handle would use the fixture's mode, so the handler is looked up in the packet table and
    // called directly with the recording mode.
    const tal::packets::PacketRoute* route = tal::packets::GameModePacketTable().Find(0x0B15);
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(route->handler(recording, packet.data(), static_cast<int>(packet.size()), 0));
    EXPECT_TRUE(recording.told.empty()) << "the question opens after the packet, not inside it";
    // No mode runs the question's frames: it answers no.
    UIModalGate::Get().OpenQueued(UIWindowMgr::GetInstance());
    EXPECT_EQ(recording.told, (std::vector<int>{312}));

    // A result other than 0 prints a chat line.
    PacketBuilder failed(0x0B15, false);
    failed.w.U8(3);
    failed.w.U32(501);
    ASSERT_TRUE(Handle(failed.Done()));
    EXPECT_EQ(LastChat(), "M3564");
}

TEST_F(RoulettePacketsTest, ShortPacketsAreDroppedAndLongOnesReadInside) {
    // The minimums are the sizes the builders above produce, such as 25 for the state and 23 for
    // the spin. For the prize table it is the 8-byte header, as a table without records is valid.
    const std::pair<uint16_t, int> cases[] = {{0x0A1A, 25}, {0x0A1C, 8}, {0x0A20, 23}, {0x0A22, 7}, {0x0A33, 7},
                                              {0x0B15, 7},  {0x0B17, 3}, {0x0B18, 4}};
    for (const auto& [id, minimum] : cases) tal::test::ExpectShortPacketsDropped(mode, id, minimum, 5);
}

}  // namespace
