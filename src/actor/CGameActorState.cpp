// The actor's 52 states: entering a state (action group, animation, clock),

#include "actor/ActorHelpers.h"
// the per-tick processing, and the walk along a server path by server time.
#include "actor/CGameActor.h"
#include "gamestate/AccountLists.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "resource/C3dAttr.h"
#include "resource/CActRes.h"
#include "world/CPathFinder.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Server ticks compare by their difference: the clock wraps.
}  // namespace

// Called by SetState for the states it has no case for, with g as their action group. It fills in
// a timed pose, one frame range followed by a held frame, or a staged one, five single frames in
// turn. A state not listed here changes nothing.
void CGameActor::EnterTimedPose(int s, int g) {
    const int r = GetRenderJob();
    auto timed = [&](int ticks, int first, int last, int holdAction, int holdFrame, uint32_t ms, int loop) {
        seqStepTicks = static_cast<uint8_t>(ticks);
        SetTimedMotion(g, first, last, holdAction, holdFrame, 1, ms, loop);
    };
    // All five stages use one action: the state's group, unless an action is given, as state 31
    // does with 80.
    auto staged = [&](int ticks, int f0, int f1, int f2, int f3, int f4, uint32_t ms, int action = -1) {
        seqStepTicks = static_cast<uint8_t>(ticks);
        const int a = action < 0 ? g : action;
        SetStagedMotion(a, f0, a, f1, a, f2, a, f3, a, f4, 1, ms, 0);
    };
    switch (s) {
        case 16: timed(10, 1, 3, 0, 0, 99999999, 1); break;
        case 17: timed(10, 1, 3, g, 1, 99999999, 1); break;
        case 18: timed(10, 0, 0, g, 0, 3000, 0); break;
        case 19:
            staged(10, 0, 0, 0, 1, 1, 3000);
            if (!(r >= 4217 && r <= 4221)) {
                // The old effects are removed first, so that entering the pose again does not
                // stack them.
                RemoveAttachedEffects(446);
                RemoveAttachedEffects(445);
                LaunchEffect(445);
                LaunchEffect(411);
            }
            break;
        case 20:
            staged(10, 1, 1, 1, 1, 5, 3000);
            // Changes the fifth stage alone to action 8, and must follow staged, which gives all
            // five stages the same action.
            stageAction[4] = 8;
            break;
        case 21: case 22: case 23: case 24: case 25: {
            // Indexed by state minus 21: state 21 holds frame 0, state 24 frame 4 and state 25
            // frame 1.
            static constexpr int kFrames[] = {0, 2, 3, 4, 1};
            const int f = kFrames[s - 21];
            timed(10, f, f, g, f, 2000, 0);
            LaunchEffect(449);
            break;
        }
        case 26:
            if (r == 4049 || r == 4227 || r == 4240 || r == 4242)
                staged(4, 4, 5, 6, 7, 2, 500);
            else
                staged(4, 2, 3, 4, 4, 4, 500);
            break;
        case 27: timed(10, 5, 5, g, 5, 3000, 0); break;
        case 28: staged(10, 0, 1, 2, 3, 4, 1000); break;
        case 30: timed(10, 1, 1, g, 1, 2000, 0); break;
        case 31: staged(5, 3, 5, 7, 8, 2, 500, 80); break;
        case 32: staged(5, 4, 5, 6, 7, 2, 500); break;
        case 33: timed(10, 2, 2, g, 2, 1000, 0); break;
        case 34: timed(10, 3, 3, g, 3, 1000, 0); break;
        case 35: timed(6, 0, 1, g, 1, 500, 0); break;
        case 36: timed(6, 2, 5, g, 5, 1000, 0); break;
        case 37: {
            const int f = (std::rand() & 1) ? 3 : 2;
            timed(10, f, f, g, f, 500, 0);
            break;
        }
        case 38:
            if (std::rand() & 1)
                staged(6, 3, 2, 1, 0, 0, 1000);
            else
                timed(6, 0, 3, g, 3, 1000, 0);
            break;
        case 39: case 48: timed(6, 4, 5, g, 5, 500, 0); break;
        case 40: timed(6, 0, 2, g, 2, 500, 0); break;
        case 41: {
            const int f = (std::rand() & 1) ? 2 : 1;
            timed(10, f, f, g, f, 500, 0);
            break;
        }
        case 42: timed(10, 0, 0, g, 0, 500, 0); break;
        case 43: timed(10, 5, 5, g, 5, 500, 0); break;
        case 44: timed(10, 4, 4, g, 4, 500, 0); break;
        case 46:
            staged(20, 0, 0, 0, 1, 1, 3000);
            RemoveAttachedEffects(446);
            RemoveAttachedEffects(1072);
            LaunchEffect(1072);
            LaunchEffect(411);
            break;
        case 47: timed(6, 0, 3, g, 3, 9999999, 1); break;
        case 49:
            timed(6, 0, 7, g, 7, 1000, 0);
            // SetState stores state 49 as kAttack3, and ProcessState ends that as soon as
            // motionDone is set. A flag left over from the last motion could cut the pose short.
            motionDone = 0;
            break;
        case 50: timed(10, 0, 0, g, 0, 9999999, 0); break;
        case 51:
            staged(4, 2, 3, 4, 4, 4, 500);
            motionDone = 0;
            break;
        default: break;
    }
}

// Enters a state: refusals first, then the state's own action and flags, then the shared tail that
// stores direction, state and start time. During the switch the member state still holds the old
// state, and some cases test it. A case that returns instead of breaking refuses the change and
// skips the tail.
void CGameActor::SetState(int s, int flag) {
    // Runs before the refusals, so even a rejected change clears both pending poses.
    g_companionPendingPose[0] = g_companionPendingPose[1] = 0;
    // Death is final as far as this method goes; message 98 gets out of it by writing the member
    // directly.
    if (state == kDead || stateLocked || s == -1) return;
    // States come from the server; anything beyond the 52 is ignored.
    if (s < 0 || s >= kStateCount) return;
    // Leaving the hurt state finishes its slide at once, so the actor does not stay halfway. A
    // flag other than 1 leaves it where it is.
    if (state == kHurt && flag == 1) {
        pos[0] = slideToX;
        pos[2] = slideToZ;
        pos[1] = GroundHeight(pos[0], pos[2]);
    }
    // A disguised actor takes its action group from the monster table.
    const int g = GetDisguiseJob() >= 1 ? GetMonsterActionGroup(s) : GetActionGroup(s);
    switch (s) {
        case kStand:
            SetAction(g, 0, 0);
            if (!tal::IsBuiltInOperatorAccount(gid)) motionDone = 1;
            OnStand();
            break;
        case kWalk:
            // With sitAfterWalk set, the pose already running is kept during the walk.
            if (!sitAfterWalk) SetAction(g, 0, 0);
            OnWalkStart();
            break;
        case kAttack3:
            // A sitting actor ignores this attack state and stays seated.
            if (state == kSit) return;
            [[fallthrough]];
        case kAttack:
        case kAttack2: {
            SetAction(g, 0, 1);
            CGameActor* target = FindTargetActor();
            // Turning has to happen before the tail, which derives curAction from the angle.
            if (target && target != this) FaceTo(target->pos[0], target->pos[2]);
            if (GetRenderJob() == 1285) LaunchAttackMissile(targetGid, 28.0f);
            // Kept for the skill hits, which compute their delay from this frame.
            attackFrame = static_cast<float>(FindAttackFrame());
            OnStand();
            break;
        }
        case kDead:
            if (bodyState == 2) {
                SendMsg(this, 59);
                SendMsg(this, 62);
            }
            // A pose still running would hide the death motion, so both kinds are stopped.
            // motionDone is cleared because ProcessState waits for it before it makes the corpse.
            timedMotionOn = stagedMotionOn = 0;
            flatDepth = 1;
            motionDone = 0;
            motionFrozen = 0;
            SetAction(g, 0, 1);
            break;
        case kHurt: {
            // A timed or staged pose is not interrupted by being hurt: the state stays as it was.
            if (timedMotionOn || stagedMotionOn) return;
            if (CGameActor* attacker = FindTargetActor()) attacker->SendMsg(this, 87);
            SetAction(g, 0, 1);
            const int r = GetRenderJob();
            if (r != 230 && r != 141) OnStand();
            break;
        }
        case kPickup:
            castMotionStarted = 0;
            motionFrozen = 0;
            SetAction(g, 0, 1);
            break;
        case kReady:
        case kPose45:
            SetAction(g, 0, 1);
            break;
        case kAttack4:
            SetAction(g, 0, 1);
            OnStand();
            break;
        case kCast:
            SetAction(IsPcJob(GetRenderJob()) ? g : 16, 0, 1);
            motionFrozen = 1;
            break;
        // These states choose no action here; they just get the shared tail.
        case kSit:
        case kFaceTarget:
        case kCustom10:
        case 14:
        case 15:
        case 29:
            break;
        default:
            EnterTimedPose(s, g);
            break;
    }
    curAction = baseAction + GetDirection(angle);
    // Looks at the state being left, so it must run before the next assignment. restState then
    // holds the last standing or sitting state.
    if (state == kStand || state == kSit) restState = state;
    // State 49 has its own pose but continues as kAttack3, so it returns to standing when its
    // motion is done.
    state = s == 49 ? kAttack3 : s;
    motionStartTime = ActorNow();
}

// Reports the logical cell to the game mode, so callers set cellX and cellY before they enter a
// standing state.
void CGameActor::OnStand() {
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->SendMsg(12, gid, cellX, cellY, 0);
}

void CGameActor::OnWalkStart() {
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->SendMsg(13, gid, 0, 0, 0);
}

// Ties the frame to the distance walked, so that the steps keep pace with the ground. Distance 10
// at speed 1 gives 10 * 0.37 * 4 = 14.8, cut to 14; with 8 frames that is frame 6. Without an
// action resource the count is 1 and the frame 0.
void CGameActor::SetWalkFrame() {
    const CActRes* act = GetActRes();
    const int count = std::max(act ? act->GetMotionCount(curAction) : 1, 1);
    const float speed = motionSpeed > 0.0f ? motionSpeed : 1.0f;
    const double frames = static_cast<double>(walkDistance) * 0.37 * 4.0 / speed;
    // Capped before the cast, because converting a double that does not fit an int64_t is
    // undefined.
    const int64_t whole = static_cast<int64_t>(std::min(frames, 1.0e15));
    // Every walking actor asks each tick, and a walk's frame count stays far
    // below 2^32 for hours: the narrow remainder is many times quicker.
    if (whole >= 0 && whole <= UINT32_MAX)
        curMotion = static_cast<int32_t>(static_cast<uint32_t>(whole) % static_cast<uint32_t>(count));
    else
        curMotion = static_cast<int32_t>(whole % count);
}

// The caller must have set pathStartTime. The result is false when there is no path; when the
// path's arrival has already passed, its times are laid anew from the current server tick.
bool CGameActor::FindPath(int srcX, int srcY, int subX, int subY, int dstX, int dstY, int speed) {
    // In a replay the time per cell is scaled by the playback speed.
    if (g_replayPlaying) speed = static_cast<int>(static_cast<float>(speed) * CReplayMgr::GetInstance().GetSpeedInverse());
    CPathFinder& finder = GetPathFinder();
    if (!finder.FindPath(pathStartTime, srcX, srcY, subX, subY, dstX, dstY, speed, path, objectType)) return false;
    const uint32_t server = GetGameState().GetServerTick();
    if (tal::TicksSince(path.GetArrivalTime(), server) > 0) return true;
    // The path would be over already: it starts now, a little faster. The
    // same search again would find the same cells, so only their times change.
    pathStartTime = server;
    // Less time per cell means a faster walk: 150 becomes 150 * 10 / 13 = 115.
    path.SetTimes(pathStartTime, speed * 10 / 13);
    return true;
}

// Returns false once the vanish time has passed, which ends the actor in ProcessState. Until then
// the opacity is half the time left, at most 255: with 200 left it is 100.
bool CGameActor::FadeOrVanish(uint32_t now) {
    if (tal::TicksSince(now, vanishTime) > 0) return false;
    colorA = static_cast<uint8_t>(std::min<uint32_t>(255, (vanishTime - now) / 2));
    return true;
}

// Moves the actor towards the next cell of its path and returns whether pos changed. In each tick
// it covers the share of the remaining way that matches the share of the remaining time, so a late
// tick is made up for by a longer step.
bool CGameActor::ProcessWalk(uint32_t server) {
    if (path.IsEmpty()) return false;
    uint32_t arrival = 0;
    int32_t nextX = 0, nextY = 0;
    pathIndex = path.FindStep(server, arrival, nextX, nextY);
    if (path.cells[0].time == 0) {
        // A path without a start time gives no step: the walk ends where the actor stands.
        SetState(kStand, 1);
        keepFacing = 0;
        motionFrozen = 0;
        return false;
    }
    float wx = pos[0], wz = pos[2];
    // The grid the cell centre comes from is the one the height is read from.
    tal::WorldHost* host = tal::GetWorldHost();
    const CWorld* world = host ? host->GetWorld() : nullptr;
    const C3dAttr* grid = world ? world->attr : nullptr;
    {
        // A walk asks for the same next cell tick after tick, and its centre
        // depends only on the host and its grid's size and cell size.
        CellCentreMemo& m = nextCellMemo_;
        if (grid && m.host == host && m.x == nextX && m.y == nextY && m.width == grid->width &&
            m.height == grid->height && m.cellSize == grid->cellSize) {
            wx = m.wx;
            wz = m.wz;
        } else if (CellCentre(nextX, nextY, wx, wz) && grid) {
            // Remembered just when a grid is there and the centre was found, so a failed lookup is
            // tried again on the next tick.
            m = {host, grid->width, grid->height, grid->cellSize, nextX, nextY, wx, wz};
        }
    }
    bool moved = false;
    const float oldX = pos[0], oldZ = pos[2];
    // Both spans count from the last processed tick. Negative ones become 0, so a server clock
    // that steps back moves nothing, and the test below keeps the division from a zero divisor.
    const int32_t elapsed = std::max(0, tal::TicksSince(server, lastServerTime));
    const int32_t remaining = std::max(0, tal::TicksSince(arrival, lastServerTime));
    if (elapsed > 0 && remaining > 0) {
        // With 50 ticks elapsed of 200 remaining, the actor covers a quarter of the way to the
        // cell centre.
        const float f = static_cast<float>(elapsed) / static_cast<float>(remaining);
        pos[0] += (wx - pos[0]) * f;
        pos[2] += (wz - pos[2]) * f;
        moved = true;
    }
    const float dx = pos[0] - oldX, dz = pos[2] - oldZ;
    if (!keepFacing) {
        // A tick without movement has no direction, so the old angle is kept.
        if (dx != 0.0f || dz != 0.0f) angle = AngleBetween(oldX, oldZ, pos[0], pos[2]);
        curAction = baseAction + GetDirection(angle);
    }
    walkDistance += std::sqrt(dx * dx + dz * dz);
    if (!keepFacing) SetWalkFrame();
    // The path is finished when no further step is left and its arrival time is reached. The actor
    // is then set exactly on the last centre, which removes any rounding from the small moves.
    if (pathIndex == -1 && tal::TicksSince(server, arrival) >= 0) {
        pos[0] = wx;
        pos[2] = wz;
        SetState(kStand, 1);
        keepFacing = 0;
        motionFrozen = 0;
        if (sitAfterWalk) {
            sitAfterWalk = 0;
            // Has to follow SetState, whose stand action would otherwise replace this pose.
            SetTimedMotion(96, 2, 2, 96, 2, 1, 3000, 0);
        }
        if (tal::WorldHost* mode = tal::GetWorldHost()) mode->ResetFollowTimers(0, 0);
        moved = true;
    }
    // What GroundHeight would read, with the grid already at hand.
    if (moved) pos[1] = grid ? grid->GetHeight(pos[0], pos[2]) : 0.0f;
    return moved;
}

// Advances the actor by one tick. False means it is done, either faded out or turned into a
// corpse; true means it goes on. The two clocks are stored at the end, since the walk and the hurt
// slide measure from the previous tick.
bool CGameActor::ProcessState(uint32_t now) {
    // Zero means no freeze with a time limit; otherwise the motion is released once the time has
    // passed.
    if (frozenUntil && tal::TicksSince(now, frozenUntil) > 0) {
        motionFrozen = 0;
        frozenUntil = 0;
    }
    if (vanishTime && !FadeOrVanish(now)) return false;
    const uint32_t server = GetGameState().ServerTickAt(now);
    bool moved = false;
    switch (state) {
        case kStand:
            // A finished motion of type 1 starts again by entering the stand state anew.
            if (motionType == 1 && motionDone) {
                SetState(kStand, 1);
                break;
            }
            // Just for the player's own pet, and when a running talk timer is more than 3000 old.
            if (objectType == 7 && static_cast<int32_t>(gid) == GetGameState().m_pet.id && talkTimer &&
                tal::TicksSince(now, talkTimer) > 3000) {
                CGameState& game = GetGameState();
                tal::WorldHost* mode = tal::GetWorldHost();
                // A chance of 25 in 100 to talk. The timer is cleared below whether or not the pet
                // does, so one setting of the timer gives one try.
                if (mode && std::rand() % 100 < 25) {
                    const int hunger = CGameState::PercentToGrade(game.m_pet.hunger);
                    const int intimacy = CGameState::PermilleToGrade(game.m_pet.intimacy);
                    mode->SendMsg(148, game.MakePetActNumber(game.m_pet.classId, 4, hunger), 0, 0, 0);
                    mode->SendMsg(148, game.GetTableValue(hunger, intimacy, 4), 0, 0, 0);
                }
                talkTimer = 0;
            }
            ProcessMotion();
            break;
        case kWalk:
            // The walk places the actor on the ground itself.
            ProcessWalk(server);
            break;
        case kPickup:
        case kAttack3:
        case kPose45:
            castMotionStarted = 0;
            [[fallthrough]];
        case kAttack:
        case kAttack2:
        case kAttack4:
            ProcessMotion();
            // These states last for one run of their motion and then fall back to standing.
            if (motionDone) SetState(kStand, 1);
            break;
        case kDead: {
            // Repeated on each tick, so a pose started after death cannot hold the body.
            timedMotionOn = stagedMotionOn = 0;
            motionFrozen = 0;
            castMotionStarted = 0;
            ProcessMotion();
            // The body waits until the death motion has ended and no delayed messages are left, so
            // queued hits can still be shown on it.
            if (!motionDone || HasDelayedMessages()) break;
            if (tal::WorldHost* mode = tal::GetWorldHost()) mode->SendMsg(13, gid, 0, 0, 0);
            const int r = GetRenderJob();
            // Jobs 32 to 999, monster jobs, object type 9 and jobs 6001 to 6052 become corpses.
            // Other actors stay in the dead state. After MakeCorpse the method returns at once,
            // without storing the clocks.
            if ((r >= 32 && r <= 999) || IsMonsterJob(r) || objectType == 9 || (r >= 6001 && r <= 6052)) {
                MakeCorpse();
                return false;
            }
            break;
        }
        case kHurt: {
            castMotionStarted = 0;
            ProcessMotion();
            // Time left of a slide that lasts 200 from the start of the motion. Begun at 1000 and
            // now at 1050, 150 is left, and 15 elapsed moves a tenth of the way. Past the end the
            // unsigned value wraps to a huge number, so the steps become almost nothing until
            // motionDone sets the final place.
            const uint32_t d = motionStartTime + 200 - now;
            if (d != 0) {
                const float e = static_cast<float>(std::max(0, tal::TicksSince(now, lastProcessTime)));
                const float f = e / static_cast<float>(d);
                pos[0] += (slideToX - pos[0]) * f;
                pos[2] += (slideToZ - pos[2]) * f;
                moved = true;
            }
            if (motionDone) {
                pos[0] = slideToX;
                pos[2] = slideToZ;
                SetState(kStand, 1);
            }
            break;
        }
        case kFaceTarget:
            castMotionStarted = 0;
            ProcessMotion();
            // Turns towards the target again once in 34 frames of 24 units, that is every 816,
            // beginning with the first frame. A target that is no longer in the world leaves the
            // angle alone.
            if (targetGid && (tal::TicksSince(now, motionStartTime) / 24) % 34 == 0) {
                tal::WorldHost* mode = tal::GetWorldHost();
                CWorld* world = mode ? mode->GetWorld() : nullptr;
                if (CGameActor* target = world ? world->GetActorByAID(targetGid) : nullptr)
                    FaceTo(target->pos[0], target->pos[2]);
            }
            break;
        case kCast:
            // The cast action is set once per cast; the flag keeps later ticks from starting it
            // over.
            if (!castMotionStarted) {
                castMotionStarted = 1;
                if (IsPcJob(GetRenderJob()))
                    SetAction(GetActionGroup(kCast), 0, 1);
                else
                    SetAction(16, 0, 1);
                motionFrozen = 1;
            }
            // The cast ends by time, not by its motion. Message 83 then removes the cast bar and,
            // for the local player, may notify the server.
            if (tal::TicksSince(now, castEndTime) >= 0) {
                castMotionStarted = 0;
                motionFrozen = 0;
                SetState(kStand, 1);
                SendMsg(this, 83);
            }
            ProcessMotion();
            break;
        case kSit:
        case kReady:
        case 14:
        case 15:
        case 29:
        case kPose46:
            break;
        default:
            // Leaving the cast by way of any of these states clears the flag, so the next cast
            // sets its action anew.
            castMotionStarted = 0;
            ProcessMotion();
            break;
    }
    lastProcessTime = now;
    lastServerTime = server;
    // In this method just the hurt slide sets the flag; its new x and z need a new height.
    if (moved) pos[1] = GroundHeight(pos[0], pos[2]);
    return true;
}
