// Feeds each input to the party booking handlers: the first byte picks the
// search answer (0x0805, after the id and a length field that says the
// input's own length) or a new advertisement (0x0809, after the id), and
// whether the booking list is open to take the answer's records. The packet
// is handed over from a buffer of exactly its length, so a read past its end
// is caught; every row the board then holds must be whole.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "contents/partybooking/CPartyBookingList.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "support/FakeSockets.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingWindows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

uint64_t g_bookingRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterBookingWindows();
        CPartyBookingList& board = CPartyBookingList::GetInstance();
        board.regionNames = {"North", "South"};
        board.mapLists[2] = {"north_a", "north_b"};
        board.mapLists[3] = {"south_a"};
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    const bool answer = (data[0] & 1) == 0;
    const uint16_t id = answer ? 0x0805 : 0x0809;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (data[0] & 2) {
        if (!windows.GetWindow(169)) windows.MakeWindow(169);
    } else {
        windows.DeleteWindow(169);
    }
    fixture->Feed(id, answer, data + 1, size - 1);
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    for (const auto& [key, row] : board.shownRows)
        if (!row.isMoreRow && (row.placeText.empty() || row.levelText.empty())) __builtin_trap();
    windows.DeleteRemovedWindows();
    if (++g_bookingRuns % 64 == 0) board.ClearLists();
    return 0;
}
