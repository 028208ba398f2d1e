/*
 * Loops one cursor action at a ground point and switches its visibility by message. The clock
 * starts in the constructor and is not reset by a new click, so the loop does not restart.
 */
#include "actor/CMousePointer.h"

#include "resource/CActRes.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdint>

CMousePointer::CMousePointer() {
    visible = 0;
    fixedDepth = 1;
    motionStartTime = ActorNow();
    SetSprName("cursors.spr");
    SetActName("cursors.act");
    SetAction(3, 0, 0);
}

bool CMousePointer::OnProcess() {
    curAction = baseAction;
    const CActRes* act = GetActRes();
    const int count = std::max(act ? act->GetMotionCount(curAction) : 1, 1);
    const float speed = motionSpeed > 0.0f ? motionSpeed : 1.0f;
    const double frames = static_cast<double>(ActorNow() - motionStartTime) / kFrameMs / speed;
    curMotion = static_cast<int32_t>(static_cast<int64_t>(frames) % count);
    // Counts steps, not time: a value of 3 hides the marker on the third step. At 0 no hide is
    // pending.
    if (hideTimer > 0 && --hideTimer == 0) visible = 0;
    return true;
}

int64_t CMousePointer::SendMsg(CGameObject*, int64_t msg, int64_t p1, int64_t p2, int64_t, int64_t) {
    if (msg == 1) {
        const auto* at = reinterpret_cast<const float*>(static_cast<intptr_t>(p1));
        // Without a point the marker shows where it last was.
        if (at) {
            pos[0] = at[0];
            pos[2] = at[1];
            tal::WorldHost* mode = tal::GetWorldHost();
            CWorld* world = mode ? mode->GetWorld() : nullptr;
            pos[1] = world ? world->GetHeight(pos[0], pos[2]) : 0.0f;
        }
        visible = 1;
        // Drops a pending hide, which would otherwise take the new mark away early.
        hideTimer = 0;
        SetColorWord(p2 ? 0xFFFF0000u : 0xFFFFFFFFu);
        return p2;
    }
    if (msg == 2) {
        if (p1 != 0)
            hideTimer = static_cast<int32_t>(p1);
        else
            visible = 0;
    }
    return 0;
}
