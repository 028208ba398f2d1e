#pragma once
// The missile of a ranged attack (an arrow, a seed, a cannon ball): hidden
// while its start delay runs, then it flies from its start point to the
// target in at most 8 units of 24 ms and ends.
#include "actor/CRenderObject.h"

#include <cstdint>

class CArrowEffect : public CRenderObject {
public:
    // A flight lasts this many 24 ms units; shorter ones than kMinDistance
    // fly at kMinDistance / this per unit.
    static constexpr float kFlightUnits = 8.0f;
    static constexpr float kMinDistance = 40.0f;

    CArrowEffect();

    // 14: start point, target id, start delay, shooter's job. 64: start
    // point, destination point, start delay.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    bool OnProcess() override;

    // The sprite stem of a shooter's job (".spr" / ".act" follow).
    static const char* MissileStem(uint64_t job);

    float flightStart[3] = {};
    float flightStep[3] = {};
    float flightTarget[3] = {};
    float flightSpeedFactor = 1.0f;
    float startDelay = 0.0f;
    uint32_t flightTargetGid = 0;
    int32_t stepCount = 0;

private:
    void Start(const float* start, const float* delay);
};
