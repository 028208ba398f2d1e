/*
 * Advances a player character by one tick, with the state deciding how its motion goes on. An
 * expired freeze is lifted first, then CheckVanish may end the step with false; states not handled
 * here go to the base actor's step.
 */
#include "actor/PcStateStep.h"

#include "actor/ActorHelpers.h"
#include "actor/CGameActor.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

namespace tal {

namespace {

// The attack-like states end in a stand once their motion has played.
bool StandWhenDone(CGameActor& pc) {
    pc.ProcessMotion();
    if (pc.motionDone) pc.SetState(CGameActor::kStand, 1);
    return true;
}

}  // namespace

bool StepPcState(CGameActor& pc, uint32_t now, PcKind kind) {
    if (pc.frozenUntil && TicksSince(now, pc.frozenUntil) > 0) {
        pc.motionFrozen = 0;
        pc.frozenUntil = 0;
    }
    if (!pc.CheckVanish()) return false;
    const bool poses = kind == PcKind::kSprite;
    switch (pc.state) {
        case CGameActor::kAttack:
        case CGameActor::kAttack3:
            return StandWhenDone(pc);
        case CGameActor::kPose45:
            if (!poses) break;
            return StandWhenDone(pc);
        case CGameActor::kDead:
            pc.timedMotionOn = pc.stagedMotionOn = 0;
            pc.motionFrozen = 0;
            pc.ProcessMotion();
            return true;
        case CGameActor::kSit:
            pc.ProcessMotion();
            return true;
        case CGameActor::kFaceTarget:
            pc.ProcessMotion();
            // Elapsed ticks 0 to 23 pass, then 816 to 839 (34 x 24), so the target is looked up
            // and faced only in short, spaced windows.
            if (pc.targetGid && (TicksSince(now, pc.motionStartTime) / 24) % 34 == 0) {
                CWorld* world = CurrentWorld();
                if (CGameActor* target = world ? world->GetActorByAID(pc.targetGid) : nullptr)
                    pc.FaceTo(target->pos[0], target->pos[2]);
            }
            return true;
        case CGameActor::kAttackChain:
            if (!poses) break;
            pc.ProcessMotion();
            // The state is written directly, without SetState, so the next tick takes the kAttack
            // branch.
            if (pc.motionDone) pc.state = CGameActor::kAttack;
            return true;
        default:
            break;
    }
    // The qualified name runs CGameActor's own version, even where a subclass overrides it.
    return pc.CGameActor::ProcessState(now);
}

}  // namespace tal
