#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/CTalEffect.h"
#include "foundation/Log.h"
#include "world/CWorld.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>

namespace {

bool ProcessIsInvalidId(int effectId) { return effectId < 0 || effectId == 19 || effectId == 243; }

// Ids already reported. Bounded: a stream of fresh bad ids from outside
// must not grow it without end.
std::set<int>& ProcessReportedIds() {
    static std::set<int> reported;
    return reported;
}
constexpr size_t kProcessMaxReportedIds = 256;

}  // namespace

bool CTalEffect::OnProcess() {
    if (!owner) return false;
    // Every id steps in logic ticks only: its frames are ticks, so it plays
    // as long at any display rate.
    if (CWorld::InTicklessStep()) return true;
    // The owner drew last tick's passes: handlers ask again for this tick.
    if (owner->drawnThisFrame == 1) {
        owner->fxFlags = 0;
        owner->drawnThisFrame = 0;
    }
    if (ProcessIsInvalidId(effectId)) return InvalidEffectId();
    bool alive = true;
    if (effectId >= 300 && effectId <= 373)
        alive = ProcessMidRange();
    else if (effectId >= 491 && effectId != 1933)
        alive = ProcessExtended();
    else
        alive = ProcessMain();
    if (!alive) return false;
    // Handlers make some ids endless only as they run: a second copy on the
    // same owner ends after its first tick.
    if (!checkedForCopies && (loopsFrames || lifeTime >= CAbleToMakeEffect::kEndlessLifeTime)) {
        checkedForCopies = true;
        if (RepeatsAnEndlessEffect()) return false;
    }
    if (frameCounter == std::numeric_limits<int32_t>::max()) return false;
    ++frameCounter;
    return frameCounter < lifeTime;
}

bool CTalEffect::RepeatsAnEndlessEffect() const {
    if (!owner) return false;
    CGameObject* oldest = owner->FindAttached(effectId);
    return oldest && oldest != this;
}

bool CTalEffect::InvalidEffectId() {
    // Ids come from the server: report each once instead of stopping the game.
    std::set<int>& reported = ProcessReportedIds();
    if (reported.size() < kProcessMaxReportedIds && reported.insert(effectId).second)
        tal::Logf("Invalid Effect Id %d", effectId);
    return false;
}

void CTalEffect::ForgetReportedInvalidIds() { ProcessReportedIds().clear(); }
