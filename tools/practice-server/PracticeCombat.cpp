/*
 * Works out the numbers of a fight and keeps the timetable of held attacks. BuildBlow only makes
 * the packet that shows a blow; TakeBlow alone lowers the HP. HeldAttacks keeps one entry per
 * attacker, and NextAt gives the earliest time at which Due will have a pair to hand out. Due
 * strikes nobody itself: it returns the pairs and sets their next time.
 */
#include "PracticeCombat.h"

#include "network/GamePackets.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tal::practice {
namespace {

// A swing and a flinch of normal speed.
constexpr int32_t kAttackMotionMs = 480;
constexpr int32_t kHurtMotionMs = 288;

// The signed difference keeps the order across the tick's wrap: 0xFFFFFFF0 against 0x10 gives -32,
// so it comes before. This holds for times less than 2^31 ms apart.
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

uint32_t ReturnedMonsterId(uint32_t id, int monsterCount) {
    constexpr uint32_t kIdSpan = 8999;
    const uint32_t rows = static_cast<uint32_t>(std::clamp(monsterCount, 1, static_cast<int>(kIdSpan)));
    // Cut to whole rounds of the rows, so the wrap keeps a monster in its row. With 4 rows the
    // span is 8996: 20001 becomes 20005, and 28993 wraps to 20001.
    const uint32_t span = kIdSpan / rows * rows;
    const uint32_t offset = (id < kFirstMonsterId ? 0 : id - kFirstMonsterId) % span;
    return kFirstMonsterId + (offset + rows) % span;
}

std::vector<uint8_t> BuildBlow(uint32_t attackerId, uint32_t targetId, int damage, uint32_t tick) {
    tal::net::ActorAction blow;
    blow.sourceId = attackerId;
    blow.targetId = targetId;
    blow.serverTick = tick;
    blow.attackMotionMs = kAttackMotionMs;
    blow.hurtMotionMs = kHurtMotionMs;
    blow.damage = static_cast<int16_t>(std::clamp(damage, 0, static_cast<int>(std::numeric_limits<int16_t>::max())));
    blow.hitCount = 1;
    blow.type = 0;
    return tal::net::BuildActorAction(blow);
}

FellReward RewardOf(int level) {
    const int l = std::clamp(level, 1, 999);
    return {15 * l, 10 * l};
}

bool TakeBlow(uint32_t& hp, int damage) {
    const uint32_t blow = static_cast<uint32_t>(std::max(damage, 0));
    // Compared before subtracting, as the unsigned HP would wrap below zero.
    hp = blow >= hp ? 0 : hp - blow;
    return hp == 0;
}

void HeldAttacks::Hold(uint32_t attackerId, uint32_t targetId, uint32_t now) {
    held_[attackerId] = {targetId, now + kHeldAttackIntervalMs};
}

void HeldAttacks::Release(uint32_t attackerId) { held_.erase(attackerId); }

void HeldAttacks::ReleaseTarget(uint32_t targetId) {
    std::erase_if(held_, [targetId](const auto& entry) { return entry.second.target == targetId; });
}

std::vector<std::pair<uint32_t, uint32_t>> HeldAttacks::Due(uint32_t now) {
    std::vector<std::pair<uint32_t, uint32_t>> due;
    for (auto& [attacker, held] : held_) {
        if (Before(now, held.nextAt)) continue;
        due.emplace_back(attacker, held.target);
        // Counted from now, not from the time missed, so a late call gives one blow and no
        // catching up: due at 5000, asked at 7300, next at 8300.
        held.nextAt = now + kHeldAttackIntervalMs;
    }
    return due;
}

std::optional<uint32_t> HeldAttacks::NextAt() const {
    std::optional<uint32_t> next;
    for (const auto& [attacker, held] : held_)
        if (!next || Before(held.nextAt, *next)) next = held.nextAt;
    return next;
}

}  // namespace tal::practice
