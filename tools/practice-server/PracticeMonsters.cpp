// The map's monsters and wanderer: their steps when due, a monster's
// appearance with its gauge, a blow or a skill on one, and the probe.
#include "PracticeClient.h"
#include "PracticeCompanion.h"
#include "network/AppearancePackets.h"
#include "network/GamePackets.h"
#include "network/SkillPackets.h"

#include <vector>

namespace tal::practice {

void PracticeServer::MoveMonsters(uint32_t now) {
    for (Actor& m : monsters_) Wander(m, now);
    Wander(wanderer_, now);
}

void PracticeServer::Wander(Actor& m, uint32_t now) {
    using namespace tal::net;
    if (static_cast<int32_t>(now - m.nextMoveAt) < 0) return;
    std::uniform_int_distribution<int> step(-4, 4), pause(1500, 3500);
    m.nextMoveAt = now + static_cast<uint32_t>(pause(random_));
    const int x = std::clamp(m.x + step(random_), 30, 70), y = std::clamp(m.y + step(random_), 30, 70);
    if (!Walkable(x, y) || (x == m.x && y == m.y)) return;
    ToMap(BuildActorMove({m.gid, {m.x, m.y, x, y, 8, 8}, now}), nullptr);
    m.x = x;
    m.y = y;
}

std::vector<uint8_t> PracticeServer::MonsterAppearance(const Actor& monster) const {
    using namespace tal::net;
    Appearance a;
    a.id = kActorStandingV3;
    a.objectType = monster.info.kind;
    a.gid = monster.gid;
    a.speed = monster.info.speed;
    a.job = monster.info.job;
    a.option = monster.option;
    a.x = monster.x;
    a.y = monster.y;
    a.level = monster.info.level;
    a.maxHp = monster.maxHp;
    a.hp = monster.hp;
    a.gaugeFlag = 1;
    a.name = monster.info.name;
    return BuildAppearance(a);
}

int32_t PracticeServer::HitMonster(uint32_t gid) {
    using namespace tal::net;
    constexpr uint32_t kDamage = 7;
    for (Actor& m : monsters_) {
        if (m.gid != gid) continue;
        // A practice monster falls and stands up whole at once: its last HP
        // counts as felled for the hunting quests.
        const bool fell = m.hp <= kDamage;
        m.hp = fell ? m.maxHp : m.hp - kDamage;
        ToMap(BuildHpGauge(m.gid, m.hp, m.maxHp), nullptr);
        return fell ? m.info.job : 0;
    }
    return 0;
}

void PracticeServer::Probe(Client& client, const Actor* monster) {
    // The chat word probes the monster nearest to the player.
    if (!monster) {
        auto distance = [&](const Actor& m) { return std::abs(m.x - client.x) + std::abs(m.y - client.y); };
        auto nearest = std::min_element(monsters_.begin(), monsters_.end(),
                                        [&](const Actor& a, const Actor& b) { return distance(a) < distance(b); });
        if (nearest == monsters_.end()) return;
        monster = &*nearest;
    }
    Queue(client, tal::practice::BuildMonsterInformation(
                      {monster->info.job, monster->info.level, static_cast<int32_t>(monster->hp)}));
}

void PracticeServer::UseSkill(Client& client, const std::vector<uint8_t>& packet) {
    using namespace tal::net;
    if (!client.ready) return;
    const int n = static_cast<int>(packet.size());
    uint16_t level = 0, skill = 0, x = 0, y = 0;
    uint32_t target = 0;
    if (ReadSkillOnCellRequest(packet.data(), n, level, skill, x, y) && Walkable(x, y)) {
        for (const std::vector<uint8_t>& notice : skills_.Ward(client.accountId, skill, level, x, y, Now()))
            ToMap(notice, nullptr);
        return;
    }
    if (!ReadSkillOnActorRequest(packet.data(), n, level, skill, target)) return;
    auto monster = std::find_if(monsters_.begin(), monsters_.end(), [&](const Actor& m) { return m.gid == target; });
    if (monster == monsters_.end()) return;
    if (skill == tal::practice::kMonsterProbeSkill) return Probe(client, &*monster);
    const auto notices = skills_.Strike(client.accountId, skill, level, target, monster->x, monster->y, Now());
    if (notices.empty()) return;
    for (const std::vector<uint8_t>& notice : notices) ToMap(notice, nullptr);
    Queue(client, PracticeSkills::StrikeCooldown());
}

}  // namespace tal::practice
