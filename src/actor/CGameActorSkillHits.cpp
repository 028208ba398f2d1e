// A skill used on a target: the caster turns and plays the skill's motion

#include "actor/ActorHelpers.h"
// and effects and queues the hits on the target as a plain attack does,
// with the skill's own hit effects, due times and queue messages, and the
// staged motions, sounds and extra effects of some twenty skills.
#include "actor/ActorSkillEffectStage.h"
#include "actor/CGameActor.h"
#include "foundation/SaturatingInt.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Skills whose casters show no cast effect.
bool IsSkillWithCastEffect(int skill) {
    // The result is negated: true means the skill does show a cast effect. Skill 21 gives false,
    // skill 22 gives true.
    return !((skill >= 11 && skill <= 21) ||
             tal::OneOf(skill, {27, 29, 30, 32, 33, 77, 86, 340, 690, 731, 2008, 2533, 2534, 2536, 5004}));
}

void PlayAtListener(const char* name) {
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->PlayWave(name, 0.0f, 0.0f, 0.0f, 250.0f, 40.0f, 1.0f);
}

}  // namespace

// Unpacks the record, turns and animates the caster, then queues the hits. One HitRecord on the
// stack is refilled for successive hits and sent by address, so a receiver that needs it after the
// call must hold its own copy. The caster's effects come before the target test, so they also play
// when the target is not found.
void CGameActor::OnSkillHit(const SkillHitRecord& record) {
    const auto& w = record.words;
    const int skill = w[0];
    // A count outside 1 to 36 becomes 1, which also keeps the division below away from zero.
    int count = w[6] >= 1 && w[6] <= 36 ? w[6] : 1;
    // Skill 56 uses the sent hit count as its level. It is read here because count may be lowered
    // to 1 further down.
    const int level = skill == 56 ? count : w[5];
    // Whole-number share per hit: 1000 over 3 hits gives 333 each, and the remainder is not dealt
    // out.
    const int hit = w[1] / count;
    targetGid = static_cast<uint32_t>(w[3]);
    CGameActor* target = FindHitTarget(targetGid);
    float aim[3];
    if (target)
        std::copy(target->pos, target->pos + 3, aim);
    else
        GetTargetPos(targetGid, aim);
    if (target) {
        auto fly = [&](size_t slot) {
            if (CGameObject* effect = Resolve(linked[slot]))
                effect->SendMsg(this, 29, reinterpret_cast<intptr_t>(target->pos));
        };
        if (skill == 129 || skill == 381) fly(0);
        if (skill == 2243 || skill == 2244) fly(1);
    }
    const int type = w[2];
    // Multiple hits are kept for types 8, 9 and 13. The share per hit has already been worked out
    // with the count as sent.
    if (type != 8 && type != 9 && type != 13) count = 1;
    if (skill == 2288) SetSkipArrowOnce(true);
    // Types 4, 5, 6, 8, 9, 13 and 14 go on; others end here, after the target id and the arrow
    // flag have been set.
    if (type < 4 || type > 14 || type == 7 || type == 10 || type == 11 || type == 12) return;
    CGameState& game = GetGameState();
    const uint32_t now = ActorNow();
    HitRecord h;
    h.targetGid = targetGid;
    h.sourceGid = gid;
    h.cellX = w[7];
    h.cellY = w[8];
    h.amount = hit;
    h.amount2 = level;
    // Scales word 10 so that 288 means 1.0; 144 gives 0.5.
    h.hurtFactor = static_cast<float>(w[10]) / 288.0f;
    h.blueNumber = 0;
    // Hands the shared record to the target, and does nothing when there is no target.
    auto queue = [&](int64_t msg, int64_t total) {
        if (target) target->SendMsg(this, msg, reinterpret_cast<intptr_t>(&h), total);
    };
    ActorSkillEffectStage stage;
    // For most skills these two types end here: one hit is queued without a cast motion or a turn.
    // The exempt skills, and casts whose target is not found, fall through to the full staging.
    if (type == 5 || type == 14) {
        game.PlaySkillHitEffect(stage, skill, count, this, target);
        static const std::initializer_list<int> kExempt = {11,   47,   273,  413,  732,  2258, 2284, 2307, 2328,
                                                           2329, 2332, 2337, 2476, 2576, 3006, 3007, 5026, 5046};
        if (target && !tal::OneOf(skill, kExempt)) {
            h.message = type == 5 ? 96 : 97;
            // A negative or absurd delay (bad motion data) wraps as an int, never through a float cast.
            const float delay = attackFrame * motionSpeed * 24.0f;
            // The hit lands when the motion reaches its attack frame, at 24 clock units a frame:
            // frame 5 at motion speed 1 gives 120.
            h.dueTime = now + static_cast<uint32_t>(tal::SaturatingInt(delay, 1.0e9f));
            h.effectId = h.effectId2 = -1;
            queue(27, 0);
            return;
        }
        if (!target && type == 5 && tal::OneOf(skill, {739, 2450, 2477, 5030})) return;
        if (!target && type == 14 && tal::OneOf(skill, {739, 2450})) return;
    }
    auto [effectKind, motionState] = game.GetSkillEffectKind(skill);
    // The speed is set before the state is entered, and the delay is computed after both, because
    // SetState renews attackFrame for the attack states.
    if (!tal::OneOf(skill, {490, 2256, 2257, 3009})) SetAttackMotionSpeed(w[9]);
    if (!tal::OneOf(skill, {143, 263, 271, 272, 273, 371, 2326, 2328, 2329, 2579})) SetState(motionState, 1);
    // A level of -2 suppresses the cast effect.
    if (IsSkillWithCastEffect(skill) && level != -2)
        if (CGameObject* effect = LaunchEffect(effectKind)) effect->SendMsg(this, 44, count);
    if (type != 5) game.PlaySkillHitEffect(stage, skill, count, this, target);
    if (target && target != this) FaceTo(aim[0], aim[2]);
    const int r = GetRenderJob();
    int delay = static_cast<int>(attackFrame * motionSpeed * 24.0f);
    // These two jobs hit 192 later, as much as eight frames at motion speed 1.
    if (r == 1016 || r == 1420) delay += 192;
    // Everything below uses the target without testing it again.
    if (!target) return;
    if (CGameObject* effect = LaunchEffect(game.GetSkillCasterEffect(skill))) {
        effect->SendMsg(this, 44, count);
        effect->SendMsg(this, 14, reinterpret_cast<intptr_t>(aim));
    }
    int second = game.GetSkillTargetEffect(skill);
    // Effect 186 varies with the level: level 3 gives 185 + 3 = 188, and level 1 keeps 186.
    if (second == 186 && level >= 2 && level <= 5) second = 185 + level;
    // The starting value by skill range, -1 or 0; the switch below replaces it for single skills.
    int hitEffect = (skill >= 411 && skill <= 472) || skill >= 493 ? -1 : 0;
    int hitType = type;
    switch (skill) {
        case 7: case 17: case 19: hitEffect = 49; break;
        case 14: case 15: hitEffect = 51; break;
        case 20: hitEffect = 52; break;
        case 54:
            if (hit != 0) {
                hitEffect = 152;
                second = -1;
            }
            break;
        case 56: case 57: case 58: case 59: case 129: case 184: case 185: case 186: case 187: case 188: case 189:
        case 347: case 397: case 654:
            hitEffect = -1;
            break;
        case 90: case 91: case 770: hitEffect = 147; break;
        case 136: case 2022: hitEffect = 0; break;
        case 190: case 2600: case 2602: hitEffect = 180; break;
        case 467: case 468: hitEffect = 549; break;
        case 2307: second = 1411; break;
        case 2414: hitEffect = 1593; break;
        // Type 10 was turned away above, so this skill is the one way to reach message 93 below.
        case 170: hitType = 10; break;
        default: break;
    }
    // The message the target answers when the queued hit falls due. SendMsg passes all of these
    // values to ShowHit.
    int message = 96;
    switch (hitType) {
        case 4: case 9: message = 39; break;
        case 6: message = 97; break;
        case 10: message = 93; break;
        case 13: message = 148; break;
        default: break;
    }
    h.message = message;
    h.dueTime = now + static_cast<uint32_t>(delay);
    h.effectId = hitEffect;
    h.effectId2 = second;
    if (skill == 77) h.dueTime += 500;
    // Queues the first hit. Some skills push the due time back, and that shift carries over to the
    // later hits, which add to the same field.
    switch (skill) {
        case 2219: h.dueTime += 500; queue(27, hit); break;
        case 2218: case 273: case 371: case 2328: case 2329: case 2330: queue(27, hit); break;
        case 2220: h.dueTime += 1000; queue(27, hit); break;
        case 2221: h.dueTime += 1500; queue(27, hit); break;
        case 415: case 417: case 2592: case 2593: h.dueTime += 300; queue(130, hit); break;
        case 413: case 419: case 421: case 2332: case 2336: case 2342: case 2576: case 2580: queue(130, hit); break;
        // A single hit sends 0 as its total; with several hits the running total starts at one
        // share.
        default: queue(27, count == 1 ? 0 : hit); break;
    }
    // The target effect belongs to the first hit, so it is cleared before the later ones.
    h.effectId2 = -1;
    const int own = game.FindPairValue(static_cast<int>(gid));
    // Stages a pose over the motion SetState began, so it has to run after it. A ticks value of 0
    // leaves the step time unchanged.
    auto timed = [&](int ticks, int action, int first, int last, int hold, int holdFrame, int ms) {
        if (ticks) seqStepTicks = static_cast<uint8_t>(ticks);
        SetTimedMotion(action, first, last, hold, holdFrame, 1, static_cast<uint32_t>(ms), 0);
    };
    auto onTarget = [&](int id) { target->LaunchEffect(id); };
    switch (skill) {
        case 263: timed(4, 88, 0, 7, 88, 7, own); break;
        case 266: case 267: case 2518:
            if (r >= 4217 && r <= 4221)
                timed(10, 88, 4, 5, 88, 5, 1100);
            else
                timed(10, 96, 3, 4, 96, 4, 1100);
            break;
        case 271:
            timed(4, 88, 0, 7, 88, 7, 3500);
            // Makes the coming walk keep this pose and end in a sitting one: SetState skips the
            // walk action while the flag is set.
            sitAfterWalk = 1;
            break;
        case 272:
            timed(0, 96, 5, 5, 96, 5, own);
            onTarget(262);
            LaunchEffect(263);
            onTarget(273);
            break;
        case 273:
            timed(6, 96, 1, 2, 96, 2, own);
            tal::ToMode(122);
            PlayAtListener("effect\\mon_\xb8\xcd\xb7\xe6\xb0\xfa\xb0\xad.wav");
            LaunchEffect(263);
            LaunchEffect(330);
            break;
        case 370:
            timed(0, 96, 3, 4, 96, 4, 1);
            tal::ToMode(122);
            PlayAtListener("effect\\\xb8\xcd\xc8\xa3\xb0\xe6\xc6\xc4\xbb\xea.wav");
            onTarget(376);
            break;
        case 371:
            timed(6, 96, 4, 4, 96, 4, own);
            tal::ToMode(122);
            LaunchEffect(377);
            LaunchEffect(263);
            break;
        case 372:
            LaunchEffect(263);
            if (CGameObject* effect = LaunchEffect(512)) effect->SendMsg(this, 14, reinterpret_cast<intptr_t>(target->pos));
            break;
        case 2326: timed(6, 96, 4, 4, 96, 4, own); break;
        case 2327: case 2330: timed(6, 96, 5, 5, 96, 5, own); break;
        case 2328:
            timed(6, 96, 1, 2, 96, 2, own);
            // The sound and both effects are skipped while effect 888 is still attached, so
            // repeated casts do not pile up.
            if (!HasEffect(888)) {
                tal::ToMode(122);
                PlayAtListener("effect\\SR_EARTHSHAKER.wav");
                LaunchEffect(886);
                LaunchEffect(888);
            }
            break;
        case 2329:
            timed(6, 96, 3, 3, 96, 3, own);
            tal::ToMode(122);
            PlayAtListener("effect\\SR_FALLENEMPIRE.wav");
            LaunchEffect(886);
            LaunchEffect(887);
            break;
        case 2332:
            if (target != this) {
                onTarget(549);
                onTarget(550);
                if (CGameObject* effect = LaunchEffect(891))
                    effect->SendMsg(this, 14, reinterpret_cast<intptr_t>(target->pos));
            }
            break;
        case 2559:
            onTarget(262);
            onTarget(273);
            break;
        case 2564: timed(4, 88, 0, 7, 88, 7, 3500); break;
        default: break;
    }
    if (count <= 1 || !(type == 6 || type == 8 || type == 9 || type == 13)) return;
    // The same twelve skills whose first hit was queued with 130 use 133 for the rest.
    const bool queue133 = tal::OneOf(skill, {413, 415, 417, 419, 421, 2332, 2336, 2342, 2576, 2580, 2592, 2593});
    int64_t total = hit;
    const bool alternative = GetActorViewOptions().alternativeEffects == 1;
    // Starts at 1 because the first hit is already queued. Due time and total both accumulate:
    // with a share of 100 and 3 hits, the totals sent are 100, 200 and 300.
    for (int i = 1; i < count; ++i) {
        h.dueTime += static_cast<uint32_t>(g_multiHitInterval + (skill == 56 ? 80 : 0));
        h.effectId2 = -1;
        h.amount = hit;
        total += hit;
        h.message = message;
        switch (skill) {
            case 272: h.effectId2 = 122; break;
            case 372: {
                // A copy goes to the caster itself, due at the same moment as this hit. Message
                // 108 makes it run AttackFromFrame4, so the attack motion restarts with the hit.
                // The copy leaves the target's record as it was.
                HitRecord restart = h;
                restart.message = 108;
                SendMsg(this, 27, reinterpret_cast<intptr_t>(&restart), 0);
                h.message = message;
                break;
            }
            case 2211: h.effectId2 = alternative ? -1 : 1298; break;
            case 2213:
                // The effects show on hits i = 1, 3, 5 and so on. The others must clear effectId
                // themselves, since the loop resets just effectId2.
                if ((i - 1) % 2 == 0) {
                    h.effectId = alternative ? 1537 : 1416;
                    h.effectId2 = alternative ? 1538 : 1417;
                } else {
                    h.effectId = -1;
                }
                break;
            default: break;
        }
        queue(queue133 ? 133 : 27, total);
    }
}
