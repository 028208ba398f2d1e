#pragma once
// A fixed effect source of the map whose effect is no effect-manager kind:
// it launches its effect again at its own period while the player is near.
#include "actor/CAbleToMakeEffect.h"

#include <cstdint>

class CEffectMaker : public CAbleToMakeEffect {
public:
    // The player must be nearer than this (ground units) for a launch.
    static constexpr float kNearDistance = 130.0f;

    CEffectMaker();

    // 14: the map's effect-source record; the rest to the effect owner.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    // Lives as long as the map.
    bool OnProcess() override;
    void Render(const Matrix&) override {}

    uint32_t emitCounter = 360;
    uint32_t emitPeriod = 360;
    int32_t effectId = -1;
    // Handed to every launched effect (message 46).
    float emitParams[4] = {};
};
