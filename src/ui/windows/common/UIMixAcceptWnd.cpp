// The combination question (window 163), made on request by the shop windows.
#include "ui/windows/common/UIMixAcceptWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kMixQuestionMsg = 1584;
constexpr int kMixRequest = 266;
constexpr int kMixShopWindows[] = {160, 161};

}  // namespace

void UIMixAcceptWnd::Open(intptr_t a, intptr_t b, intptr_t c) {
    (void)a, (void)b, (void)c;
    ShowText(MsgStr(kMixQuestionMsg));
}

void UIMixAcceptWnd::Answer(bool ok) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (ok) {
        for (int shop : kMixShopWindows) windows.DeleteWindow(shop);
        tal::ui::GameModeMsg(kMixRequest);
    }
    CloseBox();
    if (ok) GetGameState().ClearShopLists();
}

// It writes the trade request's record but is not restored from it.
void UIMixAcceptWnd::Restore(std::span<const uint8_t>) {}
