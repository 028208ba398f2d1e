// Ray bursts and crackles: short bright rays shot out of the caster, one
// ray per layer, and a crackle of four flickering sparks.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* kRayBurstTexture = "effect\\white02.bmp";
// The primitive caps a ray's length here.
constexpr float kRayBurstLongest = 180.0f;
constexpr int kRayBurstTrailSlots = 20;

float RayBurstRand(int count) { return static_cast<float>(CTalEffect::Rand() % count); }

// What a ray's layer holds before it grows: no length, no trail, drawn
// from the effect's position with the given trail length.
void RayBurstStart(RingBand& b, const CTalEffect& e, float scaleBase, float trail, int mode) {
    b.heights[0] = 0.0f;
    b.points[1].x = scaleBase + 0.1f * RayBurstRand(7);
    b.points[0] = {e.pos[0], e.pos[1], e.pos[2]};
    b.points[1].y = trail;
    std::fill(std::begin(b.heights) + 1, std::end(b.heights), 0.0f);
    std::fill(std::begin(b.reached), std::end(b.reached), uint8_t{0});
    b.tag = static_cast<int16_t>(mode);
}

// One step of growth: longer by 6, and the trail moves one place.
void RayBurstGrow(RingBand& b) {
    b.heights[0] = std::min(b.heights[0] + 6.0f, kRayBurstLongest);
    const int n = std::clamp(PrimToInt(b.points[1].y), 0, kRayBurstTrailSlots);
    for (int k = n; k >= 1; --k) b.heights[k] = b.heights[k - 1];
}

}  // namespace

void CTalEffect::ProcessWhiteRayBurst(int mode) {
    FollowOwner();
    const int f = frameCounter;
    // Other modes (0 for one id) hold a window that never opens.
    const int last = mode == 1 ? 1 : mode == 3 ? 4 : -1;
    if (f < 0 || f > last) return;
    CEffectPrim* p = LaunchKindPrim(100, {kRayBurstTexture});
    if (!p) return;
    p->scale = 0.0f;
    const bool quick = mode == 1;
    for (RingBand& b : p->bands) {
        b.enabled = 1;
        b.ticks = quick ? -(Rand() % 11) : -30 - Rand() % 41;
        b.amplitude = quick ? 0.1f : 0.07f;
        b.alpha = static_cast<int16_t>(quick ? 125 + Rand() % 51 : 125 + Rand() % 121);
        b.tilt = static_cast<int16_t>(Rand() % 360);
        b.size = quick ? 5.0f + RayBurstRand(5) : 6.0f + RayBurstRand(6);
        RayBurstStart(b, *this, 0.6f, quick ? 3.0f : 4.0f, mode);
        // The quick burst starts already grown.
        if (quick)
            for (int step = 0; step < 10; ++step) RayBurstGrow(b);
    }
}

void CTalEffect::ProcessLateWhiteRays(int mode) {
    FollowOwner();
    if (frameCounter < 6 || frameCounter > 9) return;
    CEffectPrim* p = LaunchKindPrim(100, {kRayBurstTexture});
    if (!p) return;
    p->scale = 0.0f;
    for (RingBand& b : p->bands) b.enabled = 0;
    for (RingBand& b : p->bands) {
        b.enabled = 1;
        b.ticks = -(Rand() % 31);
        b.amplitude = mode == 3 ? 0.05f : 0.1f;
        b.alpha = static_cast<int16_t>(125 + Rand() % 121);
        b.tilt = static_cast<int16_t>(Rand() % 360);
        b.size = 6.0f + RayBurstRand(6);
        RayBurstStart(b, *this, 0.8f, 4.0f, mode);
    }
}

void CTalEffect::ProcessAimedWhiteRays(int mode) {
    FollowOwner();
    if (frameCounter < 0 || frameCounter > 2) return;
    CEffectPrim* p = LaunchKindPrim(100, {kRayBurstTexture});
    if (!p) return;
    p->scale = 0.0f;
    p->offset = targetPoint;
    p->SetPos({pos[0], pos[1], pos[2]});
    for (RingBand& b : p->bands) b.enabled = 0;
    uint16_t back = 180;
    FloatVectorAngle(pos[0] - targetPoint.x, pos[2] - targetPoint.z, back);
    for (RingBand& b : p->bands) {
        b.enabled = 1;
        if (mode == 3) {
            b.ticks = -25 - Rand() % 21;
            b.amplitude = 0.06f;
        } else {
            b.ticks = -15 - Rand() % 26;
            b.amplitude = 0.07f;
        }
        b.alpha = static_cast<int16_t>(125 + Rand() % 121);
        int tilt = back + Rand() % 121 - 60;
        if (tilt >= 360) tilt -= 360;
        if (tilt < 0) tilt += 360;
        b.tilt = static_cast<int16_t>(tilt);
        b.size = 6.0f + RayBurstRand(7);
        RayBurstStart(b, *this, 0.8f, 3.0f, mode);
    }
}

void CTalEffect::ProcessSparkCrackle(const char* texture) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(81);
    if (!p) return;
    // Two entries, the second left empty: the sparks draw only the first.
    delete[] p->textures;
    p->textures = new CTexture*[2]();
    p->textures[0] = GetEffectTexture(texture);
    p->textureCount = 2;
    for (RingBand& b : p->bands) {
        b.enabled = 1;
        b.ticks = 0;
        b.alpha = 40;
        b.size = 1.0f;
        b.heights[3] = 10.0f;
        b.tilt = static_cast<int16_t>(Rand() % 360);
        b.startAngle = static_cast<int16_t>(Rand() % 360);
        b.arc = static_cast<int16_t>(Rand() % 360);
        b.amplitude = 1.0f + RayBurstRand(2);
        const bool blue = Rand() % 2 == 0;
        b.heights[0] = blue ? 105.0f : 55.0f;
        b.heights[1] = blue ? 105.0f : 55.0f;
        b.heights[2] = blue ? 255.0f : 225.0f;
    }
}
