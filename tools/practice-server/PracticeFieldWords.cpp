/*
 * Builds the replies to the field words, each function taking the speaker's state and returning
 * packets for the speaker alone, for the whole map, or for both. A word that cannot apply, for
 * want of a monster, a caster or a usable argument, returns an empty reply. Most functions only
 * report; Bolt and Burst also lower the character's HP through TakeHit, and then tell the map of
 * the hit and the speaker of the HP left.
 */
#include "PracticeFieldWords.h"

#include "SampleMap.h"
#include "foundation/ByteWriter.h"
#include "network/GamePackets.h"
#include "network/SkillPackets.h"
#include "network/SkillUsePackets.h"

#include <algorithm>
#include <charconv>

namespace tal::practice {
namespace {

// Accepts a whole number from 0 to 5 with nothing after it; on failure kind keeps its value.
bool KindIn(const std::string& text, int32_t& kind) {
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < 0 || parsed > kHighestCellKind) return false;
    kind = parsed;
    return true;
}

constexpr uint32_t kBoltCasterDelay = 300;
constexpr uint32_t kBoltTargetDelay = 200;
constexpr int kHpStatus = 5;

// The hit taken: the HP the speaker has left, never below one.
int16_t TakeHit(ScenarioPlayer& player) {
    const int32_t before = player.character->hp;
    // Returns the HP really lost, so that the hit shown agrees with the HP left: 30 HP become 21
    // and give 9, 5 become 1 and give 4, and 1 stays 1 and gives 0. The callers make sure that
    // there is a character.
    player.character->hp = std::max<int32_t>(1, before - kBoltDamage);
    return static_cast<int16_t>(before - player.character->hp);
}

// The frame 0x0114 and 0x0115 share, up to the target delay.
void HitHead(tal::ByteWriter& w, uint16_t id, uint16_t skill, const ScenarioPlayer& player) {
    // The order of these writes is the packet's layout; each caller appends its own fields after
    // the target delay.
    w.U16(id);
    w.U16(skill);
    w.U32(player.castingNeighbour);
    w.U32(player.accountId);
    w.U32(player.serverTick);
    w.U32(kBoltCasterDelay);
    w.U32(kBoltTargetDelay);
}

}  // namespace

ScenarioReply Reach(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    if (!player.monsterInSight) return {};
    tal::ByteWriter w;
    w.U16(kOutOfReach);
    w.U32(player.nearestMonsterGid);
    w.I16(static_cast<int16_t>(player.nearestMonsterX));
    w.I16(static_cast<int16_t>(player.nearestMonsterY));
    w.I16(static_cast<int16_t>(player.x));
    w.I16(static_cast<int16_t>(player.y));
    w.I16(kHandReach);
    return {{w.Bytes()}, {}};
}

ScenarioReply Mire(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    const int x = player.x + 1, y = player.y;
    // Stands when no argument is given. "!mire 3" replaces it with 3, while "!mire 6" or "!mire
    // mud" sends nothing.
    int32_t kind = 1;
    // The cell's own kind is looked up in the sample map, so no earlier kind has to be remembered.
    if (argument == "off")
        kind = tal::tools::SampleCellType(x, y);
    else if (!argument.empty() && !KindIn(argument, kind))
        return {};
    tal::ByteWriter w;
    w.U16(kCellKind);
    w.I16(static_cast<int16_t>(x));
    w.I16(static_cast<int16_t>(y));
    w.I16(static_cast<int16_t>(kind));
    w.FixedString(player.mapName + ".gat", 16);
    // Everyone on the map sees the same ground.
    return {{}, {w.Bytes()}};
}

ScenarioReply Summon(ScenarioPlayer&, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kSummonResult);
    // The answer is fixed; neither the speaker nor the argument plays a part.
    w.U32(kSummonNotFound);
    return {{w.Bytes()}, {}};
}

ScenarioReply Herald(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    if (argument.empty()) return {};
    tal::ByteWriter w;
    w.U16(kHeraldNotice);
    w.U8(kHeraldKind);
    w.U16(kHeraldColour);
    // Longer text is cut to 265 bytes, one less than the field holds.
    w.FixedString(argument.substr(0, kHeraldTextBytes - 1), kHeraldTextBytes);
    return {{}, {w.Bytes()}};
}

ScenarioReply Caution(ScenarioPlayer&, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    // The id is the whole packet, as the line carries no text or number.
    w.U16(kCautionLine);
    return {{w.Bytes()}, {}};
}

ScenarioReply Health(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    // The check for a maximum of 0 also guards the division below.
    if (!player.monsterInSight || player.nearestMonsterMaxHp == 0) return {};
    // HP above the maximum is cut to it, so the gauge stays within 0 to 20.
    const uint64_t hp = std::min(player.nearestMonsterHp, player.nearestMonsterMaxHp);
    tal::ByteWriter w;
    w.U16(kHealthTwentieths);
    w.U32(player.nearestMonsterGid);
    // Multiplied before dividing, since whole-number division would otherwise lose the fraction:
    // 55 of 100 HP gives 1100 / 100 = 11. The result rounds down, so 4 of 100 shows 0 though the
    // monster lives.
    w.I8(static_cast<int8_t>(hp * 20 / player.nearestMonsterMaxHp));
    return {{w.Bytes()}, {}};
}

ScenarioReply Bolt(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    if (player.castingNeighbour == 0 || !player.character || player.dead) return {};
    // Taken first, because the hit packet needs the loss and the status value below needs the HP
    // after it.
    const int16_t damage = TakeHit(player);
    tal::net::SkillUseNotice use;
    use.skillId = kBoltSkill;
    use.value = 1;
    use.target = player.accountId;
    use.source = player.castingNeighbour;
    ScenarioReply reply;
    // Both branches send the same two steps to the map, the use of the skill and then its hit;
    // only the packet forms differ.
    if (player.olderForms) {
        reply.toMap.push_back(tal::net::BuildSkillUseNoticeShort(use));
        tal::ByteWriter w;
        HitHead(w, kSkillHitOld, kBoltSkill, player);
        w.I16(damage);
        w.I16(1);  // level
        w.I16(1);  // one hit
        w.U8(6);   // a skill's hit
        reply.toMap.push_back(w.Bytes());
    } else {
        reply.toMap.push_back(tal::net::BuildSkillUseNotice(use));
        tal::net::SkillDamage hit;
        hit.skillId = kBoltSkill;
        hit.casterId = player.castingNeighbour;
        hit.targetId = player.accountId;
        hit.serverTick = player.serverTick;
        hit.casterDelay = kBoltCasterDelay;
        hit.targetDelay = kBoltTargetDelay;
        hit.damage = damage;
        hit.level = 1;
        reply.toMap.push_back(tal::net::BuildSkillDamage(hit));
    }
    // Goes to the speaker alone, with the HP that TakeHit left.
    reply.toPlayer.push_back(tal::net::BuildStatusValue(kHpStatus, player.character->hp));
    return reply;
}

ScenarioReply Burst(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    // The same conditions as for Bolt, tested before TakeHit so that a refused burst costs no HP.
    if (player.castingNeighbour == 0 || !player.character || player.dead) return {};
    const int16_t damage = TakeHit(player);
    tal::ByteWriter w;
    // Unlike Bolt, one form serves both maps and no skill-use notice goes ahead of it. The
    // speaker's cell stands between the shared head and the damage.
    HitHead(w, kSkillHitAtCell, kBurstSkill, player);
    w.I16(static_cast<int16_t>(player.x));
    w.I16(static_cast<int16_t>(player.y));
    w.I16(damage);
    w.I16(1);  // level
    w.I16(1);  // one hit
    w.U8(6);   // a skill's hit
    ScenarioReply reply;
    reply.toMap.push_back(w.Bytes());
    reply.toPlayer.push_back(tal::net::BuildStatusValue(kHpStatus, player.character->hp));
    return reply;
}

}  // namespace tal::practice
