/*
 * Effect kinds that pair a keyframe animation with sounds fired at fixed frames. A kind's cues sit
 * in a small table; TimetablePlay fires those whose frame equals frameCounter, then TimetableStep
 * advances the animation and its bool goes back to the caller. Kinds that also need a camera
 * shake, a ring, a random draw or a borrowed owner position do that work around the same step.
 * Nothing records which cues have played, so the code relies on one call per frame.
 */
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstddef>

namespace {

// One wave of a kind's timetable: played when the frame counter equals frame.
struct TimetableCue {
    int frame;
    const char* wave;
    // Handed to PlayEffectWave as its second argument; nearly all cues leave it at 0.
    float dy;
};

// N is deduced from the table, so adding a cue needs no count to be updated. The loop never stops
// early: cues sharing a frame all play, and the table need not be sorted.
template <std::size_t N>
void TimetablePlay(const CTalEffect& effect, const TimetableCue (&cues)[N]) {
    for (const TimetableCue& cue : cues)
        if (effect.frameCounter == cue.frame) effect.PlayEffectWave(cue.wave, cue.dy);
}

// The keyframe animation 80 pixels above the owner's feet.
bool TimetableStep(CTalEffect& effect) { return effect.StepStrAnimation(0.0f, -80.0f, 0.0f); }

template <std::size_t N>
bool TimetableKind(CTalEffect& effect, const TimetableCue (&cues)[N]) {
    TimetablePlay(effect, cues);
    return TimetableStep(effect);
}

bool TimetableSingle(CTalEffect& effect, int frame, const char* wave, float dy = 0.0f) {
    // The one-entry table lives on the stack, which is enough because TimetableKind is done with
    // it before returning.
    const TimetableCue cues[] = {{frame, wave, dy}};
    return TimetableKind(effect, cues);
}

constexpr const char* kTimetableMeteoWave = "effect\\wizard_meteo.wav";
constexpr const char* kTimetableBlastMineWave = "effect\\hunter_blastmine.wav";
constexpr const char* kTimetableConcentrationWave = "effect\\ac_concentration.wav";

}  // namespace

// Launches a ring whose opacity climbs to a peak and drops again near the end. The caller gives
// the total length, which should exceed 10 frames so that the fade-out starts after frame 0.
void CTalEffect::LaunchAlphaDownRing(float heightSpeed, int frames) {
    CEffectPrim* prim = LaunchPrim(13);
    if (!prim) return;
    prim->lifeTime = frames;
    prim->paramFloat5 = 4.5f;
    prim->paramFloat4 = 4.5f;
    prim->height = 10.0f;
    prim->heightSpeed = heightSpeed;
    prim->heightAccel = 0.01f;
    prim->alpha = 0.0f;
    prim->alphaMax = 90.0f;
    // Reads alphaMax, so that must be set first. 90 / 20 is 4.5 a step, which reaches the peak in
    // 20 steps.
    prim->alphaSpeed = prim->alphaMax / 20.0f;
    // The last ten frames are for fading: a 50-frame ring starts at 40, a 30-frame one at 20, just
    // as its rise is complete.
    prim->fadeOutFrame = frames - 10;
    SetPrimTextures(prim, {"effect\\alpha_down.tga"});
}

bool CTalEffect::ProcessMagicianThunderStorm() { return TimetableSingle(*this, 0, "effect\\magician_thunderstorm.wav"); }

bool CTalEffect::ProcessInvenom() { return TimetableSingle(*this, 0, "effect\\thief_invenom.wav"); }

bool CTalEffect::ProcessProvoke() {
    static constexpr TimetableCue kCues[] = {{5, "effect\\bladesman_provoke.wav", 0.0f},
                                             {30, "effect\\bladesman_provoke.wav", 0.0f}};
    return TimetableKind(*this, kCues);
}

bool CTalEffect::ProcessStMvp() { return TimetableSingle(*this, 0, "effect\\st_mvp.wav"); }

bool CTalEffect::ProcessSkidTrap() { return TimetableSingle(*this, 0, "effect\\hunter_skidtrap.wav"); }

bool CTalEffect::ProcessMagnificat() { return TimetableSingle(*this, 0, "effect\\priest_magnificat.wav"); }

bool CTalEffect::ProcessResurrection() { return TimetableSingle(*this, 0, "effect\\priest_resurrection.wav"); }

bool CTalEffect::ProcessRecovery() { return TimetableSingle(*this, 0, "effect\\priest_recovery.wav"); }

bool CTalEffect::ProcessSanctuary() { return TimetableSingle(*this, 0, "effect\\priest_sanctuary.wav"); }

// The animation steps from the first call, but the sound holds back until frame 60.
bool CTalEffect::ProcessImpositio() { return TimetableSingle(*this, 60, "effect\\priest_impositio.wav"); }

bool CTalEffect::ProcessLexAeterna() { return TimetableSingle(*this, 15, "effect\\priest_lexaeterna.wav"); }

bool CTalEffect::ProcessLexDivina() {
    static constexpr const char* kWave = "effect\\priest_lexdivina.wav";
    // One wave struck five times at uneven gaps of 20, 15, 25 and 10 frames.
    static constexpr TimetableCue kCues[] = {
        {0, kWave, 0.0f}, {20, kWave, 0.0f}, {35, kWave, 0.0f}, {60, kWave, 0.0f}, {70, kWave, 0.0f}};
    return TimetableKind(*this, kCues);
}

bool CTalEffect::ProcessSuffragium() { return TimetableSingle(*this, 0, "effect\\priest_suffragium.wav"); }

bool CTalEffect::ProcessMeteo() {
    static constexpr TimetableCue kCues[] = {
        {0, kTimetableMeteoWave, 0.0f},   {0, kTimetableBlastMineWave, 0.0f}, {10, kTimetableBlastMineWave, 0.0f},
        {20, kTimetableMeteoWave, 0.0f},  {50, kTimetableMeteoWave, 0.0f},    {80, kTimetableMeteoWave, 0.0f},
        {100, kTimetableMeteoWave, 0.0f}, {130, kTimetableMeteoWave, 0.0f},   {140, kTimetableMeteoWave, 0.0f},
        {180, kTimetableMeteoWave, 0.0f}, {200, kTimetableMeteoWave, 0.0f}};
    // Frame 0 fires two cues together, the meteo and blast mine waves. The table is played
    // directly rather than through TimetableKind so the shake can go in before the step.
    TimetablePlay(*this, kCues);
    // Shakes on frames 50, 100, 150, 200 and 250. The lower bound keeps out frame 0, which is also
    // a multiple of 50, and the upper one keeps out 300.
    if (frameCounter >= 50 && frameCounter % 50 == 0 && frameCounter < 300) ShakeCamera(0);
    return TimetableStep(*this);
}

bool CTalEffect::ProcessMeteor() {
    if (frameCounter == 0) PlayEffectWave("effect\\wizard_meteor.wav");
    if (frameCounter == 40) ShakeCamera(0);
    return TimetableStep(*this);
}

bool CTalEffect::ProcessQuagmire() {
    // The frame test comes first, so the random number is drawn only on frame 0; about one launch
    // in twelve is heard.
    if (frameCounter == 0 && Rand() % 12 == 0) PlayEffectWave("effect\\wizard_quagmire.wav", -100.0f);
    return TimetableStep(*this);
}

bool CTalEffect::ProcessWeaponRepair() {
    static constexpr TimetableCue kCues[] = {{20, "effect\\black_weapon_repair_a.wav", 0.0f},
                                             {55, "effect\\black_weapon_repair_a.wav", 0.0f}};
    return TimetableKind(*this, kCues);
}

bool CTalEffect::ProcessWeaponPerfection() {
    return TimetableSingle(*this, 0, "effect\\black_weapon_perfection.wav");
}

bool CTalEffect::ProcessMaximizePower() {
    static constexpr TimetableCue kCues[] = {{0, "effect\\black_maximize_power_circle.wav", 0.0f},
                                             {40, "effect\\black_maximize_power_sword.wav", 0.0f},
                                             {47, "effect\\black_maximize_power_sword.wav", 0.0f},
                                             {65, "effect\\black_maximize_power_sword_bic.wav", 0.0f}};
    return TimetableKind(*this, kCues);
}

bool CTalEffect::ProcessSpringTrap() { return TimetableSingle(*this, 0, "effect\\hunter_springtrap.wav"); }

bool CTalEffect::ProcessKyrieEleison() {
    // The b wave opens and the a wave follows at 15; the letters do not give the playing order.
    static constexpr TimetableCue kCues[] = {{0, "effect\\priest_kyrie_eleison_b.wav", 0.0f},
                                             {15, "effect\\priest_kyrie_eleison_a.wav", 0.0f}};
    return TimetableKind(*this, kCues);
}

bool CTalEffect::ProcessMagnus() { return TimetableSingle(*this, 0, "effect\\priest_magnus.wav", 1.0f); }

bool CTalEffect::ProcessPoisonReact() { return TimetableSingle(*this, 0, "effect\\assasin_poisonreact.wav"); }

bool CTalEffect::ProcessVenomSplasher() { return TimetableSingle(*this, 10, "effect\\assasin_venomsplasher.wav"); }

bool CTalEffect::ProcessTwoHandQuicken() {
    // Written on frame 0 only and before the step, so later calls leave the lifetime alone.
    if (frameCounter == 0) lifeTime = 9999;
    return TimetableSingle(*this, 0, "effect\\knight_twohandquicken.wav");
}

bool CTalEffect::ProcessRefineSuccess() { return TimetableSingle(*this, 15, "effect\\bs_refinesuccess.wav"); }

bool CTalEffect::ProcessRefineFailed() { return TimetableSingle(*this, 5, "effect\\bs_refinefailed.wav"); }

bool CTalEffect::ProcessHitQuake() {
    // The hit effect is started once, on frame 0; the three shakes follow at 3, 7 and 9, passing 1
    // where the meteor kinds pass 0.
    if (frameCounter == 0) ProcessHit2(1);
    if (frameCounter == 3 || frameCounter == 7 || frameCounter == 9) ShakeCamera(1);
    return TimetableStep(*this);
}

bool CTalEffect::ProcessStrAtTarget() {
    // With no owner there is nothing to move, so the animation just steps.
    if (!owner) return TimetableStep(*this);
    // The animation is drawn at the owner's position, so the owner stands at
    // the target for the length of the step.
    vec2 = {owner->pos[0], owner->pos[1], owner->pos[2]};
    owner->pos[0] = targetPoint.x;
    owner->pos[1] = targetPoint.y;
    owner->pos[2] = targetPoint.z;
    // The result is held rather than returned at once, because the owner must be put back from
    // vec2 first. An early return between the move and the restore would leave the owner standing
    // at the target.
    const bool stepped = TimetableStep(*this);
    owner->pos[0] = vec2.x;
    owner->pos[1] = vec2.y;
    owner->pos[2] = vec2.z;
    return stepped;
}

bool CTalEffect::ProcessConcentration() {
    FollowOwner();
    if (frameCounter == 0) {
        ListenerCue(kTimetableConcentrationWave);
        // Sound and ring start together on frame 0; the ring lasts 50 frames and begins to fade at
        // its frame 40.
        LaunchAlphaDownRing(2.0f, 50);
    }
    return TimetableStep(*this);
}

bool CTalEffect::ProcessConcentrationLate() {
    FollowOwner();
    // Same pairing as ProcessConcentration but held back to frame 30, with a slightly slower ring
    // of 30 frames, so it runs to about frame 60 of the effect.
    if (frameCounter == 30) {
        ListenerCue(kTimetableConcentrationWave);
        LaunchAlphaDownRing(1.9f, 30);
    }
    return TimetableStep(*this);
}

bool CTalEffect::ProcessFlashCombo() { return TimetableSingle(*this, 0, "effect\\sr_flashcombo.wav"); }

bool CTalEffect::ProcessLuxAnima() { return TimetableSingle(*this, 0, "effect\\rk_luxanima.wav"); }

bool CTalEffect::ProcessElementalShield() { return TimetableSingle(*this, 0, "effect\\so_elemental_shield.wav"); }
