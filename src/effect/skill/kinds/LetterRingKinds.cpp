// Marks of a spell being cast: a pair of pulsing ground circles, most with
// the begin-spell sound, and for two of them rings of letters that rise
// around the caster in two waves.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr const char* kLetterBeginSpell = "effect\\EF_BeginSpell.wav";
constexpr int kLetterLayers = 4;
// The asura's letters need this long to rise and fade.
constexpr int kLetterAsuraLife = 350;

// The begin-spell sound (dy its height; none without a name) and the two
// circles, the brighter first.
void LetterCirclePair(CTalEffect& effect, const char* wave, float dy, const char* bright, const char* dim,
                      int8_t style) {
    effect.FollowOwner();
    if (effect.frameCounter != 0) return;
    if (wave) effect.PlayEffectWave(wave, dy);
    effect.LaunchTexturePrim30(45, bright, style);
    effect.LaunchTexturePrim30(25, dim, style);
}

struct LetterWave {
    int firstFrame, frameStep;     // layer i waits -(first + step x i) frames
    float firstHeight, heightStep;  // layer i stands at first + step x i
    float radius;
    uint8_t style;
};

// One wave of letters: a texture entry per layer, every layer waiting its
// turn on the ring.
void LetterRing(CTalEffect& effect, std::initializer_list<const char*> letters, const LetterWave& wave) {
    CEffectPrim* prim = effect.LaunchKindPrim(68, letters);
    if (!prim) return;
    prim->scale = 0.0f;
    for (RingBand& band : prim->bands) band.enabled = 0;
    const int count = std::min(static_cast<int>(letters.size()), kLetterLayers);
    for (int i = 0; i < count; ++i) {
        RingBand& band = prim->bands[i];
        band.enabled = 1;
        band.ticks = wave.firstFrame + wave.frameStep * i;
        band.alpha = 0;
        band.reached[0] = static_cast<uint8_t>(i);
        band.size = wave.radius;
        band.heights[0] = wave.firstHeight + wave.heightStep * static_cast<float>(i);
        band.reached[4] = wave.style;
        std::fill(band.heights + 1, band.heights + 11, 0.0f);
    }
}

}  // namespace

void CTalEffect::ProcessCastCircle(const char* texture) {
    LetterCirclePair(*this, kLetterBeginSpell, 0.0f, texture, texture, 3);
}

void CTalEffect::ProcessBlueCastCircle() {
    // Heard from above the caster.
    LetterCirclePair(*this, kLetterBeginSpell, -100.0f, "effect\\ring_blue.tga", "effect\\ring_blue.tga", 5);
}

void CTalEffect::ProcessBlackCastCircle(uint8_t soundSwitch) {
    LetterCirclePair(*this, soundSwitch == 0 ? kLetterBeginSpell : nullptr, 0.0f, "effect\\ring_black.tga",
                     "effect\\ring_black.tga", 6);
}

void CTalEffect::ProcessWhiteYellowCircle() {
    LetterCirclePair(*this, nullptr, 0.0f, "effect\\ring_white.tga", "effect\\ring_yellow.tga", 22);
}

void CTalEffect::ProcessAsura(uint8_t variant) {
    FollowOwner();
    const bool large = variant == 1;
    const float radius = large ? 24.0f : 18.0f;
    const float rise = large ? 16.0f : 12.0f;
    const float base = large ? 8.0f : 6.0f;
    const uint8_t style = large ? 3 : 0;
    switch (frameCounter) {
        case 0:
            // Raised before anything launches, so the letters get it too.
            lifeTime = std::max(lifeTime, kLetterAsuraLife);
            PlayEffectWave(kLetterBeginSpell);
            LaunchTexturePrim30(45, "effect\\ring_white.tga", 2);
            LaunchTexturePrim30(25, "effect\\ring_white.tga", 2);
            return;
        case 1:
            if (large)
                LetterRing(*this, {"effect\\asura13.tga", "effect\\asura12.tga", "effect\\asura11.tga"},
                           {-40, 20, -base, -rise, radius, style});
            else
                LetterRing(*this, {"effect\\asura3.tga", "effect\\asura2.tga", "effect\\asura1.tga"},
                           {-40, 20, -base, -rise, radius, style});
            return;
        case 21:
            if (large)
                LetterRing(*this, {"effect\\asura14.tga", "effect\\asura15.tga", "effect\\asura16.tga"},
                           {-40, -20, base, rise, radius, style});
            else
                LetterRing(*this, {"effect\\asura4.tga", "effect\\asura5.tga", "effect\\asura6.tga"},
                           {-40, -20, base, rise, radius, style});
            return;
        default: return;
    }
}

void CTalEffect::ProcessSoulLetters(int) {
    FollowOwner();
    if (frameCounter == 1)
        LetterRing(*this, {"effect\\soul_l.tga", "effect\\soul_u.tga", "effect\\soul_o.tga", "effect\\soul_s.tga"},
                   {-60, 20, -4.0f, -6.0f, 5.0f, 2});
    else if (frameCounter == 21)
        LetterRing(*this, {"effect\\soul_k.tga", "effect\\soul_n.tga", "effect\\soul_i.tga", "effect\\soul_l.tga"},
                   {-120, 20, 22.0f, -6.0f, 5.0f, 2});
}
