/*
 * Answers three questions for the companion AI from what the host reports: whether an actor can be
 * seen, whether it is an enemy, and which cell to use a skill from. Nothing is stored here; each
 * call asks the host again, and an actor that cannot be found yields the negative answer or leaves
 * the caller's value as it was. AdjustAIPosition builds on AdjustAIAttackRange.
 */
#include "script/CompanionAIRules.h"

#include <cmath>

namespace tal::ai {
namespace {

constexpr uint32_t kHidingBits = (1u << 6) | (1u << 1) | (1u << 2);

bool IsMonsterJob(int job) { return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999); }

}  // namespace

bool IsHidden(const AIActor& actor) { return (actor.optionWord & kHidingBits) != 0; }

bool IsVisibleToAI(CompanionAIHost& host, uint32_t id) {
    if (id == host.GetPlayerId() || id == host.GetCompanionId(kHomunculusAI) || host.IsMarkedActor(id)) return true;
    AIActor actor;
    // Map flag 3 replaces the party and guild tests with an equal side byte. Without it a party
    // member is visible even when no actor is found, and guilds count only under flag 2.
    if (!host.GetMapKindFlag(3)) {
        if (host.IsActivePartyMember(id)) return true;
        return host.GetMapKindFlag(2) && host.FindActor(id, actor) &&
               (host.IsPlayerId(static_cast<uint32_t>(actor.guildId)) || host.IsAllyGuild(actor.guildId));
    }
    AIActor player;
    return host.FindActor(id, actor) && host.FindPlayerActor(player) && actor.side == player.side;
}

int IsMonster(CompanionAIHost& host, uint32_t id) {
    AIActor actor;
    if (!host.FindActor(id, actor)) return 0;
    const int job = actor.renderJob;
    if (IsMonsterJob(job)) {
        if (actor.objectKind == 7 || actor.objectKind == 9 || actor.objectKind == 10) return 0;
        return IsHidden(actor) ? 0 : 1;
    }
    if (!host.IsPlayerJob(job)) return 0;
    // With none of flags 1, 2 and 4 set, a player is not an enemy; 1 or 4 takes precedence over 2.
    bool enemy = false;
    if (host.GetMapKindFlag(1) || host.GetMapKindFlag(4))
        enemy = !host.IsActivePartyMember(actor.id);
    else if (host.GetMapKindFlag(2))
        enemy = !host.IsPlayerId(static_cast<uint32_t>(actor.guildId));
    return enemy && !IsHidden(actor) ? 1 : 0;
}

int AdjustAIAttackRange(CompanionAIHost& host, uint32_t companionId, int range) {
    AIActor companion, linked;
    if (host.FindActor(companionId, companion) && host.FindActor(companion.linkedId, linked) &&
        range < linked.locationRadius)
        return linked.locationRadius;
    return range;
}

void AdjustAIPosition(CompanionAIHost& host, uint32_t companionId, const AIActor* target, int& x, int& y,
                      int skillId, int skillLevel) {
    if (!target || target->id == host.GetPlayerId() || host.IsCompanionId(target->id)) return;
    AIActor companion;
    if (!host.FindActor(companionId, companion)) return;
    // Without a skill the range starts at 0, so only a linked actor's radius can move the cell.
    int range = skillId != 0 ? host.GetSkillAttackRange(skillId, skillLevel) : 0;
    range = AdjustAIAttackRange(host, companionId, range);
    if (range <= 0) return;

    const float dx = static_cast<float>(companion.cellX - x);
    const float dy = static_cast<float>(companion.cellY - y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Standing on the target's cell leaves no direction to step back in.
    if (!(distance > 0.0f)) return;
    const int oldX = x, oldY = y;
    // Companion (10,10), target cell (16,18), range 5: the offset is (-6,-8), the distance 10, and
    // the cell becomes (13,14).
    x = static_cast<int>(static_cast<float>(x) + static_cast<float>(range) * dx / distance);
    y = static_cast<int>(static_cast<float>(y) + static_cast<float>(range) * dy / distance);
    if (!host.IsReachableCell(x, y) && !host.FindReachableCellToward(x, y)) {
        x = oldX;
        y = oldY;
    }
}

int OwnCompanionKind(CompanionAIHost& host, uint32_t id) {
    // Must come before the comparisons, since the host reports a missing companion with these same
    // values.
    if (id == 0 || id == 0xFFFFFFFFu) return -1;  // the values that mean "none"
    if (id == host.GetCompanionId(kHomunculusAI)) return kHomunculusAI;
    if (id == host.GetCompanionId(kMercenaryAI)) return kMercenaryAI;
    return -1;
}

}  // namespace tal::ai
