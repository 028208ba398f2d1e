#pragma once
// Everything the client knows of the roulette game: the prize staircase
// (seven rows, row r holding the 9 - r slots of columns r..8), the stage the
// player stands on, the three balances, the last result and the highlight
// square with its spin animation. The server's roulette packets write it,
// the roulette window reads it, and the window's draw step runs RenderStep.
// Main thread only.
#include "3dlib/renderer/RenderPrimitives.h"
#include "script/ItemInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CRoulletteMgr {
public:
    static constexpr int kStageCount = 7;
    static constexpr int kLastColumn = 8;
    static constexpr size_t kMaxPrizes = 42;
    static constexpr int kNoResult = 255;
    static constexpr int kCell = 36;
    static constexpr uint32_t kFirstInterval = 35;
    static constexpr int kLaps = 7;
    static constexpr int kWindowId = 269;
    static constexpr uint32_t kSquareColour = 0x44FFFFFF;
    static constexpr uint32_t kSquareFlags = 0x201;

    struct RoullettePrize {
        int16_t row = 0;
        int16_t column = 0;
        uint32_t itemId = 0;
        int32_t count = 0;
        ItemInfo item;
    };
    using Square = std::array<TLVertex, 6>;

    // False when an instance exists already.
    static bool CreateInstance();
    static void DestroyInstance();
    // The instance; made on first use when start-up did not make it (tools
    // and tests run without the start-up steps).
    static CRoulletteMgr& GetInstance();

    // A stage and a result column the board has: stage 0..6, column 0..8 - stage.
    static bool IsOnBoard(int stage, int index);
    // A packet naming a slot off the board is dropped; the first one is logged.
    static void NoteOffBoard(const char* packet, int stage, int index);
    // The screen offsets of the centred 640 x 480 board.
    static void BoardOffsets(int& dx, int& dy);
    // A board cell's x and y as the callers of SetHighlight pass them.
    static int CellX(int column) { return column * kCell + 173; }
    static int RowY(int stage) { return 341 - stage * 40; }

    // Zeroes the squares, the animation and the stage; the prize table, the
    // result, the balances and both item records stay.
    void Reset();
    // False once the board's 42 slots are taken (a table the client did not ask for).
    bool AddPrize(int row, int column, uint32_t itemId, int count);
    // -1 clears the selected item only; another id is kept and its first
    // prize's item copied (unchanged when none has it).
    void SelectPrize(uint32_t id);
    // The result item becomes the last prize at (stage, index).
    void SetResult(int index, bool shown, bool stay);
    // The 36 x 36 square on a cell (x, y) of the board offset by (dx, dy).
    void SetHighlight(int x, int y, int dx, int dy);
    // Starts the highlight's laps from (x, y), the row's right end.
    void StartSpin(int x, int y, int dx, int dy);
    // Each frame after the roulette window: queues the square, then moves it.
    void RenderStep();
    // The animation's step at a time; RenderStep passes the play clock's now
    // (the replay's play time while a replay plays).
    void Advance(uint32_t now);

    // The square's left and top edges as drawn.
    float SquareLeft() const { return highlight[0].x; }
    float SquareTop() const { return highlight[2].y; }

    bool valid = false;
    uint32_t coins = 0;  // the open reply's value; the server's meaning
    int32_t steps = 0;
    int32_t laps = 0;
    bool spinning = false;
    int32_t stage = 0;
    int32_t spare = 0;
    Square highlight{};
    Square lapStart{};
    Square lapEnd{};
    uint32_t lastStepTime = 0;
    uint32_t stepInterval = 0;
    int32_t resultIndex = 0;
    uint32_t selectedPrize = 0;
    std::array<int32_t, 3> displayValues{};  // the three balances
    bool resultShown = false;
    bool stayOnRow = false;
    std::vector<RoullettePrize> prizes;
    ItemInfo resultItem;
    ItemInfo selectedItem;
    // The roulette window's can-start flag, kept here so that the packet
    // handlers reach it without the window's class; set when the window is made.
    bool spinReady = true;

private:
    void Move(uint32_t now);
    void EndSpin();
};
