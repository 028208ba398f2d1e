/*
 * Plays a spinning animation that ends on a frame chosen from outside. OnDraw draws the current
 * frame and then steps it, while OnProcess asks for a redraw on every call and watches for the
 * stop frame, so drawing itself drives the animation. A click switches from action 0 to action 1
 * and passes the stored value to the game mode; a result message then sets the stop frame, and
 * after the hold the window deletes itself.
 */
#include "ui/windows/occasions/CUICollectionSystemWnd.h"

#include "3dlib/CDCBitmap.h"
#include "platform/Clock.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {
constexpr const char* kSlotMachineAct = "collection_slotmachine.act";
constexpr const char* kSlotMachineSpr = "collection_slotmachine.spr";
constexpr int kSlotMachineStartMsg = 282;
}  // namespace

CUICollectionSystemWnd::CUICollectionSystemWnd() {
    CResMgr& res = CResMgr::GetInstance();
    act = dynamic_cast<const CActRes*>(res.Get(kSlotMachineAct));
    sprite = dynamic_cast<const CSprRes*>(res.Get(kSlotMachineSpr));
}

int CUICollectionSystemWnd::FrameCount() const { return act ? std::max(1, act->GetMotionCount(actionIndex)) : 1; }

void CUICollectionSystemWnd::OnProcess() {
    Invalidate();
    // stopFrame starts at -1, a value frameIndex does not take, so the window neither stops nor
    // closes before a result has come.
    if (frameIndex != stopFrame) return;
    const uint32_t now = tal::platform::TimeGetTime();
    if (!stopped) {
        stopped = 1;
        stepTime = now;
    } else if (now - stepTime > kHoldMs) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    }
}

void CUICollectionSystemWnd::OnDraw() {
    ClearDC(kColourKey);
    if (act && sprite && canvas)
        canvas->DrawMotionTextured(0, 0, width, height, sprite, act->GetMotion(actionIndex, frameIndex), width / 2,
                                   height / 2, 1.0f, nullptr);
    if (stopped) return;
    const uint32_t now = tal::platform::TimeGetTime();
    if (now - stepTime <= static_cast<uint32_t>(stepMs)) return;
    if (++frameIndex >= FrameCount()) frameIndex = 0;
    stepTime = now;
}

void CUICollectionSystemWnd::OnLBtnDown(int, int) {
    // Later clicks are ignored; otherwise each would send the value again and restart the spin.
    if (actionIndex != 0) return;
    actionIndex = 1;
    frameIndex = 0;
    tal::ui::GameModeMsg(kSlotMachineStartMsg, sendValue);
}

int CUICollectionSystemWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    if (msg != kMsgResult) return 0;
    if (a == 0) {
        sendValue = static_cast<int32_t>(b);
        return 0;
    }
    // A result frame the action does not have would never come round: the
    // wheel stops on the last frame instead.
    stopFrame = static_cast<int32_t>(std::clamp<intptr_t>(b, 0, FrameCount() - 1));
    // Counting restarts at 0, so result frame 5 is reached after five slow steps and result frame
    // 0 stops at once.
    frameIndex = 0;
    stepMs = kResultStepMs;
    return 0;
}
