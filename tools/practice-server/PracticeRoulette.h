#pragma once
// The practice character's roulette: three balances to pay for spins, the
// board of the sample prizes (row r deals prize r), a row that climbs with
// every further spin after a win, and the prize put in the bag when taken.
// Results come from a fixed sequence so that sessions repeat.
#include "PracticeItems.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::practice {

constexpr uint16_t kRouletteOpen = 0x0A19;
constexpr uint16_t kRouletteState = 0x0A1A;
constexpr uint16_t kRoulettePrizeRequest = 0x0A1B;
constexpr uint16_t kRoulettePrizeTable = 0x0A1C;
constexpr uint16_t kRouletteClose = 0x0A1D;
constexpr uint16_t kRouletteSpin = 0x0A1F;
constexpr uint16_t kRouletteSpun = 0x0A20;
constexpr uint16_t kRouletteTake = 0x0A21;
constexpr uint16_t kRouletteTaken = 0x0A22;
constexpr uint16_t kRouletteClosed = 0x0A1E;
constexpr uint16_t kRouletteBalance = 0x0A33;

class PracticeRoulette {
public:
    static constexpr int kRows = 7;
    static constexpr int kNoResult = 255;
    // Spin results: 0 spun, 1 too few coins, 4 the top row needs its prize taken.
    static constexpr uint8_t kSpun = 0, kNoCoins = 1, kTopRow = 4;
    // Take results: 0 given, 2 nothing to take.
    static constexpr uint8_t kGiven = 0, kNothing = 2;

    // 0x0A1A.
    std::vector<uint8_t> State() const;
    // 0x0A1C: the 42 slots.
    static std::vector<uint8_t> PrizeTable();
    // 0x0A20. A first spin pays with the best balance that affords one (one
    // of balance 3 plays row 0, ten of balance 2 row 2, ten of balance 1
    // row 4); a spin after a win climbs one row for free.
    std::vector<uint8_t> Spin();
    // 0x0A22. A won prize goes into the bag (given set) and the row starts over.
    std::vector<uint8_t> Take(PracticeItems& bag, bool& given);
    // 0x0A1E: the close confirmed; the client starts its roulette over.
    static std::vector<uint8_t> Closed();
    // 0x0A33: balance n (0 to 2) as it now stands.
    std::vector<uint8_t> Balance(int n) const;

    // The prize on a slot of the board.
    static uint32_t PrizeAt(int row, int column);
    static int CountAt(int row, int column);

    std::array<int32_t, 3> balances{30, 10, 1};
    int stage = 0;
    int result = kNoResult;  // column of the last win within its row
    uint32_t draws = 0;      // spins so far: picks the next result
};

}  // namespace tal::practice
