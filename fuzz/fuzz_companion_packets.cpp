// Feeds each input to the pet, homunculus, mercenary and monster information
// handlers with the companion windows open, so that what they store reaches
// their texts and gauges (the homunculus's and mercenary's values are drawn
// as they come), and every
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

constexpr uint16_t kCompanionFuzzIds[] = {0x01A2, 0x01A4, 0x08DA, 0x018C, 0x09F7, 0x029B};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterCompanionWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    state.m_pet.classId = 1302;
    windows.MakeWindow(88);
    // A status record may have removed a companion (class -1): it comes back for each input.
    if (state.m_companions.homun.values[HomunculusBlock::kClassId] == -1)
        state.m_companions.homun.values[HomunculusBlock::kClassId] = 6003;
    if (state.m_companions.merc.values[MercenaryBlock::kClassId] == -1)
        state.m_companions.merc.values[MercenaryBlock::kClassId] = 6027;
    windows.MakeWindow(113);
    windows.MakeWindow(125);
    const uint16_t id = kCompanionFuzzIds[data[0] % std::size(kCompanionFuzzIds)];
    fixture->Feed(id, false, data + 1, size - 1);
    std::vector<UIWindow*> shown;
    for (UIWindow* w : windows.Windows())
        if (dynamic_cast<UIMonsterInfoWnd*>(w)) shown.push_back(w);
    for (UIWindow* w : shown) {
        w->OnDraw();
        w->SendMsg(nullptr, 6, UIMonsterInfoWnd::kOkId);
    }
    for (int id : {88, 113, 125})
        if (UIWindow* companion = windows.GetWindow(id)) companion->OnDraw();
    windows.DeleteRemovedWindows();
    return 0;
}
