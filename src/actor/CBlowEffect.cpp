/*
 * Runs three sprites that end by themselves: a hit spark, a damage digit and a corpse. The spark
 * and the digit are set up by message 14, the corpse by its constructor. OnProcess then derives
 * frame, colour and height from the time since motionStartTime and returns false once the life is
 * over.
 */
#include "actor/CBlowEffect.h"

#include "resource/CActRes.h"

#include <algorithm>
#include <cstdint>

namespace {

float FramesSince(uint32_t start) { return static_cast<float>(ActorNow() - start) / CRenderObject::kFrameMs; }

}  // namespace

CBlowEffect::CBlowEffect() {
    SetSprName("\xc0\xcc\xc6\xd1\xc6\xae\\\xc0\xcc\xc6\xd1\xc6\xae.spr");  // 이팩트\이팩트
    SetActName("\xc0\xcc\xc6\xd1\xc6\xae\\\xc0\xcc\xc6\xd1\xc6\xae.act");
    baseAction = 0;
}

int64_t CBlowEffect::SendMsg(CGameObject*, int64_t msg, int64_t p1, int64_t p2, int64_t, int64_t) {
    if (msg != 14) return 0;
    if (const auto* at = reinterpret_cast<const float*>(static_cast<intptr_t>(p1))) std::copy(at, at + 3, pos);
    visible = 1;
    // A nonzero p2 tints the spark opaque red; otherwise it stays white.
    SetColorWord(p2 != 0 ? 0xFFFF0000u : 0xFFFFFFFFu);
    motionStartTime = ActorNow();
    return 0;
}

bool CBlowEffect::OnProcess() {
    curAction = baseAction;
    const CActRes* act = GetActRes();
    // A missing action has no frames: the spark ends at once.
    const int n = act ? act->GetMotionCount(curAction) : 0;
    if (n <= 0) return false;
    // motionSpeed stretches the play: 5 frames at 2 last 10 units. Zero or less counts as 1, which
    // also avoids a division by zero.
    const float speed = motionSpeed > 0.0f ? motionSpeed : 1.0f;
    const float units = FramesSince(motionStartTime) / speed;
    // The remainder keeps the index inside the action even on the last call, when units may
    // already have passed n.
    curMotion = static_cast<int32_t>(static_cast<int64_t>(units) % n);
    PlayFrameSounds();
    return units / static_cast<float>(n) < 1.0f;
}

CNumEffect::CNumEffect() {
    SetSprName("\xc0\xcc\xc6\xd1\xc6\xae\\\xbc\xfd\xc0\xda.spr");  // 이팩트\숫자
    SetActName("\xc0\xcc\xc6\xd1\xc6\xae\\\xbc\xfd\xc0\xda.act");
    baseAction = 0;
    fixedDepth = 1;
}

int64_t CNumEffect::SendMsg(CGameObject*, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t) {
    if (msg != 14) return 0;
    if (const auto* at = reinterpret_cast<const float*>(static_cast<intptr_t>(p1))) {
        pos[0] = at[0];
        pos[1] = at[1] - 12.0f;
        pos[2] = at[2];
    }
    startY = pos[1];
    visible = 1;
    // The digit is used as the frame number, and a value outside 0 to 9 shows frame 0.
    curMotion = p2 >= 0 && p2 <= 9 ? static_cast<int32_t>(p2) : 0;
    offsetX = static_cast<int32_t>(p3);
    zoom = startZoom = 5.0f;
    motionStartTime = ActorNow();
    return 0;
}

bool CNumEffect::OnProcess() {
    const float t = FramesSince(motionStartTime);
    curAction = baseAction;
    pos[1] = startY - 0.18f * t;
    // Alpha falls by 2 per unit, from 255 to 15 at the end of the 120 units.
    SetColor(std::clamp(static_cast<int>(255.0f - 2.0f * t), 0, 255), -1, -1, -1);
    // Shrinks from 5 to 1 in about 17 units; once it is 1 the test fails and the size stays.
    if (zoom > 1.0f) zoom = startZoom - 0.24f * t;
    if (zoom < 1.0f) zoom = 1.0f;
    return t <= kLifeFrames;
}

CCorpse::CCorpse() {
    visible = 1;
    flatDepth = 1;
    // The clock starts here because this class ignores messages.
    motionStartTime = ActorNow();
}

bool CCorpse::OnProcess() {
    const float t = FramesSince(motionStartTime);
    curAction = GetDirection(angle) + baseAction;
    const CActRes* act = GetActRes();
    // Holds the last frame; without a resource, or with an empty action, this gives frame 0.
    curMotion = std::max((act ? act->GetMotionCount(curAction) : 1) - 1, 0);
    SetColor(std::clamp(static_cast<int>(255.0f - t), 0, 255), -1, -1, -1);
    return t < 255.0f;
}
