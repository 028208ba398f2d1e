/*
 * Plays one sprite action in a loop, picking the frame from elapsed time; it ignores messages and
 * never ends itself.
 */
#include "actor/CIcon.h"

#include "resource/CActRes.h"

#include <cmath>

bool CIcon::OnProcess() {
    curAction = baseAction;
    const int motions = actRes ? actRes->GetMotionCount(curAction) : 0;
    if (motions <= 0 || motionSpeed <= 0.0f) {
        curMotion = 0;
        return true;
    }
    // A larger motionSpeed plays slower: 10 frame times at speed 2 give frame 5, or motion 1 of 4.
    const float frames = static_cast<float>(ActorNow() - motionStartTime) / kFrameMs / motionSpeed;
    curMotion = std::isfinite(frames) ? static_cast<int32_t>(frames) % motions : 0;
    return true;
}

int64_t CIcon::SendMsg(CGameObject*, int64_t, int64_t, int64_t, int64_t, int64_t) { return 0; }

void CIcon::Render(const Matrix& view) { DrawSprite(view, false); }

void CIcon::AddToPickTree(const ScreenBox&, float x, float y) { SetScreenPos(x, y); }

void CIcon::SetYellowOverride() { overrideColor = 0xFFFFFF00u; }
