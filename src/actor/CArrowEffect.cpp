/*
 * Flies a missile sprite in a straight line from a start point to a target. Message 14 or 64 picks
 * the sprite, stores the start and the target and starts the clock. OnProcess waits out the delay,
 * fixes the path on its first visible step, then places the missile by elapsed time and returns
 * false when the flight is over. Times are counted in units of kFrameMs.
 */
#include "actor/CArrowEffect.h"

#include "resource/CActRes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// "몬스터\"
#define MONSTER_FOLDER "\xb8\xf3\xbd\xba\xc5\xcd\\"

}  // namespace

CArrowEffect::CArrowEffect() {
    baseAction = 0;
    curMotion = 0;
}

// A job that is not listed gets the skeleton archer's arrow; message 64 relies on this by asking
// for job 0.
const char* CArrowEffect::MissileStem(uint64_t job) {
    switch (job) {
        case 1410: case 1550: return MONSTER_FOLDER "PEACH_TREE_BULLET";
        case 1412: case 1531: return MONSTER_FOLDER "GINSENG_BULLET";
        case 1495: case 20274: return MONSTER_FOLDER "STONE_SHOOTER_BULLET";
        case 1498: case 20275: case 20279: return MONSTER_FOLDER "WOOTAN_SHOOTER_BULLET";
        case 1500: case 1555: return MONSTER_FOLDER "PARASITE_BULLET";
        case 1664: return MONSTER_FOLDER "CANON_BULLET";
        case 1665: return MONSTER_FOLDER "CANON_BULLET_1";
        case 1666: return MONSTER_FOLDER "CANON_BULLET_2";
        case 1667: return MONSTER_FOLDER "CANON_BULLET_3";
        case 1688: case 2021: return MONSTER_FOLDER "LADY_TANEE_BULLET";
        case 1865: return MONSTER_FOLDER "RAGGED_ZOMBIE_BULLET";
        case 2364: return MONSTER_FOLDER "PETAL_BULLET";
        case 2475: return MONSTER_FOLDER "MG_CORRUPTION_ROOT_BULLET";
        case 3882: return MONSTER_FOLDER "e_nyailo_ammo";
        case 4217: case 4218: case 4219: case 4220: case 4221: return MONSTER_FOLDER "su_soulattack";
        case 20575: return MONSTER_FOLDER "mg_corruption_root_bullet";
        default: return MONSTER_FOLDER "skel_archer_arrow";
    }
}

// A null start keeps the present position, and a null delay keeps the former startDelay. The
// missile leaves from 10 above the given point, as smaller y is higher.
void CArrowEffect::Start(const float* start, const float* delay) {
    flightSpeedFactor = 1.0f;
    if (start) {
        pos[0] = start[0];
        pos[1] = start[1] - 10.0f;
        pos[2] = start[2];
    }
    for (int i = 0; i < 3; ++i) flightStart[i] = pos[i];
    visible = 0;
    motionStartTime = ActorNow();
    if (delay) startDelay = *delay;
}

int64_t CArrowEffect::SendMsg(CGameObject*, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    const auto* start = reinterpret_cast<const float*>(static_cast<intptr_t>(p1));
    if (msg == 14) {
        const std::string stem = MissileStem(static_cast<uint64_t>(p4));
        SetSprName(stem + ".spr");
        SetActName(stem + ".act");
        Start(start, reinterpret_cast<const float*>(static_cast<intptr_t>(p3)));
        flightTargetGid = static_cast<uint32_t>(p2);
        // Looked up now as a fallback: OnProcess asks again when the flight begins and uses this
        // point if the target can no longer be found.
        GetTargetPos(flightTargetGid, flightTarget);
    } else if (msg == 64) {
        const std::string stem = MissileStem(0);
        SetSprName(stem + ".spr");
        SetActName(stem + ".act");
        Start(start, reinterpret_cast<const float*>(static_cast<intptr_t>(p3)));
        if (const auto* to = reinterpret_cast<const float*>(static_cast<intptr_t>(p2))) {
            flightTarget[0] = to[0];
            flightTarget[1] = to[1] - 10.0f;
            flightTarget[2] = to[2];
        }
        flightTargetGid = 0;
    }
    return 0;
}

bool CArrowEffect::OnProcess() {
    const float t = static_cast<float>(ActorNow() - motionStartTime) / kFrameMs;
    if (startDelay > t) return true;
    // Runs once, when the delay is over. The target may have moved meanwhile, so it is looked up
    // again; from then on the path is fixed and does not follow it.
    if (!visible) {
        visible = 1;
        float to[3] = {flightTarget[0], flightTarget[1], flightTarget[2]};
        if (flightTargetGid) {
            float found[3];
            if (GetTargetPos(flightTargetGid, found)) std::copy(found, found + 3, to);
        }
        to[1] -= 10.0f;
        // An eighth of the way per unit, so 80 of distance is flown at 10 per unit in 8 units.
        for (int i = 0; i < 3; ++i) flightStep[i] = (to[i] - pos[i]) * 0.125f;
        const float d = Distance3D(to[0], to[1], to[2]);
        if (!(d > 0.0f)) {
            // Already at the destination: there is nowhere to fly.
            return false;
        }
        // Keeps short flights from crawling: at a distance of 20 the factor is 2, the speed rises
        // from 2.5 to 5 per unit and the flight ends after 4 units instead of 8.
        if (d < kMinDistance) {
            flightSpeedFactor = kMinDistance / d;
            for (float& step : flightStep) step *= flightSpeedFactor;
        }
        FaceTo(to[0], to[2]);
    }
    ++stepCount;
    curAction = baseAction;
    // The first eight calls hold the starting frame; later calls advance one frame each and stop
    // at the last. This counts calls, not time.
    if (stepCount > 8) {
        const int count = actRes ? actRes->GetMotionCount(curAction) : 1;
        if (curMotion + 1 < count) ++curMotion;
    }
    rotationOffset = GetRelativeAngle(angle);
    const float u = t - startDelay;
    // Worked out from the start point and not from the last position, so uneven frame times do not
    // bend or lengthen the path.
    for (int i = 0; i < 3; ++i) pos[i] = flightStart[i] + flightStep[i] * u;
    return u <= kFlightUnits / flightSpeedFactor;
}

#undef MONSTER_FOLDER
