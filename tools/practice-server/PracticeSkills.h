#pragma once
// The practice character's skills: a strike on a monster and a ward on a
// cell, listed at map entry. A strike is answered with its cast, its damage
// on the monster and its cooldown; a ward with its cast, the skill on the
// cell, the cells it covers and a ground unit that goes when its time is over.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::practice {

class PracticeSkills {
public:
    static constexpr uint16_t kStrikeSkill = 5;
    static constexpr uint16_t kWardSkill = 12;
    static constexpr int32_t kStrikeDamage = 23;
    static constexpr uint32_t kCooldownMs = 1500;
    static constexpr uint32_t kWardMs = 3000;
    static constexpr uint8_t kWardUnitKind = 0x80;
    static constexpr uint16_t kSkillScale = 0x0A41;

    using Packets = std::vector<std::vector<uint8_t>>;

    // The player's skill list (0x010F).
    static std::vector<uint8_t> SkillList();
    // A strike of the caster on the monster standing at (x, y): the cast,
    // the damage, the cooldown. Nothing for another skill.
    Packets Strike(uint32_t casterId, uint16_t skillId, uint16_t level, uint32_t monsterId, int x, int y,
                   uint32_t now) const;
    // The cooldown that follows the strike, for the caster alone.
    static std::vector<uint8_t> StrikeCooldown();
    // A ward on the cell: the cast, the skill on the cell, the unit. Nothing
    // for another skill or while as many wards stand as a map keeps.
    Packets Ward(uint32_t casterId, uint16_t skillId, uint16_t level, int x, int y, uint32_t now);
    // The removals of the units whose time is over.
    Packets Expire(uint32_t now);
    // When the next unit ends; false when none stands.
    bool NextExpiry(uint32_t& due) const;

private:
    static constexpr size_t kMostWards = 64;
    struct Unit {
        uint32_t id = 0;
        uint32_t endsAt = 0;
    };
    std::vector<Unit> units_;
    uint32_t nextUnitId_ = 0x00700001;
};

}  // namespace tal::practice
