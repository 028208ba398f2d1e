#pragma once
// An invisible owner of one effect launched at a point, living for a given
// time (units of 24 ms) so that the effect has an owner while it plays.
#include "actor/CAbleToMakeEffect.h"

#include <cstdint>

class CDummyEffectLauncher : public CAbleToMakeEffect {
public:
    // The lifetime of a launcher given none (7.2 s).
    static constexpr int32_t kDefaultDuration = 300;

    CDummyEffectLauncher();

    // 14: position, effect id, duration (0: the default), the value of effect 333.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    bool OnProcess() override;

    int32_t duration = kDefaultDuration;
};
