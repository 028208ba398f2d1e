#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/CTalEffect.h"
#include "foundation/Log.h"
#include "world/CWorld.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>

namespace {

// The ids whose handler also runs in a drawn frame without a logic tick;
// their frame counter counts calls, not ticks.
constexpr int kProcessAlwaysRunIds[] = {
    25,  37,  49,  51,  52,  53,  147, 152, 200, 201, 202, 203, 228, 254, 312, 313, 320, 325, 328, 362, 397,
    398, 418, 436, 437, 438, 441, 454, 467, 468, 469, 470, 471, 472, 473, 488, 489, 490, 503, 504, 506, 523,
    524, 525, 526, 527, 528, 529, 530, 531, 532, 533, 534, 535, 536, 590, 603, 629, 678, 679, 680, 755, 757,
    788, 789, 790, 826, 833, 837, 850, 861, 865, 867, 871, 873, 875, 877, 881, 911, 920, 932, 940, 1122,
};
static_assert(std::size(kProcessAlwaysRunIds) == 83);
static_assert(std::is_sorted(std::begin(kProcessAlwaysRunIds), std::end(kProcessAlwaysRunIds)));

bool ProcessIsInvalidId(int effectId) { return effectId < 0 || effectId == 19 || effectId == 243; }

// Ids already reported. Bounded: a stream of fresh bad ids from outside
// must not grow it without end.
std::set<int>& ProcessReportedIds() {
    static std::set<int> reported;
    return reported;
}
constexpr size_t kProcessMaxReportedIds = 256;

}  // namespace

bool CTalEffect::StepsWithoutTicks() const {
    return std::binary_search(std::begin(kProcessAlwaysRunIds), std::end(kProcessAlwaysRunIds), effectId);
}

bool CTalEffect::OnProcess() {
    if (!owner) return false;
    const bool ticked = !CWorld::InTicklessStep();
    if (!ticked && !StepsWithoutTicks()) return true;
    // The owner drew last tick's passes: handlers ask again for this tick.
    if (ticked && owner->drawnThisFrame == 1) {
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
    if (frameCounter == std::numeric_limits<int32_t>::max()) return false;
    ++frameCounter;
    return frameCounter < lifeTime;
}

bool CTalEffect::InvalidEffectId() {
    // Ids come from the server: report each once instead of stopping the game.
    std::set<int>& reported = ProcessReportedIds();
    if (reported.size() < kProcessMaxReportedIds && reported.insert(effectId).second)
        tal::Logf("Invalid Effect Id %d", effectId);
    return false;
}

void CTalEffect::ForgetReportedInvalidIds() { ProcessReportedIds().clear(); }
