/*
 * Draws the current frame of an animation centred in the window and steps it once per drawing, so
 * the repaint that OnProcess requests keeps the reels turning. SendMsg stores the target that the
 * click sends to the game mode, and later the frame to stop on. Once that frame stands, OnProcess
 * notes the time and deletes the window after the delay.
 */
#include "ui/windows/common/UIPetTamingDeceiveWnd.h"

#include "network/CReplayMgr.h"
#include "platform/Clock.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/NpcDialogCommon.h"

void UIPetTamingDeceiveWnd::Advance(int frameCount) {
    // The frame shown is counter / divisor, so at a divisor of 7 frame 5 first appears at counter
    // 35 and each frame lasts seven drawings. Holding the counter still is what freezes the
    // picture on stopFrame.
    const bool standing = ShownFrame() == stopFrame && divisorLimit >= divisor;
    if (!standing) ++counter;
    if (frameCount > 0 && ShownFrame() >= frameCount) {
        counter = 0;
        // Each turn of the reels after the stop is known is slower.
        if (stopFrame >= 0) ++divisor;
    }
}

void UIPetTamingDeceiveWnd::OnDraw() {
    ClearToColorKey();
    CResMgr& res = CResMgr::GetInstance();
    const auto* sprite = res.ExistsByName("SlotMachine.spr") ? dynamic_cast<const CSprRes*>(res.GetByName("SlotMachine.spr")) : nullptr;
    const auto* act = res.ExistsByName("SlotMachine.act") ? dynamic_cast<const CActRes*>(res.GetByName("SlotMachine.act")) : nullptr;
    int frameCount = 0;
    if (sprite && act) {
        frameCount = act->GetMotionCount(action);
        if (const CActMotion* motion = act->GetMotion(action, ShownFrame())) {
            for (int layer = 0; layer < static_cast<int>(motion->clips.size()); ++layer) {
                const CActClip* clip = motion->GetClip(layer);
                if (!clip || clip->spriteIndex < 0) continue;
                const CSprImage* image = sprite->GetImage(clip->spriteType, clip->spriteIndex);
                if (!image) continue;
                DrawTextureQuad(width / 2 + clip->x, height / 2 + clip->y, act, sprite, image, *clip, 1.0f, 0.0f,
                                0xFFFFFFFF, sprite->palette, 1.0f);
            }
        }
    }
    Advance(frameCount);
}

void UIPetTamingDeceiveWnd::OnProcess() {
    Invalidate();
    if (ShownFrame() != stopFrame) return;
    const uint32_t now = tal::platform::TimeGetTime();
    // A clock value widened from 32 bits is never negative, so -1 can mark a stop that is not
    // timed yet. The unsigned subtraction below stays right when the millisecond clock wraps.
    if (stopTime < 0) {
        if (divisorLimit >= divisor) stopTime = now;
        return;
    }
    if (divisorLimit >= divisor && now - static_cast<uint32_t>(stopTime) > kCloseAfterMs)
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

void UIPetTamingDeceiveWnd::OnLBtnDown(int, int) {
    if (clicked || g_replayPlaying) return;
    action = 1;
    stopFrame = kStopFrameAfterClick;
    clicked = true;
    tal::ui::npc::GameModeMsg4(kTamingRequest, target);
}

int UIPetTamingDeceiveWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    if (msg != 80) return 0;
    if (a == 0) {
        target = static_cast<int32_t>(b);
    } else if (a == 1) {
        stopFrame = static_cast<int32_t>(b);
        divisor = divisorLimit = 7;
    }
    return 0;
}
