/*
 * Shows one attack sprite at the target's place and ends itself. Message 14 picks the files by the
 * attacker's job, takes the place and starts the clock. OnProcess then hides the sprite until the
 * delay is over, plays its frames once and returns false.
 */
#include "actor/CMandraAttackEffect.h"

#include "resource/CActRes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// "몬스터\"
#define MONSTER_FOLDER "\xb8\xf3\xbd\xba\xc5\xcd\\"

}  // namespace

CMandraAttackEffect::CMandraAttackEffect() {
    SetSprName(MONSTER_FOLDER "mandragora_atk.spr");
    SetActName(MONSTER_FOLDER "mandragora_atk.act");
}

const char* CMandraAttackEffect::AttackStem(int64_t job) {
    switch (job) {
        case 1068: return MONSTER_FOLDER "hydra_atk";
        case 1704: case 1709: return MONSTER_FOLDER "tha_odium_ef";
        case 1781: return MONSTER_FOLDER "drosera_bullet";
        case 1884: case 1886: return MONSTER_FOLDER "MAVKA_BULLET";
        case 1957: case 1958: case 1959: case 1960: case 1961: return MONSTER_FOLDER "ENTWEIHEN_BULLET";
        case 1988: return MONSTER_FOLDER "NEPENTHES_BULLET";
        case 3732: case 20491: return MONSTER_FOLDER "JP_ABYSS_BOSS_1_atk";
        case 3791: return MONSTER_FOLDER "jp_2017evt_atk";
        default: return MONSTER_FOLDER "mandragora_atk";
    }
}

int64_t CMandraAttackEffect::SendMsg(CGameObject*, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t) {
    // Other messages are answered 0 and do not reach the base class.
    if (msg != 14) return 0;
    const std::string stem = AttackStem(p3);
    SetSprName(stem + ".spr");
    SetActName(stem + ".act");
    GetTargetPos(static_cast<uint32_t>(p1), pos);
    visible = 1;
    motionStartTime = ActorNow();
    SetMotionSpeed(actRes ? actRes->GetDelay(0) : 4.0f);
    // Must follow the line above, which would otherwise put the act's own delay back.
    if (p3 == 1068) motionSpeed = 2.0f;
    // Without an address the delay keeps its earlier value, 0 at first.
    if (const auto* delay = reinterpret_cast<const float*>(static_cast<intptr_t>(p2))) startDelay = *delay;
    return 0;
}

bool CMandraAttackEffect::OnProcess() {
    const float t = static_cast<float>(ActorNow() - motionStartTime) / kFrameMs;
    if (startDelay > t) {
        visible = 0;
        return true;
    }
    visible = 1;
    if (motionDone) return false;
    const int n = std::max(actRes ? actRes->GetMotionCount(curAction) : 1, 1);
    const float speed = motionSpeed > 0.0f ? motionSpeed : 1.0f;
    // With delay 10, speed 4 and 5 frames, age 18 shows frame 2 and age 30 gives u = 5, which ends
    // the effect.
    const float u = (t - startDelay) / speed;
    curMotion = static_cast<int32_t>(static_cast<int64_t>(u) % n);
    if (u / static_cast<float>(n) >= 1.0f) {
        motionDone = 1;
        curMotion = n - 1;
    }
    return motionDone == 0;
}

#undef MONSTER_FOLDER
