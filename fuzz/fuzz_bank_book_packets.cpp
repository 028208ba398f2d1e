// Feeds each input to the bank's replies and the book packet with the bank
// window open, so that the balances they store reach the window's drawing and
// its deposit and withdrawal checks. The first byte picks the packet id, the
// rest is the packet after its id, handed over from a buffer of exactly its
// length so that a read past its end is caught.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIBank_NewWnd.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

constexpr uint16_t kBankBookFuzzIds[] = {0x09A6, 0x09A8, 0x09AA, 0x0294};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterBankBookWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    const uint16_t id = kBankBookFuzzIds[data[0] % std::size(kBankBookFuzzIds)];
    fixture->Feed(id, false, data + 1, size - 1);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Whatever the server said, the window's own arithmetic stays in bounds.
    if (auto* bank = dynamic_cast<UIBank_NewWnd*>(windows.MakeWindow(UIBank_NewWnd::kWindowId))) {
        for (int control : {UIBank_NewWnd::kDepositId, UIBank_NewWnd::kWithdrawId}) {
            bank->SendMsg(nullptr, 6, UIBank_NewWnd::kAllId);
            bank->SendMsg(nullptr, 6, control);
            bank->SendMsg(nullptr, 6, UIBank_NewWnd::kPlus10mId);
            bank->SendMsg(nullptr, 6, control);
        }
    }
    windows.DeleteRemovedWindows();
    return 0;
}
