// Rings around the owner whose band is a breathing surface of revolution:
// pulsing halos (139, 144, 158), a turning crown of flames drawn in two
// colours (149) and a rising ring (173).
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRingBandKinds.h"
#include "gamestate/GameStateHost.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kProfileRingPoints = 21;
// The halos of kinds 158 and 173 hang this far below the owner's point.
constexpr float kProfileRingHaloHeight = 5.0f;
// Kind 139 cycles its colour preset every quarter of this many ticks.
constexpr int kProfileRingColourCycle = 100;
// The style of kind 149 that draws one pass, animated at a third of the rate.
constexpr int kProfileRingSlowFlameStyle = 10;

void ProfileRingFollowOwner(CEffectPrim& prim) {
    if (prim.owner) prim.SetPos(prim.OwnerPos());
}

// Alphas stay within 0..255 whatever the launcher set.
void ProfileRingAlphaUp(RingBand& band, int by, int top) {
    if (band.alpha < top) band.alpha = static_cast<int16_t>(std::min({band.alpha + by, top, 255}));
}

void ProfileRingAlphaDown(RingBand& band, int by) { band.alpha = static_cast<int16_t>(std::max(band.alpha - by, 0)); }

void ProfileRingTurn(RingBand& band, int by) {
    band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + by));
}

// Whether the band is within its last `lead` ticks of the primitive's life.
bool ProfileRingEnding(const CEffectPrim& prim, const RingBand& band, int lead) {
    return int64_t{band.ticks} > int64_t{prim.lifeTime} - lead;
}

// The profile breathes about its base length: the middle samples swell and
// shrink by `depth` of it, the two ends stay put. Bands 2 and 3 breathe twice
// as fast, and each band a quarter turn after the one before.
void ProfileRingBreathe(RingBand& band, int index, float depth) {
    const int64_t ticks = band.ticks;
    const int i = static_cast<int>(index < 2 ? (ticks + 90 * index) % 360 : (2 * (ticks + 45 * index)) % 360);
    const float breath = GetSin(i);
    for (int k = 0; k < kProfileRingPoints; ++k)
        band.heights[k] = band.amplitude + GetSin(9 * k) * band.amplitude * depth * breath;
}

struct ProfileRingPulse {
    float threshold;  // the scale at which the halo stops brightening
    float restartSize;
    int up;
    int16_t restartTilt;
    bool lastTicksDark;  // no new pulse in the primitive's last 30 ticks
};

// One tick of a halo's pulse: the tilt counts down while the scale grows;
// the halo brightens until the scale reaches the threshold, then fades, and
// once dark starts over small and steep.
void ProfileRingStepPulse(const CEffectPrim& prim, RingBand& band, const ProfileRingPulse& pulse) {
    band.tilt = static_cast<int16_t>(std::max(band.tilt - 1, int{INT16_MIN}));
    band.size += 0.07f;
    if (band.tilt < 10) {
        band.tilt = 10;
        band.alpha = 0;
    }
    if (band.size < pulse.threshold) {
        ProfileRingAlphaUp(band, pulse.up, 255);
        return;
    }
    const int faded = band.alpha - 3;
    if (faded >= 1) {
        band.alpha = static_cast<int16_t>(faded);
        return;
    }
    band.alpha = 0;
    if (pulse.lastTicksDark && int64_t{band.ticks} >= int64_t{prim.lifeTime} - 30) return;
    band.size = pulse.restartSize;
    band.tilt = pulse.restartTilt;
}

// ---- Kinds 139, 144 and 158: pulsing halos ------------------------------------

constexpr ProfileRingPulse kProfileRingHaloPulse{4.0f, 3.37f, 10, 74, true};
// Kind 139's style 22 brightens at half the rate and starts less steep.
constexpr ProfileRingPulse kProfileRingSoftHaloPulse{4.0f, 3.37f, 5, 64, true};
constexpr ProfileRingPulse kProfileRingLowHaloPulse{3.5f, 2.87f, 10, 74, false};

bool ProcessProfileHalo(CEffectPrim& prim, const ProfileRingPulse& pulse, float depth) {
    ProfileRingFollowOwner(prim);
    for (int e = 0; e < 4; ++e) {
        RingBand& band = prim.bands[e];
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        ProfileRingStepPulse(prim, band, pulse);
        ProfileRingBreathe(band, e, depth);
    }
    return true;
}

bool ProcessPulsingHalo(CEffectPrim& prim) { return ProcessProfileHalo(prim, kProfileRingHaloPulse, 0.3f); }

bool ProcessLowHalo(CEffectPrim& prim) { return ProcessProfileHalo(prim, kProfileRingLowHaloPulse, 0.15f); }

bool ProcessColourHalo(CEffectPrim& prim) {
    static constexpr float kPresets[4] = {4.0f, 6.0f, 7.0f, 8.0f};
    ProfileRingFollowOwner(prim);
    for (int e = 0; e < 4; ++e) {
        RingBand& band = prim.bands[e];
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        const int inCycle = band.ticks % kProfileRingColourCycle;
        if (inCycle >= 0 && inCycle % (kProfileRingColourCycle / 4) == 0)
            prim.scale = kPresets[inCycle / (kProfileRingColourCycle / 4)];
        if (band.ticks <= 0) continue;
        ProfileRingStepPulse(prim, band, band.tag == 22 ? kProfileRingSoftHaloPulse : kProfileRingHaloPulse);
        ProfileRingBreathe(band, e, 0.3f);
    }
    return true;
}

// ---- Kind 149: crown of flames -------------------------------------------------

bool ProcessFlameCrown(CEffectPrim& prim) {
    ProfileRingFollowOwner(prim);
    for (int e = 0; e < 4; ++e) {
        RingBand& band = prim.bands[e];
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        ProfileRingTurn(band, 3);
        if (band.ticks < 30) ProfileRingAlphaUp(band, 3, 100);
        if (ProfileRingEnding(prim, band, 46)) ProfileRingAlphaDown(band, 2);
        ProfileRingBreathe(band, e, 0.3f);
    }
    return true;
}

// ---- Kind 173: rising ring ---------------------------------------------------------

bool ProcessRisingRing(CEffectPrim& prim) {
    ProfileRingFollowOwner(prim);
    const int top = tal::GetGameStateHost().IsMinEffectOn() ? 80 : 150;
    for (int e = 0; e < 4; ++e) {
        RingBand& band = prim.bands[e];
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        ProfileRingTurn(band, 1);
        if (band.ticks < 30) ProfileRingAlphaUp(band, 5, top);
        if (ProfileRingEnding(prim, band, 46)) ProfileRingAlphaDown(band, 4);
        ProfileRingBreathe(band, e, 0.3f);
    }
    return true;
}

// ---- Renders ---------------------------------------------------------------------

// The texture frame of a band: its ticks (slowed by `divisor`) over the
// textures; without textures frame 0, which draws nothing.
uint8_t ProfileRingFrame(const CEffectPrim& prim, const RingBand& band, int divisor = 1) {
    const int count = std::max(prim.textureCount, 1);
    const int frame = band.ticks / divisor % count;
    return static_cast<uint8_t>(frame < 0 ? frame + count : frame);
}

tal::RingSweep ProfileRingSweepOf(const RingBand& band, float radius, float height) {
    return {.arc = band.arc,
            .startAngle = band.startAngle,
            .radius = radius,
            .height = height,
            .tilt = band.tilt,
            .lengths = band.heights};
}

// Kind 144: the lift marks of the shared ring, and the bands' texture frames.
void RenderFramedHalo(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        const uint8_t frame = ProfileRingFrame(prim, band);
        tal::SweepRing(ProfileRingSweepOf(band, band.size, -tal::RingMarkLift(band.amplitude)),
                       [&](int index, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
                           prim.AddStripQuad(faceCounter, index, band.alpha, band.alpha, a, b, c, d, view, frame);
                       });
    }
}

// Kinds 158 and 173.
void RenderHangingHalo(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!band.enabled || band.ticks <= 0) continue;
        const uint8_t frame = ProfileRingFrame(prim, band);
        tal::SweepRing(ProfileRingSweepOf(band, band.size, kProfileRingHaloHeight),
                       [&](int index, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
                           prim.AddStripQuad(faceCounter, index, band.alpha, band.alpha, a, b, c, d, view, frame);
                       });
    }
}

struct ProfileRingFlameColour {
    float preset;
    int factor;
};

// The coloured pass of a flame style; factor 0: none.
ProfileRingFlameColour ProfileRingFlameFor(int style) {
    static constexpr ProfileRingFlameColour kStyles[] = {{18.0f, 3}, {19.0f, 2}, {20.0f, 2}, {5.0f, 2},
                                                         {21.0f, 2}, {22.0f, 2}, {30.0f, 2}, {6.0f, 3}};
    if (style <= 2) return {17.0f, 3};
    if (style > kProfileRingSlowFlameStyle) return {0.0f, 0};
    ProfileRingFlameColour colour = kStyles[style - 3];
    if (style == 9 && tal::GetGameStateHost().IsMinEffectOn()) colour.factor = 1;
    return colour;
}

int16_t ProfileRingRaisedAlpha(int alpha, int factor) {
    return static_cast<int16_t>(std::clamp(alpha * factor, 0, 255));
}

// Kind 149: a white pass under a coloured one; the slow style draws only its
// coloured pass. The inner circle wobbles by a unit as the arc turns.
void RenderFlameCrown(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        const bool slow = band.tag == kProfileRingSlowFlameStyle;
        const uint8_t frame = ProfileRingFrame(prim, band, slow ? 3 : 1);
        const ProfileRingFlameColour colour = ProfileRingFlameFor(band.tag);
        const int16_t raised = ProfileRingRaisedAlpha(band.alpha, colour.factor);
        tal::SweepRing(ProfileRingSweepOf(band, band.size + GetSin(band.startAngle), 0.0f),
                       [&](int index, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
                           if (!slow) {
                               prim.scale = 0.0f;
                               prim.AddStripQuad(faceCounter, index, band.alpha, band.alpha, a, b, c, d, view, frame);
                           }
                           if (colour.factor == 0) return;
                           prim.scale = colour.preset;
                           prim.AddStripQuad(faceCounter, index, raised, raised, a, b, c, d, view, frame);
                       });
    }
}

}  // namespace

void RegisterProfileRingKinds(PrimKindTable& table) {
    table.SetProcess(139, ProcessColourHalo);
    table.SetProcess(144, ProcessPulsingHalo);
    table.SetRender(144, RenderFramedHalo);
    table.SetProcess(149, ProcessFlameCrown);
    table.SetRender(149, RenderFlameCrown);
    table.SetProcess(158, ProcessLowHalo);
    table.SetProcess(173, ProcessRisingRing);
    table.SetRender({158, 173}, RenderHangingHalo);
}
