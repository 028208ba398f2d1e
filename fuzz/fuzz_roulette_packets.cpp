// Feeds each input to the roulette handlers through the handler table: the
// state, the prize table, a spin, the prize taken and a balance. After each
// input a running spin is played to its end under a made-up clock: it must
// end within its laps, with the square on a slot of the board.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

struct RouletteFuzzId {
    uint16_t id;
    bool withLength;
};

constexpr RouletteFuzzId kRouletteFuzzIds[] = {
    {0x0A1A, false}, {0x0A1C, true}, {0x0A20, false}, {0x0A22, false}, {0x0A33, false}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        CRoulletteMgr::CreateInstance();
        UIWindowMgr::GetInstance().SetScreenSize(1024, 768);
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    CRoulletteMgr& roulette = CRoulletteMgr::GetInstance();
    const RouletteFuzzId& pick = kRouletteFuzzIds[data[0] % std::size(kRouletteFuzzIds)];
    fixture->Feed(pick.id, pick.withLength, data + 1, size - 1);
    if (roulette.prizes.size() > CRoulletteMgr::kMaxPrizes) std::abort();
    if (!roulette.spinning) return 0;
    if (!CRoulletteMgr::IsOnBoard(roulette.stage, roulette.resultIndex)) std::abort();
    // Seven laps of at most nine moves and a final approach: far fewer steps than this.
    for (int step = 0; step < 1000 && roulette.spinning; ++step)
        roulette.Advance(roulette.lastStepTime + roulette.stepInterval);
    if (roulette.spinning) std::abort();
    int dx = 0, dy = 0;
    CRoulletteMgr::BoardOffsets(dx, dy);
    const float left = roulette.SquareLeft() - static_cast<float>(dx - 18);
    if (left < static_cast<float>(CRoulletteMgr::CellX(0)) || left > static_cast<float>(CRoulletteMgr::CellX(8)))
        std::abort();
    return 0;
}
