#pragma once
// The roulette game's state as the server reports it: coins, the stage row,
// the selected prize, the last result with its highlight or spin, and the
// prize table. Least seam: the roulette window draws from it when it is
// built; until then its spin-ready flag is kept here. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CRoulletteMgr {
public:
    static constexpr size_t kMaxPrizes = 42;

    struct Prize {
        uint16_t row = 0;
        uint16_t column = 0;
        uint32_t itemId = 0;
        uint16_t count = 0;
    };
    // A cell of the board in window pixels, with the screen offsets of the
    // window's centring.
    struct Mark {
        bool active = false;
        int x = 0, y = 0, dx = 0, dy = 0;
    };

    static CRoulletteMgr& GetInstance();

    // Forgets the prizes, the result and the marks; coins, stage and the
    // display values stay until the server sends new ones.
    void Reset();
    // False once the table is full.
    bool AddPrize(const Prize& prize);
    void SelectPrize(uint32_t prize) { selectedPrize = prize; }
    void SetResult(int index, bool shown, int extra);
    void SetHighlight(int x, int y, int dx, int dy) { highlight = {true, x, y, dx, dy}; }
    void StartSpin(int x, int y, int dx, int dy) { spin = {true, x, y, dx, dy}; }

    uint32_t coins = 0;
    int stage = 0;
    uint32_t selectedPrize = 0;
    int resultIndex = 0;
    bool resultShown = false;
    int resultExtra = 0;
    std::array<uint32_t, 3> displayValues{};
    std::vector<Prize> prizes;
    Mark highlight;
    Mark spin;
    // The window's: a spin may be asked for again.
    bool spinReady = false;
};
