/*
 * Message 14 copies a map record into the maker and turns its interval into a period and a
 * starting count in ticks. OnProcess then counts up once per call and launches the effect when the
 * count has reached the period and the player is near.
 */
#include "actor/CEffectMaker.h"

#include "resource/C3dWorldRes.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A count of ticks from a file's float: negative, huge or not-a-number
// values become the nearest count.
uint32_t Ticks(double value) {
    if (!(value > 0.0)) return 0;
    return value >= 4294967295.0 ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(value);
}

int WholePart(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -2.0e9, 2.0e9));
}

}  // namespace

CEffectMaker::CEffectMaker() { visible = 0; }

int64_t CEffectMaker::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    if (msg != 14) return CAbleToMakeEffect::SendMsg(sender, msg, p1, p2, p3, p4);
    const auto* source = reinterpret_cast<const RswEffect*>(static_cast<intptr_t>(p1));
    if (!source) return 0;
    effectId = source->effectId;
    std::copy(source->position, source->position + 3, pos);
    std::copy(source->params, source->params + 4, emitParams);
    const double interval = source->emitSpeed;
    if (effectId != 45) {
        emitPeriod = Ticks(interval);
        // Starts at most 23 ticks short of the period, so sources with equal intervals don't all
        // launch on the same tick.
        emitCounter = Ticks(interval - std::rand() % 24);
        return 0;
    }
    const int k = WholePart(interval / 10.0);
    // Varies the period around the interval: 200 gives k = 20 and a period of 190 to 209. For
    // intervals below 10, k is 0 and the test avoids a modulo by zero.
    emitPeriod = Ticks(interval - interval / 20.0 + (k > 0 ? std::rand() % k : 0));
    const int m = WholePart(interval + 1.0);
    emitCounter = m > 0 ? static_cast<uint32_t>(std::rand() % m) : 0;
    return 0;
}

bool CEffectMaker::OnProcess() {
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    float at[3];
    if (world && world->player && world->player->GetWorldPosition(at) && DistanceTo(at[0], at[2]) < kNearDistance &&
        emitCounter >= emitPeriod) {
        emitCounter = 0;
        if (CGameObject* effect = LaunchEffect(effectId)) effect->SendMsg(this, 46, reinterpret_cast<intptr_t>(emitParams));
    }
    // Counts on while the player is away, so a source that is overdue launches as soon as the
    // player comes near.
    ++emitCounter;
    return true;
}
