// Ground decals and markers: one textured layer at the owner or the target
// point (the quad vortex with its frames and sounds, the tree and circle
// marker, rotating counters and signs, a light pillar, a white flash).
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <bit>
#include <cmath>

namespace {

constexpr int kDecalVortexStyle = 4;

// Yields 0 to n - 1, so n must not be zero.
int DecalRand(int n) { return CTalEffect::Rand() % n; }

// The shared launch, then size 0 and only layer 0 on.
CEffectPrim* DecalLaunch(CTalEffect& e, int kind, std::initializer_list<const char*> textures = {}) {
    CEffectPrim* p = e.LaunchKindPrim(kind, textures);
    if (!p) return nullptr;
    p->scale = 0.0f;
    // Switching the bands off first means the callers have to fill only bands[0], whatever the
    // launch had enabled.
    for (RingBand& band : p->bands) band.enabled = 0;
    p->bands[0].enabled = 1;
    p->bands[0].ticks = 0;
    return p;
}

// The vortex's turning speed by effect id; 0 keeps the primitive's own.
int DecalVortexTurn(int effectId) {
    switch (effectId) {
        case 970: return 20;
        case 971: return 18;
        case 972: return 17;
        case 973: return 19;
        default: return 0;
    }
}

}  // namespace

// Launches four overlapping vortices, on frames 0, 25, 50 and 75, while the sounds follow their
// own timetable. The owner is followed on each call, even when nothing is launched.
void CTalEffect::ProcessQuadVortex(int style) {
    FollowOwner();
    const int f = frameCounter;
    if (f == 0) {
        PlayEffectWave("effect\\wizard_meteo.wav");
        PlayEffectWave("effect\\hunter_blastmine.wav");
    }
    if (f == 10 || f == 20 || f == 50 || f == 80) PlayEffectWave("effect\\wl_quadvortex.wav");
    if (f != 0 && f != 25 && f != 50 && f != 75) return;
    CEffectPrim* p = DecalLaunch(*this, 140);
    if (!p) return;
    // Only the vortex style has frames; the others keep no array, so nothing
    // empty is drawn.
    if (style == kDecalVortexStyle) SetNumberedTextures(p, {{"effect\\tv-%d.bmp", 1, 8}});
    else SetNumberedTextures(p, {});
    RingBand& band = p->bands[0];
    // The integer slot carries the raw bits of a float and not a number to convert: 0x41200000
    // reads as 10.0. A slot left at 0 reads as 0.0 and falls back to 30.
    const float radius = std::bit_cast<float>(param[0]);
    // The comparison already rejects NaN, zero and negatives; isfinite is there for infinity.
    band.size = radius > 0.0f && std::isfinite(radius) ? radius : 30.0f;
    band.points[2].y = pos[1] - 10.0f;
    if (style == kDecalVortexStyle) {
        // An unlisted id leaves reached[2] as the launch set it, so do not write the 0 through.
        if (const int turn = DecalVortexTurn(effectId)) band.reached[2] = static_cast<uint8_t>(turn);
        band.arc = 120;
        band.heights[10] = 1.0f;
    } else {
        band.reached[2] = 17;
        band.arc = 135;
        band.heights[10] = 0.0f;
    }
    band.heights[8] = 0.0f;
    band.alpha = 200;
    band.points[0] = {targetPoint.x, targetPoint.y - 35.0f, targetPoint.z};
    band.startAngle = static_cast<int16_t>(DecalRand(360));
    band.reached[0] = 0;
    // Narrowed to one byte, so styles must stay within 0 to 255.
    band.reached[4] = static_cast<uint8_t>(style);
}

void CTalEffect::ProcessEpiTree(const char* texture, int style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = DecalLaunch(*this, 160, {texture});
    if (!p) return;
    RingBand& band = p->bands[0];
    // Styles 30 and 31 are large and sit at the effect's own height; the others are small and
    // raised by 10, since smaller y is higher.
    if (style == 30 || style == 31) {
        band.size = 36.0f;
        band.points[2].y = pos[1];
        band.reached[2] = style == 30 ? 19 : 21;
    } else {
        band.size = 5.0f;
        band.points[2].y = pos[1] - 10.0f;
        band.reached[2] = 2;
    }
    band.heights[10] = 0.0f;
    band.arc = 135;
    band.heights[8] = 0.0f;
    band.alpha = 0;
    // Only x and z are set here; y of this point keeps its launch value, and the height goes into
    // points[2].y.
    band.points[0].x = pos[0];
    band.points[0].z = pos[2];
    band.startAngle = static_cast<int16_t>(DecalRand(360));
    band.reached[0] = 0;
    band.reached[4] = static_cast<uint8_t>(style);
}

void CTalEffect::ProcessRotationCounter(const char* texture, int style, int) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = DecalLaunch(*this, 147, {texture});
    if (!p) return;
    RingBand& band = p->bands[0];
    band.size = style == 1 || style == 2 ? 21.0f : 13.0f;
    // Style 1 maps to 6, style 2 to 7 and anything else to 5, matching the two sizes chosen above.
    band.reached[4] = style == 1 ? 6 : style == 2 ? 7 : 5;
    band.heights[0] = 0.0f;
    band.alpha = 0;
    band.reached[0] = 0;
    // Together with heights[0] above, this clears the first eleven entries, so nothing of the
    // launch values remains in them.
    for (int k = 1; k <= 10; ++k) band.heights[k] = 0.0f;
}

void CTalEffect::ProcessWhiteLightPillar(const char* texture, int style) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = DecalLaunch(*this, 151, {texture});
    if (!p) return;
    RingBand& band = p->bands[0];
    band.size = 2.5f;
    band.heights[10] = targetPoint.y;
    for (int k = 13; k <= 15; ++k) band.heights[k] = 0.0f;
    // Four independent angles from 0 to 359, so pillars launched together do not look alike.
    for (int k = 0; k <= 3; ++k) band.heights[k] = static_cast<float>(DecalRand(360));
    band.points[1].x = 5.0f;
    // With the sines of 90 and 0 degrees this comes to (-30, -40, 0), a point up and to one side.
    band.points[2] = {GetSin(90) * -30.0f, -(GetSin(0) * 20.0f) - 40.0f, 0.0f};
    band.reached[0] = static_cast<uint8_t>(style);
}

void CTalEffect::ProcessWhiteFlash(const char* texture, int) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = DecalLaunch(*this, 136, {texture});
    if (!p) return;
    p->SetPos({pos[0], pos[1], pos[2]});
    RingBand& band = p->bands[0];
    band.size = 1.0f;
    band.heights[8] = 0.0f;
    band.alpha = 0;
    band.points[0] = {pos[0], pos[1], pos[2]};
    band.startAngle = 0;
    band.heights[1] = 0.0f;
    // Gives 0.10 to 0.29 in steps of 0.01, so each flash differs a little.
    band.heights[2] = 0.1f + 0.01f * static_cast<float>(DecalRand(20));
    band.arc = 45;
    band.reached[0] = 0;
    band.reached[1] = 1;
    band.reached[2] = 1;
    band.heights[7] = 0.0f;
}
