// The player character's per-tick process, its state machine over the

#include "actor/ActorHelpers.h"
// actor's, its state changes (action groups, the two attack motions, arrows
// of bows) and the marker icon of a disguised character.
#include "3dlib/renderer/CRenderer.h"
#include "actor/CMsgEffect.h"
#include "actor/CPc.h"
#include "actor/PcStateStep.h"
#include "gamestate/CGameState.h"
#include "gamestate/CharacterQueries.h"
#include "script/LuaCall.h"
#include "ui/controls/UIPcGage.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

// Runs a player character's tick and its state changes. OnProcess first works off status, waiting
// messages, gauge and hit flash, then takes the state step, then plays sounds and updates the
// marker. SetState turns a state into an action group, from the render job or from the disguise,
// and most cases finish in a shared tail that writes action, state and start time. The marker
// effect is held by serial in markerEffect and looked up again on each use; option bits 0x2, 0x4
// and 0x40 hide it even while the disguise lasts.
bool HidesMarker(uint32_t optionBits) { return (optionBits & (0x2u | 0x4u | 0x40u)) != 0; }

}  // namespace

// Takes a state number and returns the first action of its group. Groups are multiples of 8, which
// leaves room for the facing direction that SetState adds at its end. Kinds not listed return 0.
int CPc::GetStateActionGroup(int kind) {
    const int r = GetRenderJob();
    switch (kind) {
        case 0: return 32;
        case 6: return 16;
        case 7:
            if (tal::OneOf(r, {14, 19, 20, 24, 4037, 4042, 4043, 4046, 4047, 4048, 4225, 4226, 4228, 4238, 4239, 4241, 4243,
                          4244}))
                return 32;
            // Job 4219 gets 80 here and job 4222 gets 96; job 24 has already left with 32.
            return r >= 4218 && r <= 4221 ? 80 : 96;
        case 8: return r == 4218 || r == 4220 ? 40 : 96;
        default: return 0;
    }
}

// Brings the marker into line with show and can be called every tick, since it acts only on a
// difference between the two.
void CPc::UpdateMarkerEffect(bool show) {
    // Nearly every character has no marker and wants none.
    if (!show && !markerEffect) return;
    // Overriding show, rather than returning, lets a marker that is already up be taken down
    // below.
    if (HidesMarker(optionBits)) show = false;
    CWorld* world = tal::CurrentWorld();
    CGameObject* marker = markerEffect && world ? world->FindBySerial(markerEffect) : nullptr;
    // An effect that has gone is forgotten, so the next branch can launch a new one while show
    // still holds.
    if (!marker) markerEffect = 0;
    if (show && !markerEffect) {
        if (CMsgEffect* made = LaunchMsgEffect(44, pos, gid, 1)) {
            followers.push_back({made->serial, 1});
            made->SendMsg(this, 50);
            markerEffect = made->serial;
        }
    } else if (!show && marker) {
        marker->SendMsg(nullptr, 53);
        // Clearing the serial keeps the closing message from being sent again next tick.
        markerEffect = 0;
    }
}

// The result is that of the state step, but sounds and marker are still handled when it is false.
// CPlayer overrides this with its own sequence.
bool CPc::OnProcess() {
    const uint32_t now = ActorNow();
    UpdateStatusTick();
    ProcessDelayedMessages();
    UpdateOverheadWindows();
    if (pcGaugeWnd) {
        // The gauge's drop scales with the screen height in whole pixels: a height of 480 gives 12
        // and 1080 gives 27, before screenScale is applied.
        const int h = g_renderer ? g_renderer->height : 480;
        pcGaugeWnd->Move(screenX - 30, static_cast<int>(static_cast<float>(screenY) +
                                                        static_cast<float>(h * 12 / 480) * screenScale));
    }
    UpdateGauge();
    if (useOverrideColor && tal::TicksSince(now, hitTime) > 100) {
        overrideColor = kNoOverrideColor;
        useOverrideColor = 0;
    }
    // The AND is 255 only when all four channels are full, so a tinted or faded character regains
    // 8 per channel each tick until then.
    if ((colorA & colorR & colorG & colorB) != 255) AddColor(8, 8, 8, 8);
    const bool alive = ProcessState(now);
    PlayFrameSounds();
    if (soundPending) {
        tal::WorldHost* mode = tal::GetWorldHost();
        CWorld* world = tal::CurrentWorld();
        float at[3] = {};
        // The sound is placed relative to the local player. Without a player position the
        // character's own is used, which makes the offset zero.
        if (!(world && world->player && world->player->GetWorldPosition(at))) std::copy(pos, pos + 3, at);
        // strnlen bounds the read in case the name fills the whole array without a terminator.
        const std::string name(soundName.data(), strnlen(soundName.data(), soundName.size()));
        if (mode && !name.empty()) mode->PlayWave(name, pos[0] - at[0], 0.0f, pos[2] - at[2], 250.0f, 40.0f, 1.0f);
        // Cleared even when nothing was played, so a sound without a host or a name is not tried
        // again each tick.
        soundPending = 0;
    }
    UpdateMarkerEffect(GetDisguiseJob() >= 1);
    UpdateWorldMark(GetGameState().m_worldWords.markActors != 0, false);
    return alive;
}

bool CPc::ProcessState(uint32_t now) { return tal::StepPcState(*this, now, tal::PcKind::kSprite); }

// A dead or locked character refuses every change, and -1 or an out-of-range state is ignored.
// Cases that break reach the shared tail; those that return skip it.
void CPc::SetState(int s, int motion) {
    if (state == kDead || stateLocked || s == -1) return;
    if (s < 0 || s >= kStateCount) return;
    // A hurt slide that is cut short jumps to its end point, so the next state starts from there.
    // Only the low byte of motion is compared.
    if (state == kHurt && (motion & 0xFF) == 1) {
        pos[0] = slideToX;
        pos[2] = slideToZ;
    }
    const int group = GetDisguiseJob() >= 1 ? GetMonsterActionGroup(s) : GetStateActionGroup(s);
    // Read before CGameActor::SetState can change it, because the stand case depends on the state
    // being left.
    const int previous = state;
    const int r = GetRenderJob();
    tal::WorldHost* mode = tal::GetWorldHost();
    // The arrow gets the hit frame times speed as its timing, then the hit is put off by 8 /
    // speed. With frame 6 and speed 2 the arrow gets 12 and attackFrame becomes 10. Without a host
    // the hit is not put off.
    auto attackArrows = [&](bool second) {
        attackFrame = tal::GetAttackHitFrame(r, sex, weaponId, second);
        const float speed = motionSpeed > 0.0f ? motionSpeed : 1.0f;
        if (!mode) return;
        mode->LaunchArrowEffect(pos, targetGid, speed * attackFrame, 0);
        attackFrame += 8.0f / speed;
    };
    switch (s) {
        case kStand:
            CGameActor::SetState(kStand, motion);
            if (tal::OneOf(r, {4047, 4226, 4239, 4241}) && IsLocalPlayer() && mode)
                if (CView* view = mode->GetView())
                    view->destDistance = std::min(view->destDistance, mode->GetMaxCameraDistance());
            curMotion = headDir;
            if (previous == kAttack || previous == kHurt || previous == kFaceTarget || spawnWordD != 0)
                SetAction(group, 4, 0);
            if (mode) mode->ResetTargetId();
            break;
        case kWalk:
            castMotionStarted = 0;
            // Body states 1 and 2 keep a frozen motion frozen; otherwise a new walk or attack
            // releases it.
            if (bodyState != 1 && bodyState != 2) motionFrozen = 0;
            headDir = 0;
            CGameActor::SetState(kWalk, motion);
            break;
        case kAttack: {
            castMotionStarted = 0;
            if (bodyState != 1 && bodyState != 2) motionFrozen = 0;
            bool second = GetGameState().GetWeaponViewKind(r, sex, weaponId, leftHandId);
            // For these jobs chance replaces the weapon's choice: the remainders 0 to 6 pick the
            // second motion, seven times in ten.
            if (tal::OneOf(r, {4046, 4047, 4048, 4225, 4226, 4238, 4239, 4241, 4243, 4244})) second = std::rand() % 10 < 7;
            CGameActor::SetState(second ? kAttack2 : kAttack, motion);
            attackFrame = tal::GetAttackHitFrame(r, sex, weaponId, second);
            // Weapon ids up to 105 serve as the class themselves; larger ones are looked up as
            // items.
            const int weaponClass = weaponId <= 105 ? weaponId : CGameState::GetItemClassNum(weaponId);
            bool usesArrow = false;
            CallLuaFunction(GetGameState().GetLuaMgr(), "IsItemUsingArrow", "d>b", weaponClass, &usesArrow);
            const float speed = motionSpeed > 0.0f ? motionSpeed : 1.0f;
            if (usesArrow) {
                // The flag swallows a single launch, but the hit is still put off below as if the
                // arrow had flown.
                if (skipNextArrow)
                    skipNextArrow = 0;
                else if (mode)
                    mode->LaunchArrowEffect(pos, targetGid, speed * attackFrame, 0);
                attackFrame += 8.0f / speed;
            }
            // This arrow builds on the frame already put off. With speed 1, frame 6 and an arrow
            // weapon, the first arrow gets 6, this one 14, and attackFrame ends at 22.
            if (CGameState::IsJob4217To4221(r) && extraArrow == 1) {
                if (mode) mode->LaunchArrowEffect(pos, targetGid, speed * attackFrame, r);
                attackFrame += 8.0f / speed;
            }
            break;
        }
        case kAttack2: {
            castMotionStarted = 0;
            if (bodyState != 1 && bodyState != 2) motionFrozen = 0;
            const bool second = GetGameState().GetWeaponViewKind(r, sex, weaponId, leftHandId);
            CGameActor::SetState(second ? kAttack2 : kAttack, motion);
            // Here an arrow needs an empty left hand and weapon 13 or 14; the script is not asked.
            if (leftHandId == 0 && (weaponId == 13 || weaponId == 14))
                attackArrows(second);
            else
                attackFrame = tal::GetAttackHitFrame(r, sex, weaponId, second);
            break;
        }
        case kSit:
            OnStand();
            SetAction(group, 4, 1);
            motionDone = 1;
            curMotion = headDir;
            break;
        case kAttack3:
            // Returning here skips the tail, so state and start time stay as they were.
            if (statePinned == 1 || state == kSit) return;
            SetAction(group, 6, 1);
            // Other jobs keep the plain action set just above.
            if (tal::OneOf(r, {15, 4015, 4016, 4020, 4021, 4038, 4066, 4070, 4073, 4077, 4106})) {
                seqStepTicks = 4;
                SetTimedMotion(96, 0, 0, 96, 0, 1, 400, 0);
            } else if (r == 25 || r == 4222) {
                SetTimedMotion(96, 2, 5, 96, 5, 1, 1000, 0);
            } else if (r == 24 || r == 4228) {
                SetTimedMotion(96, 0, 3, 96, 3, 1, 1000, 0);
            }
            attackFrame = 6.0f;
            break;
        case kFaceTarget:
            OnStand();
            SetAction(group, 6, 1);
            motionDone = 1;
            break;
        default:
            CGameActor::SetState(s, motion);
            // The base class has done the whole change, so the tail must not write over it.
            return;
    }
    curAction = GetDirection(angle) + baseAction;
    // Stores the requested state, not the motion picked: a kAttack shown with the second motion
    // still reads kAttack afterwards.
    state = s;
    motionStartTime = ActorNow();
}
