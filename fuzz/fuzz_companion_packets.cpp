// Feeds each input to the pet and monster information handlers with the pet
// window open, so that what they store reaches its texts and gauge, and every
// monster window made is drawn once and closed. The first byte picks the
// packet id, the rest is the packet after its id, handed over from a buffer
// of exactly its length so that a read past its end is caught.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMonsterInfoWnd.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr uint16_t kCompanionFuzzIds[] = {0x01A2, 0x01A4, 0x08DA, 0x018C};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterCompanionWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    GetGameState().m_pet.classId = 1302;
    windows.MakeWindow(88);
    const uint16_t id = kCompanionFuzzIds[data[0] % std::size(kCompanionFuzzIds)];
    fixture->Feed(id, false, data + 1, size - 1);
    std::vector<UIWindow*> shown;
    for (UIWindow* w : windows.Windows())
        if (dynamic_cast<UIMonsterInfoWnd*>(w)) shown.push_back(w);
    for (UIWindow* w : shown) {
        w->OnDraw();
        w->SendMsg(nullptr, 6, UIMonsterInfoWnd::kOkId);
    }
    if (UIWindow* pet = windows.GetWindow(88)) pet->OnDraw();
    windows.DeleteRemovedWindows();
    return 0;
}
