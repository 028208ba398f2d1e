// Ring-wall sets: one primitive whose four layers are closed rings of wall
// segments, each turned a quarter against the one before, built on the
// effect's first frame and living as long as the effect.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kRingWallSetLayers = 4;
constexpr int kRingWallSetPoints = 21;

// A closed ring starting at once, its points cleared.
RingBand& RingWallSetLayer(CEffectPrim& p, int i) {
    RingBand& band = p.bands[i];
    band.enabled = 1;
    band.ticks = 0;
    band.arc = 360;
    band.startAngle = static_cast<int16_t>(90 * i);
    band.points[0].y = 0.0f;
    std::fill_n(band.heights, kRingWallSetPoints, 0.0f);
    std::fill_n(band.reached, kRingWallSetPoints, uint8_t{0});
    return band;
}

// The low rings around the owner; lower and less tilted walls for style 2
// unless the caller keeps them standard.
void RingWallSetLow(CEffectPrim& p, int8_t style, bool styledWalls) {
    const bool low = styledWalls && style == 2;
    for (int i = 0; i < kRingWallSetLayers; ++i) {
        RingBand& band = RingWallSetLayer(p, i);
        band.alpha = 0;
        band.amplitude = low ? 15.0f : 25.0f;
        band.tilt = low ? 70 : 80;
        band.size = static_cast<float>(i + 1);
        band.tag = style;
    }
}

}  // namespace

void CTalEffect::ProcessRingWallSet(const char* texture, int8_t style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(31, {texture});
    if (!p) return;
    p->scale = style == 3 ? 17.0f : 0.0f;
    RingWallSetLow(*p, style, true);
}

void CTalEffect::ProcessYellowRingWall(const char* texture, int8_t style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(31, {texture});
    if (!p) return;
    p->scale = 0.0f;
    p->speedAccel = 99.0f;
    RingWallSetLow(*p, style, false);
}

void CTalEffect::ProcessTallRingSet(const char* texture, int8_t style) {
    if (frameCounter != 0) return;
    // Set down where the owner stood: the rings stay when it moves on.
    FollowOwner();
    CEffectPrim* p = LaunchKindPrim(41, {texture});
    if (!p) return;
    switch (style) {
        case 0:
        case 1: p->scale = 4.0f; break;
        case 2: p->scale = 7.0f; break;
        case 3: p->scale = 6.0f; break;
        default: break;
    }
    const bool wide = style == 1;
    for (int i = 0; i < kRingWallSetLayers; ++i) {
        RingBand& band = RingWallSetLayer(*p, i);
        band.amplitude = 120.0f;
        band.tag = 0;
        band.tilt = 89;
        band.alpha = wide ? 70 : 50;
        band.size = 0.5f * static_cast<float>(i) + (wide ? 11.0f : 2.0f);
    }
}

void CTalEffect::ProcessRisingRingSet(const char* texture, int8_t style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(41, {texture});
    if (!p) return;
    p->scale = 5.0f;
    if (style != 0) return;
    for (int i = 0; i < kRingWallSetLayers; ++i) {
        RingBand& band = RingWallSetLayer(*p, i);
        // Starting at 200 skips the kind's wait: the walls rise at once.
        band.ticks = 200;
        band.amplitude = 120.0f;
        band.alpha = 40;
        band.size = 0.5f * static_cast<float>(i) + 6.0f;
        band.tilt = static_cast<int16_t>(83 - i);
        band.tag = 1;
    }
}
