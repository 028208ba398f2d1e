/*
 * Answers the two practice skills with the packets that show them. A strike leaves nothing behind,
 * while a ward adds a unit to units_ that stands until Expire removes it. NextExpiry tells the
 * caller when Expire next has something to do. Times are 32-bit ticks that may wrap, so they are
 * compared by signed difference.
 */
#include "PracticeSkills.h"

#include "foundation/ByteWriter.h"
#include "network/SkillPackets.h"

#include <algorithm>

namespace tal::practice {

namespace {

// Stays right when the tick wraps: with due at 0xFFFFFFFE and now at 5, the difference is 7 and
// the time is reached, where a plain comparison would say no. The two times must lie less than
// 2^31 apart.
bool Reached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

// The cells the ward covers, shown round its cell for as long as it stands.
std::vector<uint8_t> WardScale(uint32_t casterId, uint16_t skillId, uint16_t level, int16_t x, int16_t y) {
    tal::ByteWriter w;
    w.U16(PracticeSkills::kSkillScale);
    w.U32(casterId);
    w.U16(skillId);
    w.I16(static_cast<int16_t>(level));
    w.I16(x);
    w.I16(y);
    w.U32(PracticeSkills::kWardMs);
    return w.Bytes();
}

}  // namespace

std::vector<uint8_t> PracticeSkills::SkillList() {
    tal::net::ListedSkill strike;
    strike.skillId = kStrikeSkill;
    strike.type = 1;
    strike.level = 3;
    strike.spCost = 8;
    strike.range = 1;
    strike.name = "PRACTICE_STRIKE";
    // Starts as a copy of the strike, so the SP cost of 8 carries over; a new cost for the strike
    // changes the ward's too.
    tal::net::ListedSkill ward = strike;
    ward.skillId = kWardSkill;
    ward.type = 2;
    ward.level = 1;
    ward.range = 9;
    ward.name = "PRACTICE_WARD";
    return tal::net::BuildSkillList({strike, ward});
}

// x and y are the monster's cell. The cooldown is not among the packets returned: StrikeCooldown
// builds it apart, because it goes to the caster alone. The level is cut to 10 in the packet and
// has no bearing on the damage, which is kStrikeDamage at any level.
PracticeSkills::Packets PracticeSkills::Strike(uint32_t casterId, uint16_t skillId, uint16_t level, uint32_t monsterId,
                                               int x, int y, uint32_t now) const {
    if (skillId != kStrikeSkill) return {};
    tal::net::SkillCast cast;
    cast.casterId = casterId;
    cast.targetId = monsterId;
    cast.x = static_cast<uint16_t>(x);
    cast.y = static_cast<uint16_t>(y);
    cast.skillId = skillId;
    tal::net::SkillDamage damage;
    damage.skillId = skillId;
    damage.casterId = casterId;
    damage.targetId = monsterId;
    damage.serverTick = now;
    damage.casterDelay = 300;
    damage.targetDelay = 200;
    damage.damage = kStrikeDamage;
    damage.level = static_cast<int16_t>(std::min<uint16_t>(level, 10));
    return {tal::net::BuildSkillCast(cast), tal::net::BuildSkillDamage(damage)};
}

std::vector<uint8_t> PracticeSkills::StrikeCooldown() { return tal::net::BuildSkillCooldown(kStrikeSkill, kCooldownMs); }

// Refuses before it takes an id or stores a unit. A ward whose time is over still counts toward
// kMostWards until Expire has run, so Expire should be called first.
PracticeSkills::Packets PracticeSkills::Ward(uint32_t casterId, uint16_t skillId, uint16_t level, int x, int y,
                                             uint32_t now) {
    if (skillId != kWardSkill || units_.size() >= kMostWards) return {};
    tal::net::SkillCast cast;
    cast.casterId = casterId;
    cast.x = static_cast<uint16_t>(x);
    cast.y = static_cast<uint16_t>(y);
    cast.skillId = skillId;
    const uint32_t unitId = nextUnitId_++;
    // The sum may wrap, which the signed comparisons allow for. A ward set at 10000 ends at 13000:
    // Expire leaves it at 12999 and removes it at 13000.
    units_.push_back({unitId, now + kWardMs});
    const auto cellX = static_cast<int16_t>(x), cellY = static_cast<int16_t>(y);
    return {tal::net::BuildSkillCast(cast),
            tal::net::BuildSkillOnCell(skillId, casterId, std::min<uint16_t>(level, 10), cellX, cellY, now),
            tal::net::BuildGroundUnit(unitId, casterId, cellX, cellY, kWardUnitKind),
            WardScale(casterId, skillId, std::min<uint16_t>(level, 10), cellX, cellY)};
}

PracticeSkills::Packets PracticeSkills::Expire(uint32_t now) {
    Packets gone;
    std::erase_if(units_, [&](const Unit& unit) {
        if (!Reached(now, unit.endsAt)) return false;
        gone.push_back(tal::net::BuildGroundUnitGone(unit.id));
        return true;
    });
    return gone;
}

// Leaves due untouched when no ward stands. The time given may already have passed if Expire has
// not run since.
bool PracticeSkills::NextExpiry(uint32_t& due) const {
    if (units_.empty()) return false;
    due = units_.front().endsAt;
    for (const Unit& unit : units_)
        if (static_cast<int32_t>(unit.endsAt - due) < 0) due = unit.endsAt;
    return true;
}

}  // namespace tal::practice
