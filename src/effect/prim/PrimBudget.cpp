/*
 * Keeps the counts and the effect list behind the primitive budget. Primitives report being made,
 * ended and deleted, which moves them through g_live and g_ending, while effects enter and leave a
 * list that MakeRoomFor searches for a victim. The counts are right only if each primitive reports
 * its making and its end once.
 */
#include "effect/prim/PrimBudget.h"

#include "actor/CPlayer.h"
#include "actor/CRenderObject.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <vector>

namespace tal::prim {
namespace {

size_t g_live = 0;
size_t g_ending = 0;
// Advances whenever room may have come: a launcher refused since the last
// change is refused again without a search.
uint64_t g_changes = 1;

// Never destroyed: an effect deleted during the program's exit still finds it.
std::vector<CTalEffectBase*>& Effects() {
    static auto* effects = new std::vector<CTalEffectBase*>();
    return *effects;
}

float DistanceSquared(const CRenderObject& a, const float at[3]) {
    const float dx = a.pos[0] - at[0], dy = a.pos[1] - at[1], dz = a.pos[2] - at[2];
    return dx * dx + dy * dy + dz * dz;
}

// The distance is squared; that keeps the order and saves a root.
struct Standing {
    float distance = 0.0f;
    uint64_t serial = 0;
};

// Farther goes first; of equally far ones, the older.
bool GoesBefore(const Standing& a, const Standing& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.serial < b.serial;
}

}  // namespace

size_t LivePrims() { return g_live; }
size_t EndingPrims() { return g_ending; }

bool MakeRoomFor(CTalEffectBase& launcher) {
    if (g_live < kMaxLivePrims) return true;
    if (launcher.budgetRefusedAt == g_changes) return false;
    CWorld* world = tal::CurrentWorld();
    const CRenderObject* player = world ? world->GetPlayer() : nullptr;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    const float* at = player ? player->pos : origin;
    CTalEffectBase* victim = nullptr;
    // The launcher's own standing is the bar to beat: with it at squared distance 100 and others
    // at 400 and 900, the one at 900 gives way.
    Standing worst{DistanceSquared(launcher, at), launcher.serial};
    for (CTalEffectBase* effect : Effects()) {
        // An effect without children has nothing to give up.
        if (effect == &launcher || effect->Children().empty()) continue;
        const Standing standing{DistanceSquared(*effect, at), effect->serial};
        if (GoesBefore(standing, worst)) {
            worst = standing;
            victim = effect;
        }
    }
    if (!victim || g_ending >= kMaxEndingPrims) {
        launcher.budgetRefusedAt = g_changes;
        return false;
    }
    victim->GiveUpOldestPrim();
    // Counts again rather than assuming the victim freed a place.
    return g_live < kMaxLivePrims;
}

void OnPrimMade(CEffectPrim&) { ++g_live; }

void OnPrimGone(CEffectPrim& prim) {
    // OnPrimEnded already took this one out of g_live; lowering that again would count it twice.
    if (prim.endedByBudget) {
        --g_ending;
        return;
    }
    --g_live;
    ++g_changes;
}

void OnPrimEnded(CEffectPrim& prim) {
    if (prim.endedByBudget) return;
    prim.endedByBudget = true;
    --g_live;
    ++g_ending;
    ++g_changes;
}

void OnEffectMade(CTalEffectBase& effect) {
    std::vector<CTalEffectBase*>& effects = Effects();
    effect.budgetIndex = effects.size();
    effects.push_back(&effect);
}

void OnEffectGone(CTalEffectBase& effect) {
    std::vector<CTalEffectBase*>& effects = Effects();
    const size_t at = effect.budgetIndex;
    if (at >= effects.size() || effects[at] != &effect) return;
    // The last effect fills the gap and learns its new index, so removal needs no search. List
    // order carries no meaning, since age comes from the serial.
    effects[at] = effects.back();
    effects[at]->budgetIndex = at;
    effects.pop_back();
}

}  // namespace tal::prim
