// Feeds each input to the older cash shop's goods-list reader (0x08CA)
// through the handler table: the input is the packet's body after its id and
// length, the length field saying the input's own length. The packet is
// handed over from a buffer of exactly its length, so a read past its end is
// caught. The lists are emptied now and then so that they cannot only grow.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"

#include <cstddef>
#include <cstdint>

namespace {

uint64_t g_cashListRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size > 0xFFFF - 4) return 0;
    fixture->Feed(0x08CA, true, data, size);
    if (++g_cashListRuns % 256 == 0)
        for (int tab = 0; tab <= 10; ++tab) GetGameState().ClearCashTab(tab);
    return 0;
}
