// Kinds that step their own bands but draw with a render step of an older
// kind: a one-shot texture animation that fades on its last frame (140, the
// shape-billboard render), ten alpha ramps on a shrinking glow (147, the
// layered-glow render) and a pair of turning squares that fade out at the end
// (161, the flat-square render).
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"

#include <algorithm>
#include <cstdint>

namespace {

// ---- Kind 140: one-shot animation ---------------------------------------------

constexpr int kOneShotFrameTicks = 3;
constexpr int kOneShotFade = 15;

bool ProcessOneShotAnimation(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    // Without textures the last frame is frame 0 all the same.
    const int frames = std::clamp(prim.textureCount, 1, 256);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.ticks % kOneShotFrameTicks == 0) {
            const int frame = band.reached[0] + 1;
            if (frame >= frames) {
                band.reached[0] = static_cast<uint8_t>(frames - 1);
                band.alpha = static_cast<int16_t>(band.alpha - kOneShotFade);
            } else {
                band.reached[0] = static_cast<uint8_t>(frame);
            }
        }
        band.alpha = std::clamp<int16_t>(band.alpha, 0, 255);
    }
    return true;
}

// ---- Kind 147: ten ramps ----------------------------------------------------------

constexpr int kRampCount = 10;
constexpr int kRampRiseTicks = 20;
constexpr int kRampShrinkTicks = 50;
constexpr int kRampLateTick = 90;

bool ProcessTenRamps(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    if (prim.bands[0].reached[4] == 1) prim.SetPos(prim.OwnerPos());
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        float* ramp = &band.heights[1];
        if (band.ticks < kRampRiseTicks) {
            for (int j = 0; j < kRampCount; ++j) {
                const float cap = 70.0f + 20.0f * static_cast<float>(j);
                if (ramp[j] < cap) ramp[j] = std::min(ramp[j] + 10.0f, cap);
            }
        } else {
            for (int j = 0; j < kRampCount - 1; ++j) ramp[j] = std::max(ramp[j] - 4.0f, 0.0f);
            const int variant = band.reached[4];
            if ((variant == 6 || variant == 7) && band.ticks > kRampLateTick) {
                float& outer = ramp[kRampCount - 1];
                outer = std::max(outer - 5.0f, 0.0f);
                if (outer > 0.0f) band.size *= 1.01f;
            }
        }
        if (band.ticks < kRampShrinkTicks) band.size -= 0.2f;
    }
    return true;
}

// ---- Kind 161: turning pair ---------------------------------------------------------

constexpr int kPairFadeTicks = 25;
constexpr int kPairFade = 8;

bool ProcessTurningPair(CEffectPrim& prim) {
    prim.SetPos(prim.OwnerPos());
    const int64_t fadeFrom = int64_t{prim.lifeTime} - kPairFadeTicks;
    for (int k = 0; k < 2; ++k) {
        RingBand& band = prim.bands[k];
        band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt + 3));
        tal::BandTick(band.ticks);
        if (band.ticks > fadeFrom) band.alpha = static_cast<int16_t>(std::max(band.alpha - kPairFade, 0));
    }
    return true;
}

}  // namespace

// Their render steps are registered by the families that own them.
void RegisterSharedRenderKinds(PrimKindTable& table) {
    table.SetProcess(140, ProcessOneShotAnimation);
    table.SetProcess(147, ProcessTenRamps);
    table.SetProcess(161, ProcessTurningPair);
}
