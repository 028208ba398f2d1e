// Feeds each input to the player's status handlers with the basic
// information and status windows open, so that the values they store reach
// the windows' layouts, bars and raise buttons. The first byte picks the
// packet id, the rest is the packet after its id, handed over from a buffer
// of exactly its length so that a read past its end is caught.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

constexpr uint16_t kStatusFuzzIds[] = {0x00B0, 0x00B1, 0x0ACB, 0x00BC, 0x00BD, 0x00BE, 0x0141};
uint64_t g_statusRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterPanelWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.MakeWindow(0);
    windows.MakeWindow(11);
    const uint16_t id = kStatusFuzzIds[data[0] % std::size(kStatusFuzzIds)];
    fixture->Feed(id, false, data + 1, size - 1);
    if (UIWindow* basic = windows.GetWindow(0)) basic->SendMsg(nullptr, 6, 187);
    windows.DeleteRemovedWindows();
    // Now and then a fresh character, so that levels can rise again.
    if (++g_statusRuns % 256 == 0) GetGameState().m_identity = IdentityState{};
    return 0;
}
