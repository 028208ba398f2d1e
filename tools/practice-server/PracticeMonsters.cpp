// The map's monsters and wanderer: their steps when due, a monster's
// appearance with its gauge, a blow or a skill on one (the held attacks, a
// fall and the return), and the probe.
#include "PracticeClient.h"
#include "PracticeCombat.h"
#include "PracticeCompanion.h"
#include "PracticeProgressNotices.h"
#include "PracticeQuests.h"
#include "network/AppearancePackets.h"
#include "network/GamePackets.h"
#include "network/SkillPackets.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace tal::practice {

void PracticeServer::MoveMonsters(uint32_t now) {
    for (Actor& m : monsters_) Wander(m, now);
    Wander(wanderer_, now);
}

void PracticeServer::Wander(Actor& m, uint32_t now) {
    using namespace tal::net;
    // The signed difference keeps working when the 32-bit clock wraps: with nextMoveAt at
    // 0xFFFFFFF0 and now at 5 it is 21, so the step is due.
    if (static_cast<int32_t>(now - m.nextMoveAt) < 0) return;
    std::uniform_int_distribution<int> step(-4, 4), pause(1500, 3500);
    // The next time is set before the step is tried, so a blocked or empty step waits out a full
    // pause instead of retrying on the next call.
    m.nextMoveAt = now + static_cast<uint32_t>(pause(random_));
    // Steps reach up to 4 cells each way but stay within 30 to 70: from x = 69 a step of 4 gives
    // 73, held at 70.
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

// Strikes once and, for a held attack, registers the target so that DealHeldAttacks goes on
// striking. The old hold is released first, so a new attack order replaces it even if its target
// is gone.
void PracticeServer::Attack(Client& client, uint32_t target, uint8_t action) {
    if (action != tal::practice::kAttackOnce && action != tal::practice::kAttackHeld) return;
    heldAttacks_.Release(client.accountId);
    const bool hit = HitMonster(client, target, client.status.AttackDamage(), true);
    // HitMonster also returns true when the blow felled the monster, which has then left
    // monsters_; looking it up again keeps a hold from being placed on a fallen target.
    if (hit && action == tal::practice::kAttackHeld && std::any_of(monsters_.begin(), monsters_.end(), [&](const Actor& m) {
            return m.gid == target;
        }))
        heldAttacks_.Hold(client.accountId, target, Now());
    // Every blow asked for counts for the strike achievement.
    for (const std::vector<uint8_t>& update : client.achievements.Strike(static_cast<int32_t>(std::time(nullptr))))
        Queue(client, update);
}

// Takes the damage off, sends the new gauge and, on a fall, handles the rewards and the later
// return. It returns false only when no such monster stands on the map. Pass shown as false when
// the blow has already been shown by other packets, as a skill's notices do.
bool PracticeServer::HitMonster(Client& client, uint32_t gid, int damage, bool shown) {
    auto m = std::find_if(monsters_.begin(), monsters_.end(), [gid](const Actor& a) { return a.gid == gid; });
    if (m == monsters_.end()) return false;
    const uint32_t now = Now();
    if (shown) ToMap(tal::practice::BuildBlow(client.accountId, gid, damage, now), nullptr);
    const bool fell = tal::practice::TakeBlow(m->hp, damage);
    ToMap(tal::net::BuildHpGauge(m->gid, m->hp, m->maxHp), nullptr);
    // A monster under attack stands and takes it.
    if (static_cast<int32_t>(m->nextMoveAt - (now + tal::practice::kHeldStillMs)) < 0) m->nextMoveAt = now + tal::practice::kHeldStillMs;
    if (!fell) return true;
    // Copied before the erase, which makes m invalid; everything below must read the copy.
    const Actor felled = *m;
    monsters_.erase(m);
    fallen_.push_back(felled);
    fallen_.back().returnsAt = now + tal::practice::kMonsterReturnMs;
    // Ends the hold of every player striking this monster, not just the one who felled it.
    heldAttacks_.ReleaseTarget(gid);
    ToMap(tal::net::BuildActorVanish(gid, 1), nullptr);
    const tal::practice::FellReward reward = tal::practice::RewardOf(felled.info.level);
    // Kept because Gain may raise the level; TellLevel runs only if it did.
    const int before = client.status.baseLevel;
    for (const std::vector<uint8_t>& value : client.status.Gain(reward.base, reward.job)) Queue(client, value);
    Queue(client, tal::practice::BuildGainLine(client.accountId, reward.base, reward.job));
    if (client.status.baseLevel != before) TellLevel(client);
    for (const std::vector<uint8_t>& count : tal::practice::HuntOnFall(client.marshHunted, felled.info.job))
        Queue(client, count);
    SaveHoldings(client);
    return true;
}

void PracticeServer::DealHeldAttacks(uint32_t now) {
    for (const auto& [attacker, target] : heldAttacks_.Due(now)) {
        // A hold ends when its player has left the map, is not ready or is dead, or when the
        // target is gone. If two players are due on one monster and the first fells it, the
        // second's blow finds nothing and lands here too.
        Client* client = OnMapClient(attacker);
        if (!client || !client->ready || client->dead || !HitMonster(*client, target, client->status.AttackDamage(), true))
            heldAttacks_.Release(attacker);
    }
}

void PracticeServer::ReturnFallen(uint32_t now) {
    bool returned = false;
    // Erasing yields the next element, so the iterator moves on by itself only when an entry
    // stays.
    for (auto it = fallen_.begin(); it != fallen_.end();) {
        if (static_cast<int32_t>(now - it->returnsAt) < 0) {
            ++it;
            continue;
        }
        Actor m = *it;
        it = fallen_.erase(it);
        // The monster comes back under a new id, set in both places that hold it, with full health
        // and on the cell where it fell.
        m.gid = m.info.gid = tal::practice::ReturnedMonsterId(m.gid, options_.monsterCount);
        m.hp = m.maxHp;
        m.returnsAt = 0;
        m.nextMoveAt = now + 1500;
        monsters_.push_back(m);
        ToMap(MonsterAppearance(m), nullptr);
        returned = true;
    }
    // Returned monsters were added at the end, so the list is put back in order of id.
    if (returned)
        std::sort(monsters_.begin(), monsters_.end(), [](const Actor& a, const Actor& b) { return a.gid < b.gid; });
}

void PracticeServer::Probe(Client& client, const Actor* monster) {
    // The chat word probes the monster nearest to the player.
    if (!monster) {
        // Distance is the sum of both axes: from (50, 50) a monster at (53, 51) is 4 away and
        // beats one at (50, 55), which is 5. On a tie the first in the list wins.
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
    // The packet is tried as a skill on a cell first; if it is not one, or the cell cannot be
    // walked on, it is tried as a skill on a monster.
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
    // No notices means the skill did not take effect, so there is neither cooldown nor damage.
    if (notices.empty()) return;
    for (const std::vector<uint8_t>& notice : notices) ToMap(notice, nullptr);
    Queue(client, PracticeSkills::StrikeCooldown());
    // This comes last because a fall erases the monster and would leave the iterator invalid. The
    // notices already showed the strike, so no separate blow is sent.
    HitMonster(client, target, PracticeSkills::kStrikeDamage, false);
}

}  // namespace tal::practice
