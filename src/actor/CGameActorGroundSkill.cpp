// Message 38: an actor cast a skill on a ground cell. The caster turns and

#include "actor/ActorHelpers.h"
// plays the skill's motion; the cell shows the skill's scripted effects, or
// the built-in choice of timed ground effects, effect-manager effects and
// sounds of the skill.
#include "actor/ActorSkillEffectStage.h"
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "resource/CActRes.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <initializer_list>

namespace {

void PlayHere(const char* name, float dy = 0.0f) {
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->PlayWave(name, 0.0f, dy, 0.0f, 250.0f, 40.0f, 1.0f);
}

// A ground effect shown for the lifetime of `lifetimeOf` (+ 10) through the
// game mode's invisible launcher.
void GroundEffect(const float at[3], int effectId, int lifetimeOf = -1, int duration = 0) {
    tal::WorldHost* mode = tal::GetWorldHost();
    if (!mode) return;
    // A duration of 0 asks for a computed one, and a negative lifetimeOf means the effect's own
    // lifetime. An explicit duration, such as the 260 of skill 484, is used as given without the
    // extra 10.
    if (duration == 0) duration = tal::GetEffectHost().GetLifeTime(lifetimeOf < 0 ? effectId : lifetimeOf) + 10;
    mode->LaunchDummyEffect(at, effectId, duration, 0);
}

// Launched with owner 0 instead of the caster's gid, so lookups by the caster's gid are not meant
// to find it. The result can be null and must be tested before it is adjusted.
CEffect* ManagerEffect(const float at[3], int effectId, int parameter = -1) {
    return tal::GetEffectHost().LaunchEffect(0, effectId, at, 0, parameter, false);
}

}  // namespace

// Works out the cell's position, sets the caster's pose, then lets the script show the effects and
// falls back to the switch. The record's word 0 is the skill, words 2 and 3 the cell, and word 4 a
// value that some skills use to choose or tune their effects.
void CGameActor::OnGroundSkill(const GroundSkillRecord& record) {
    const auto& w = record.words;
    const int skill = w[0];
    const std::pair<int, int> kind = GetGameState().GetSkillEffectKind(skill);
    // Starting from the caster's position gives the effects a place even without a world host; the
    // height is replaced only when the cell converts and a world exists.
    float at[3] = {pos[0], pos[1], pos[2]};
    if (tal::WorldHost* mode = tal::GetWorldHost())
        if (mode->CellToWorld(w[2], w[3], at[0], at[2]))
            if (CWorld* world = mode->GetWorld()) at[1] = world->GetHeight(at[0], at[2]);
    targetGid = 0;
    if (tal::OneOf(skill, {83, 769, 774, 5028, 5042})) {
        curAction = 88;
        // These skills skip FaceTo and SetState, so the caster keeps its direction and is put on
        // the last motion of action 88. A count of 10 gives motion 9; without actRes the result is
        // 0.
        curMotion = (actRes ? actRes->GetMotionCount(88) : 1) - 1;
    } else {
        FaceTo(at[0], at[2]);
        SetState(kind.second, 1);
    }
    ActorSkillEffectStage stage;
    // When the script reports success the built-in choice is skipped, so a skill never shows both.
    // Turning and motion are already done by then and apply either way.
    if (GetGameState().PlayLuaGroundSkillEffect(stage, skill, at)) return;
    const bool alternative = GetActorViewOptions().alternativeEffects != 0;
    switch (skill) {
        case 21: GroundEffect(at, 30); break;
        case 69: case 694: GroundEffect(at, 91); break;
        case 70: GroundEffect(at, 83); break;
        case 79: GroundEffect(at, 113); break;
        case 83:
            if (alternative) ManagerEffect(at, 1163); else GroundEffect(at, 92);
            break;
        case 85:
            if (alternative) ManagerEffect(at, 1162); else GroundEffect(at, 90);
            break;
        case 87: GroundEffect(at, 74); break;
        // Both variants last as long as effect 89, because the third argument names whose lifetime
        // is used.
        case 89: case 723: GroundEffect(at, alternative ? 708 : 89, 89); break;
        case 91: GroundEffect(at, 142); break;
        case 92:
            if (alternative) ManagerEffect(at, 1161); else GroundEffect(at, 95);
            break;
        case 110: case 733: case 5006: GroundEffect(at, 102); break;
        case 111: case 459: GroundEffect(at, 98); break;
        case 115: GroundEffect(at, 69); break;
        case 130:
            GroundEffect(at, 119);
            // The caster's job effect in slot 0, if alive, is told the cell's position. The
            // pointer refers to a local array, so it is valid only during the call.
            if (linked[0])
                if (CGameObject* effect = Resolve(linked[0])) effect->SendMsg(this, 29, reinterpret_cast<intptr_t>(at));
            break;
        case 140: GroundEffect(at, 124); break;
        case 285: GroundEffect(at, 225); break;
        // The ids run in step with the skills: 286 gives 236, 287 gives 237 and 288 gives 238.
        case 286: case 287: case 288: GroundEffect(at, 236 + (skill - 286)); break;
        case 478:
            PlayHere("assulter_attack.wav", -150.0f);
            // Word 4 picks the effect: up to 5 gives 497, 6 to 9 gives 498, and 10 or more gives
            // 499.
            GroundEffect(at, w[4] <= 5 ? 497 : w[4] > 9 ? 499 : 498);
            break;
        case 483:
            PlayHere("effect\\EF_FireWall.wav");
            GroundEffect(at, 223);
            break;
        case 484:
            PlayHere("effect\\wizard_earthspike.wav");
            GroundEffect(at, 522, -1, 260);
            break;
        // LaunchEffect is called on the caster and is not given the cell position, unlike the
        // ground effects around it.
        case 491: LaunchEffect(58); break;
        case 521: PlayHere("effect\\\xb1\xd7\xb6\xf3\xbf\xee\xb5\xe5.wav"); break;  // 그라운드
        case 538: PlayHere("effect\\\xbc\xf6\xb5\xd0.wav"); break;                  // 수둔
        case 710:
            LaunchEffect(135);
            PlayHere("effect\\ef_frostdiver.wav");
            break;
        case 717: LaunchEffect(1032); break;
        case 769: {
            // A separate copy shifts both effects by -25 in y and leaves the cell position itself
            // unchanged.
            const float above[3] = {at[0], at[1] - 25.0f, at[2]};
            ManagerEffect(above, 1255);
            ManagerEffect(above, 1254);
            PlayHere("effect\\wizard_meteor.wav");
            break;
        }
        case 770: GroundEffect(at, 1399); break;
        case 774:
            // Only this skill adjusts the float of effect 1062; skill 2571 launches the same
            // effect and leaves it as it is.
            if (CEffect* effect = ManagerEffect(at, 1062)) tal::GetEffectHost().SetEffectFloat(effect, 1, 0.4f);
            break;
        case 2260:
            // The effect receives the address of the local position, so it has to read the three
            // floats before SendMsg returns.
            if (CGameObject* effect = LaunchEffect(791)) effect->SendMsg(this, 14, reinterpret_cast<intptr_t>(at));
            break;
        case 737: case 2321:
            GroundEffect(at, 885);
            GroundEffect(at, 377);
            GroundEffect(at, 377);
            PlayHere("effect\\LG_RAYOFGENESIS.wav");
            break;
        case 2447:
            PlayHere("effect\\wl_jackfrost.wav");
            // Both effects take word 4 as their parameter, where the other manager effects here
            // pass the default of -1.
            ManagerEffect(at, alternative ? 1450 : 1282, w[4]);
            ManagerEffect(at, alternative ? 1451 : 1283, w[4]);
            break;
        case 2571: ManagerEffect(at, 1062); break;
        case 5028: ManagerEffect(at, 1106); break;
        case 5042: ManagerEffect(at, 1112); break;
        // A skill not listed shows nothing on the cell, but the caster has still turned and
        // changed state.
        default: break;
    }
}
