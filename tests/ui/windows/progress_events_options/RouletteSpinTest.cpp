// The roulette's spin under a hand-driven clock: the moves of each lap come
// at 35, 46, 61, 81, 108, 144 and 192 ms and the final approach at 257 ms,
// and the square stops on the result's column of its row; and the board's
// prize, result and reset rules. During a replay the moves follow the
// replay's play time.
#include "app/CreateInstances.h"
#include "network/CReplayMgr.h"
#include "support/ManualClock.h"
#include "support/ReplayRecording.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"
#include "ui/windows/progress_events_options/roulette/RouletteWindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace roulette_spin_test {

// Starts each test with a cleared roulette, a fixed screen size and a clock that moves only by
// hand, so the tests can state the time and place of each move exactly.
class RouletteSpinTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        UIWindowMgr::GetInstance().SetScreenSize(1024, 768);  // offsets 192, 144
        Roulette() = CRoulletteMgr{};
    }
    void TearDown() override {
        Roulette() = CRoulletteMgr{};
        UIWindowMgr::ResetInstance();
    }
    static CRoulletteMgr& Roulette() { return CRoulletteMgr::GetInstance(); }
    // Gives the square's expected left edge for a column: the cell's centre, shifted by the
    // 1024-wide screen's offset of 192, less half of the square's width of 36. It holds only for
    // that screen width.
    static float ColumnLeft(int column) { return static_cast<float>(CRoulletteMgr::CellX(column) + 192 - 18); }
    // Sets the row first, since both the result and the start refer to it, then starts the square
    // at column 8. The offsets passed are those of the 1024 x 768 screen.
    static void Spin(int stage, int index) {
        Roulette().stage = stage;
        Roulette().SetResult(index, false, false);
        Roulette().StartSpin(CRoulletteMgr::CellX(8), CRoulletteMgr::RowY(stage), 192, 144);
    }

    tal::test::ManualMillisecondClock clock{5000};
};

TEST_F(RouletteSpinTest, EachLapStepsSlowerAndTheSquareStopsOnTheResult) {
    const uint32_t intervals[] = {35, 46, 61, 81, 108, 144, 192, 257};
    struct Case {
        int stage, index;
    };
    // Stage 0 laps over 8 moves, stage 6 over 2; a result on column 8 ends
    // the final approach without a move.
    for (const Case c : {Case{0, 0}, Case{0, 5}, Case{0, 8}, Case{6, 0}, Case{6, 2}, Case{3, 4}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", index " << c.index);
        // Each case starts from the same time, after the time the case before it used up.
        clock.Set(5000);
        Spin(c.stage, c.index);
        ASSERT_TRUE(Roulette().spinning);
        EXPECT_EQ(Roulette().SquareLeft(), ColumnLeft(8));

        std::vector<uint32_t> expected;
        // A lap on row s makes 8 - s moves. The approach makes 8 - s - index more, so stage 0 with
        // index 5 gives 7 * 8 = 56 lap moves and 3 slow ones.
        const int lapMoves = 8 - c.stage;
        for (int lap = 0; lap < 7; ++lap) expected.insert(expected.end(), static_cast<size_t>(lapMoves), intervals[lap]);
        expected.insert(expected.end(), static_cast<size_t>(lapMoves - c.index), intervals[7]);

        std::vector<uint32_t> gaps;
        uint32_t lastMove = clock.Now();
        float lastLeft = Roulette().SquareLeft();
        // Time goes on 1 ms per render, so a move is seen in the very millisecond it falls due.
        // The longest case, stage 0 with index 0, takes 8 * 667 + 8 * 257 = 7392 ms; the limit
        // only ends a spin that would not stop.
        for (int ms = 0; ms < 20000 && Roulette().spinning; ++ms) {
            clock.Advance(1);
            const int stepsBefore = Roulette().steps;
            Roulette().RenderStep();
            // The render that stops the spin is not a move, so it is left out of the gaps; only a
            // step count grown by one while still spinning is recorded.
            if (Roulette().spinning && Roulette().steps == stepsBefore + 1) {
                gaps.push_back(clock.Now() - lastMove);
                lastMove = clock.Now();
                lastLeft = Roulette().SquareLeft();
            }
        }
        EXPECT_EQ(gaps, expected);
        ASSERT_FALSE(Roulette().spinning);
        EXPECT_TRUE(Roulette().resultShown);
        // The moving square ended the approach on the result, where the stop puts it too.
        if (c.index < lapMoves) EXPECT_EQ(lastLeft, ColumnLeft(c.stage + c.index));
        // The index counts from the row's first slot, which stands in column stage, so stage 3
        // with index 4 stops in column 7.
        EXPECT_EQ(Roulette().SquareLeft(), ColumnLeft(c.stage + c.index));
        EXPECT_EQ(Roulette().SquareTop(), static_cast<float>(CRoulletteMgr::RowY(c.stage) + 144 - 1));
    }
}

TEST_F(RouletteSpinTest, DuringAReplayTheMovesFollowThePlayTime) {
    tal::test::TempDir dir{true};
    CReplayMgr& replay = CReplayMgr::GetInstance();
    ASSERT_TRUE(tal::test::StartRecording(replay, "spin.trf", nullptr));
    // The recording has to last longer than the spin, so that playing it does not run out before
    // the square stops; ten minutes are far more than enough.
    clock.Advance(600000);
    tal::test::StopRecording(replay);
    // The replay manager is shared by all tests. Restoring it in a destructor also works when an
    // assertion returns early from the test.
    struct Restore {
        CReplayMgr& replay;
        ~Restore() {
            replay.SetState(CReplayMgr::kIdle);
            replay.CloseFile();
            replay.SetSpeed(1.0f);
            replay.ResetCounters();
        }
    } restore{replay};
    ASSERT_TRUE(tal::test::StartPlaying(replay, "spin.trf", 4.0f));

    Spin(6, 1);
    ASSERT_TRUE(Roulette().spinning);
    const uint32_t intervals[] = {35, 46, 61, 81, 108, 144, 192, 257};
    std::vector<uint32_t> expected;
    // Four play ms to a frame: a move comes on the first frame at or past its interval.
    for (int lap = 0; lap < 7; ++lap) expected.insert(expected.end(), 2, (intervals[lap] + 3) / 4 * 4);
    expected.push_back((intervals[7] + 3) / 4 * 4);

    std::vector<uint32_t> gaps;
    uint32_t lastMove = static_cast<uint32_t>(replay.GetPlaybackClock());
    const uint32_t wallStart = clock.Now();
    bool paused = false;
    for (int frame = 0; frame < 20000 && Roulette().spinning; ++frame) {
        // Five gaps are two full laps and the first move of the third, so the pause falls in the
        // middle of a lap.
        if (gaps.size() == 5 && !paused) {
            // A stopped replay holds the spin, however long the system timer runs.
            paused = true;
            replay.SetState(CReplayMgr::kLoaded);
            const int steps = Roulette().steps, laps = Roulette().laps;
            for (int ms = 0; ms < 5000; ++ms) {
                clock.Advance(1);
                replay.AdvanceClock();
                Roulette().RenderStep();
            }
            // The system clock has run for 5000 ms, enough for many moves, but play time stood
            // still. After playing goes on, the gaps must still fit the expected ones, so the
            // pause adds nothing to them.
            EXPECT_EQ(Roulette().steps, steps);
            EXPECT_EQ(Roulette().laps, laps);
            replay.SetState(CReplayMgr::kPlaying);
        }
        clock.Advance(1);
        replay.AdvanceClock();
        const int stepsBefore = Roulette().steps;
        Roulette().RenderStep();
        if (Roulette().spinning && Roulette().steps == stepsBefore + 1) {
            const auto now = static_cast<uint32_t>(replay.GetPlaybackClock());
            gaps.push_back(now - lastMove);
            lastMove = now;
        }
    }
    EXPECT_TRUE(paused);
    EXPECT_EQ(gaps, expected);
    EXPECT_FALSE(Roulette().spinning);
    EXPECT_EQ(Roulette().SquareLeft(), ColumnLeft(7));
    uint32_t played = 0;
    for (uint32_t gap : expected) played += gap;
    // The expected gaps add up to 1612 play ms, about 403 system ms at speed 4. The limit is 1612
    // / 3 = 537, which leaves room for the stop but not for moves timed by the system clock.
    EXPECT_LT(clock.Now() - wallStart - 5000, played / 3) << "four times as fast as the system timer";
}

TEST_F(RouletteSpinTest, TheSquareNeverLeavesItsRowDuringALap) {
    Spin(2, 1);
    // Row 2 fills columns 2 to 8, since the rows are shorter on the left and all end in column 8.
    // These edges bound the square during the laps and in the approach.
    const float first = ColumnLeft(2), last = ColumnLeft(8);
    for (int ms = 0; ms < 20000 && Roulette().spinning; ++ms) {
        clock.Advance(1);
        Roulette().RenderStep();
        ASSERT_GE(Roulette().SquareLeft(), first);
        ASSERT_LE(Roulette().SquareLeft(), last);
        // Every vertex of the square is moved together: it stays 36 wide.
        ASSERT_EQ(Roulette().highlight[1].x - Roulette().highlight[0].x, 36.0f);
    }
    EXPECT_FALSE(Roulette().spinning);
}

TEST_F(RouletteSpinTest, TheSquareSitsLowerOnlyOnAnEightHundredScreen) {
    // Row 0 stands at 341, and the board adds half of what the screen height has over 480: 144 for
    // 768 and 60 for 600. Only exactly 800 x 600 adds 3 twice; 601 rounds down to 60 and adds
    // neither.
    const std::pair<std::pair<int, int>, float> cases[] = {
        {{800, 600}, 341 + 3 + 60 + 3 - 1}, {{1024, 768}, 341 + 144 - 1}, {{800, 601}, 341 + 60 - 1}};
    for (const auto& [size, top] : cases) {
        UIWindowMgr::GetInstance().SetScreenSize(size.first, size.second);
        int dx = 0, dy = 0;
        CRoulletteMgr::BoardOffsets(dx, dy);
        Roulette().SetHighlight(CRoulletteMgr::CellX(0), CRoulletteMgr::RowY(0), dx, dy);
        EXPECT_EQ(Roulette().SquareTop(), top) << size.first << " x " << size.second;
        EXPECT_EQ(Roulette().highlight[0].diffuse, CRoulletteMgr::kSquareColour);
        // Vertex 0 lies on the square's lower edge and vertex 5 on its upper one, so the
        // difference is the height with a minus sign.
        EXPECT_EQ(Roulette().highlight[5].y - Roulette().highlight[0].y, -36.0f);
    }
}

TEST_F(RouletteSpinTest, PrizesFillTheSelectedAndResultItemsAndResetKeepsThem) {
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column <= 8 - row; ++column)
            ASSERT_TRUE(Roulette().AddPrize(row, column, static_cast<uint32_t>(900 + row * 10 + column), column + 1));
    // The loops have filled the 42 slots, each with its own item id, so one more prize is refused
    // even for a row and column that exist.
    EXPECT_FALSE(Roulette().AddPrize(0, 0, 1, 1)) << "the board has 42 slots";

    // The id 953 is row 5, column 3, which was given a count of 3 + 1 = 4.
    Roulette().SelectPrize(953);
    EXPECT_EQ(Roulette().selectedItem.GetItemId(), 953);
    EXPECT_EQ(Roulette().selectedItem.count, 4);
    EXPECT_EQ(Roulette().selectedItem.identified, 1);
    Roulette().SelectPrize(12345);  // no prize has it: the item stays
    EXPECT_EQ(Roulette().selectedPrize, 12345u);
    EXPECT_EQ(Roulette().selectedItem.GetItemId(), 953);
    // The largest id clears the selected item but leaves the remembered prize number as it was,
    // 12345.
    Roulette().SelectPrize(UINT32_MAX);
    EXPECT_EQ(Roulette().selectedItem.count, 0);
    EXPECT_EQ(Roulette().selectedPrize, 12345u);

    Roulette().stage = 4;
    // The result is looked up in the stage's row, so index 2 on stage 4 finds 900 + 40 + 2 = 942.
    // With the stage still 0 it would find 902.
    Roulette().SetResult(2, true, true);
    EXPECT_EQ(Roulette().resultItem.GetItemId(), 942);
    EXPECT_TRUE(Roulette().stayOnRow);

    Spin(4, 2);
    Roulette().displayValues = {1, 2, 3};
    // Reset ends the spin and sets the stage and the square back to zero, but the prizes, the
    // result and the shown balances stay.
    Roulette().Reset();
    EXPECT_FALSE(Roulette().spinning);
    EXPECT_EQ(Roulette().stage, 0);
    EXPECT_EQ(Roulette().SquareLeft(), 0.0f);
    EXPECT_EQ(Roulette().prizes.size(), 42u);
    EXPECT_EQ(Roulette().resultIndex, 2);
    EXPECT_EQ(Roulette().resultItem.GetItemId(), 942);
    EXPECT_EQ(Roulette().displayValues, (std::array<int32_t, 3>{1, 2, 3}));
}

TEST_F(RouletteSpinTest, OffBoardSlotsAreToldApartAndNeverSpun) {
    const struct {
        int stage, index;
        bool onBoard;
    } cases[] = {{0, 0, true},  {0, 8, true},  {6, 2, true},   {6, 3, false}, {7, 0, false},
                 {-1, 0, false}, {3, 6, false}, {0, -1, false}, {0, 255, false}};
    for (const auto& c : cases) {
        // A slot is on the board when the stage is 0 to 6 and the index 0 to 8 - stage: stage 3
        // ends at index 5, so 6 is off.
        EXPECT_EQ(CRoulletteMgr::IsOnBoard(c.stage, c.index), c.onBoard) << c.stage << ", " << c.index;
        Roulette() = CRoulletteMgr{};
        Roulette().stage = c.stage;
        // The index is written directly, so that StartSpin itself has to refuse a slot off the
        // board, whatever was checked before.
        Roulette().resultIndex = c.index;
        Roulette().StartSpin(CRoulletteMgr::CellX(8), CRoulletteMgr::RowY(0), 192, 144);
        EXPECT_EQ(Roulette().spinning, c.onBoard) << c.stage << ", " << c.index;
    }
}

TEST_F(RouletteSpinTest, OnlyOneInstanceIsMadeAtStartUp) {
    RegisterRouletteWindows();
    const CreationStep* step = nullptr;
    for (const CreationStep& s : GetCreationSteps())
        if (s.key == "CRoulletteMgr") step = &s;
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(step->create && step->destroy);
    EXPECT_EQ(step->failText, "CRoulletteMgr::CreateInstance()");
    // The fixture has already used the roulette, so the step's destroy runs first and create
    // starts from no instance.
    step->destroy();
    EXPECT_TRUE(step->create());
    EXPECT_TRUE(CRoulletteMgr::GetInstance().valid);
    // A second one is refused: start-up stops with the step's text.
    EXPECT_FALSE(step->create());
    step->destroy();
    // Leaves an instance behind for whatever runs next, since the step has just destroyed it. The
    // step list is reset last, because step points into it.
    EXPECT_TRUE(CRoulletteMgr::CreateInstance());
    ResetCreationSteps();
}

}  // namespace roulette_spin_test
