// Wind and wave sweeps: a primitive whose four layers are blades that start
// 10 units above the caster and sweep out toward the effect's target point.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <initializer_list>

namespace {

constexpr int kSweepLastCrossFrame = 4;

// How a sweep launches: aimed with render flags 5 (most), aimed with the
// primitive's own flags (the texture-less energy point), or not aimed.
enum class SweepLaunchKind { kAimed, kAimedOwnFlags, kUnaimed };

// The common launch of the sweeps: render flags, the effect's lifetime, the
// textures, no size; an aimed primitive starts at the effect and aims at its
// target point. Each layer is a blade starting 10 units above the effect.
CEffectPrim* SweepLaunch(CTalEffect& e, int kind, std::initializer_list<const char*> textures,
                         SweepLaunchKind how = SweepLaunchKind::kAimed) {
    CEffectPrim* p = e.LaunchPrim(kind);
    if (!p) return nullptr;
    if (how != SweepLaunchKind::kAimedOwnFlags) p->renderFlags = 5;
    p->lifeTime = e.lifeTime;
    CTalEffect::SetPrimTextures(p, textures);
    p->scale = 0.0f;
    if (how != SweepLaunchKind::kUnaimed) {
        p->offset = e.targetPoint;
        p->SetPos({e.pos[0], e.pos[1], e.pos[2]});
    }
    for (RingBand& band : p->bands) {
        band.enabled = 1;
        band.alpha = 0;
        band.startAngle = 0;
        band.points[0] = {e.pos[0], e.pos[1] - 10.0f, e.pos[2]};
    }
    return p;
}

// The blade's start height with a little random spread.
float SweepStartY(const CTalEffect& e) { return e.pos[1] - 10.0f + static_cast<float>(CTalEffect::RandRange(0, 4)); }

}  // namespace

void CTalEffect::ProcessFlyingKickWind(const char* texture, int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = SweepLaunch(*this, 122, {texture});
    if (!p) return;
    const bool wide = variant >= 0 && variant <= 5 && variant != 2 && variant != 3;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.ticks = 0;
        band.tilt = static_cast<int16_t>(i);
        band.heights[1] = 2.0f;
        band.reached[0] = 0;
        band.reached[1] = 0;
        band.size = wide ? 25.0f : 6.0f;
        band.reached[3] = variant == 4 || variant == 5 ? 3 : (wide ? 0 : 2);
        if (variant == 1 || variant == 3 || variant == 5) band.reached[2] = 1;
        else if (variant == 0 || variant == 2 || variant == 4) band.reached[2] = 0;
        band.reached[4] = variant == 2 || variant == 3 ? 1 : 0;
    }
}

void CTalEffect::ProcessWindSealGusts(const char* texture, int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = SweepLaunch(*this, 125, {texture});
    if (!p) return;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.ticks = 0;
        band.size = 10.0f + 0.5f * static_cast<float>(CTalEffect::RandRange(0, 10));
        band.tilt = static_cast<int16_t>(i);
        band.heights[1] = 1.0f + 0.1f * static_cast<float>(CTalEffect::RandRange(0, 20));
        band.reached[0] = 0;
        band.reached[1] = 0;
        band.reached[3] = 1;
        if (variant == 0 || variant == 1) band.reached[2] = static_cast<uint8_t>(variant);
    }
}

void CTalEffect::ProcessWindBurstCross(const char* texture) {
    FollowOwner();
    const int f = frameCounter;
    if (f < 0 || f > kSweepLastCrossFrame) return;
    CEffectPrim* p = SweepLaunch(*this, 126, {texture});
    if (!p) return;
    // Frames 1 to 4 move the start 5 units along +x, -x, +z, -z.
    constexpr float kShift[5][2] = {{0.0f, 0.0f}, {5.0f, 0.0f}, {-5.0f, 0.0f}, {0.0f, 5.0f}, {0.0f, -5.0f}};
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.ticks = i - 3;
        band.size = 20.0f;
        band.points[0].x = pos[0] + kShift[f][0];
        band.points[0].z = pos[2] + kShift[f][1];
        band.points[0].y = SweepStartY(*this);
        band.startAngle = static_cast<int16_t>(CTalEffect::RandRange(0, 359));
        band.tilt = static_cast<int16_t>(i);
        band.heights[1] = 1.5f;
        band.reached[0] = 0;
        band.reached[3] = 1;
    }
}

void CTalEffect::ProcessWindMagic(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = SweepLaunch(*this, 119, {texture});
    if (!p) return;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.ticks = i - 3;
        band.size = 20.0f;
        band.points[0].y = SweepStartY(*this);
        band.tilt = static_cast<int16_t>(i);
        band.heights[1] = 0.8f;
        band.reached[0] = 0;
        band.reached[3] = 0;
    }
}

void CTalEffect::ProcessEnergyRelease(int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = SweepLaunch(*this, 120, {}, SweepLaunchKind::kAimedOwnFlags);
    if (!p) return;
    // A flying point that draws nothing itself: no texture array at all, and
    // a count that says so, so no empty entry is ever looked up.
    delete[] p->textures;
    p->textures = nullptr;
    p->textureCount = 0;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.ticks = i - 3;
        band.points[0].y = SweepStartY(*this);
        band.heights[1] = 0.8f;
        band.reached[0] = static_cast<uint8_t>(variant);
    }
}

void CTalEffect::ProcessSonicWave(int variant) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = variant == 1 ? SweepLaunch(*this, 86,
                                                {"effect\\sonic_wave1.tga", "effect\\sonic_wave2.tga",
                                                 "effect\\sonic_wave3.tga", "effect\\sonic_wave4.tga"})
                                  : SweepLaunch(*this, 86, {"effect\\purpleslash.tga"});
    if (!p) return;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.ticks = i - 28;
        band.size = 20.0f;
        band.points[0].y = SweepStartY(*this);
        band.heights[1] = 0.8f;
        band.reached[0] = 0;
        band.reached[1] = static_cast<uint8_t>(variant);
    }
}

void CTalEffect::ProcessPurpleSlash(int angle) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = SweepLaunch(*this, 92, {"effect\\purpleslash.tga"}, SweepLaunchKind::kUnaimed);
    if (!p) return;
    const int r = CTalEffect::RandRange(0, 5);
    for (int i = 0; i < 4; ++i) {
        RingBand& band = p->bands[i];
        band.ticks = i - r - 28;
        band.size = 20.0f;
        band.points[0].y = SweepStartY(*this);
        band.startAngle = static_cast<int16_t>(angle);
        band.heights[1] = 0.8f;
        band.reached[0] = 0;
        band.reached[1] = 0;
    }
}
