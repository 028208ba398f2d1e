#pragma once
// The practice field's fights: the blow the map sees, what a felled monster
// is worth, when it stands again, and the attacks a player holds on (a blow
// each interval until he stops, walks away or the target falls).
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tal::practice {

inline constexpr uint8_t kAttackOnce = 0;
inline constexpr uint8_t kAttackHeld = 7;
// A felled monster stands again this long after its fall, whole.
inline constexpr uint32_t kMonsterReturnMs = 12000;
// A monster under attack stays where it stands this long after each blow.
inline constexpr uint32_t kHeldStillMs = 4000;
inline constexpr uint32_t kHeldAttackIntervalMs = 1000;

// The monsters' ids: one row each from the first, a monster that stands
// again being a new figure with the next id of its row. The rows wrap
// before 29000, clear of the other figures' ids.
inline constexpr uint32_t kFirstMonsterId = 20001;
uint32_t ReturnedMonsterId(uint32_t id, int monsterCount);

// A blow of the attacker on the target with its damage (0x008A), at the server tick.
std::vector<uint8_t> BuildBlow(uint32_t attackerId, uint32_t targetId, int damage, uint32_t tick);

// The experience a monster of the level gives the player who fells it.
struct FellReward {
    int32_t base = 0;
    int32_t job = 0;
};
FellReward RewardOf(int level);

// A blow on a monster's HP: true when it falls (its HP is 0 then).
bool TakeBlow(uint32_t& hp, int damage);

class HeldAttacks {
public:
    // The attacker's next blow on the target comes an interval after now.
    void Hold(uint32_t attackerId, uint32_t targetId, uint32_t now);
    void Release(uint32_t attackerId);
    // Every attack on a fallen target ends.
    void ReleaseTarget(uint32_t targetId);
    // The attacks whose blow is due (attacker, target), each moved on by an interval.
    std::vector<std::pair<uint32_t, uint32_t>> Due(uint32_t now);
    std::optional<uint32_t> NextAt() const;

private:
    struct Held {
        uint32_t target = 0;
        uint32_t nextAt = 0;
    };
    std::map<uint32_t, Held> held_;  // by attacker: one target each
};

}  // namespace tal::practice
