/*
 * Effect kinds built from a keyframe animation and one sound on a set frame. Each method compares
 * frameCounter with its cue frame, plays the wave on a match, then advances the animation one step
 * and hands that step's bool to its caller. Most go through SingleSoundStep; the two that don't
 * need a camera shake or a sound name drawn at run time. The code counts on one call per frame,
 * since a second call on the cue frame would play the sound again.
 */
#include "effect/skill/CTalEffect.h"
#include "gamestate/CGameState.h"

namespace {

// One sound on one frame, then one keyframe step; the step's result ends
// the effect where the dispatcher asks for it.
bool SingleSoundStep(CTalEffect& effect, int soundFrame, const char* sound) {
    // Equality rather than a threshold keeps the sound to one frame; a counter that jumps past
    // soundFrame plays nothing.
    if (effect.frameCounter == soundFrame) effect.PlayEffectWave(sound);
    return effect.StepStrAnimation(0.0f, -80.0f, 0.0f);
}

}  // namespace

bool CTalEffect::ProcessFirePillarQuake() {
    // The shake trails the sound by five frames, 30 then 35, while the animation steps on each
    // call.
    if (frameCounter == 30) PlayEffectWave("effect\\wizard_fire_pillar_b.wav");
    if (frameCounter == 35) ShakeCamera();
    return StepStrAnimation(0.0f, -80.0f, 0.0f);
}

bool CTalEffect::ProcessOffertorium() { return SingleSoundStep(*this, 0, "effect\\ab_offertorium.wav"); }

bool CTalEffect::ProcessFullThrottle() { return SingleSoundStep(*this, 0, "effect\\all_full_throttle.wav"); }

bool CTalEffect::ProcessAngelus() { return SingleSoundStep(*this, 0, "effect\\EF_Angelus.wav"); }

bool CTalEffect::ProcessAutoCounter() { return SingleSoundStep(*this, 0, "effect\\knight_autocounter.wav"); }

bool CTalEffect::ProcessBenedictio() { return SingleSoundStep(*this, 0, "effect\\priest_benedictio.wav"); }

bool CTalEffect::ProcessBlastMine() { return SingleSoundStep(*this, 20, "effect\\hunter_blastmine.wav"); }

bool CTalEffect::ProcessClaymoreTrap() { return SingleSoundStep(*this, 0, "effect\\hunter_claymoretrap.wav"); }

bool CTalEffect::ProcessConcentrationAnim() { return SingleSoundStep(*this, 0, "effect\\ac_concentration.wav"); }

bool CTalEffect::ProcessCure() { return SingleSoundStep(*this, 0, "effect\\Acolyte_cure.wav"); }

bool CTalEffect::ProcessEnemyHitFire() {
    // The name is drawn only on the sound's frame, so other frames leave the
    // generator alone.
    if (frameCounter == 0) PlayEffectWave(CGameState::GetEnemyHitSoundName(3));
    return StepStrAnimation(0.0f, -80.0f, 0.0f);
}

bool CTalEffect::ProcessFirePillarA() { return SingleSoundStep(*this, 75, "effect\\wizard_fire_pillar_a.wav"); }

bool CTalEffect::ProcessFirePillarB() { return SingleSoundStep(*this, 0, "effect\\wizard_fire_pillar_b.wav"); }

bool CTalEffect::ProcessFreezingTrap() { return SingleSoundStep(*this, 0, "effect\\hunter_freezingtrap.wav"); }

bool CTalEffect::ProcessGloria() { return SingleSoundStep(*this, 0, "effect\\priest_gloria.wav"); }

bool CTalEffect::ProcessIllusionDoping() { return SingleSoundStep(*this, 0, "effect\\gn_illusiondoping.wav"); }
