/*
 * Stores the counters in one ordered map keyed by owner serial and then key, built on first use.
 */
#include "actor/ActorEffectCounters.h"

#include "world/CGameObject.h"

#include <map>
#include <utility>

namespace tal {
namespace {

std::map<std::pair<uint64_t, int>, int64_t>& Counters() {
    static std::map<std::pair<uint64_t, int>, int64_t> counters;
    return counters;
}

}  // namespace

int32_t GetEffectCounter(const CGameObject& owner, int key) {
    auto it = Counters().find({owner.serial, key});
    return it == Counters().end() ? 0 : static_cast<int32_t>(it->second);
}

void SetEffectCounter(const CGameObject& owner, int key, int32_t low, int32_t high) {
    // Both halves pass through unsigned, so a negative low does not spill its sign into high: low
    // -1 with high 2 stores 0x00000002FFFFFFFF.
    Counters()[{owner.serial, key}] =
        static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low));
}

void ForgetEffectCounters(const CGameObject& owner) {
    auto& counters = Counters();
    // Pairs sort by serial first, so one owner's keys lie side by side and this range takes them
    // all.
    counters.erase(counters.lower_bound({owner.serial, INT32_MIN}), counters.upper_bound({owner.serial, INT32_MAX}));
}

}  // namespace tal
