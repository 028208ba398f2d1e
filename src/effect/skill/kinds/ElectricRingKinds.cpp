// Electric rings: crossed arcs facing the target, and sets of four tilted
// rings launched in a window of four frames early, middle or late in the
// effect. Each id calls its method twice a frame, the second time with the
// tilts turned half round.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kElecLayers = 4;
constexpr int kElecPoints = 21;
constexpr const char* kElecTexture = "effect\\elec1.tga";

float ElecRand(int a, int b) { return static_cast<float>(CTalEffect::RandRange(a, b)); }

// One set of four rings tilted 45 degrees apart from the base, centred on
// the effect (lift raises the centres; negative is up).
void ElecRingSet(CTalEffect& e, uint8_t style, int tiltBase, float lift, int16_t arc) {
    CEffectPrim* p = e.LaunchKindPrim(101, {kElecTexture});
    if (!p) return;
    p->scale = 0.0f;
    for (int j = 0; j < kElecLayers; ++j) {
        RingBand& band = p->bands[j];
        band.enabled = 1;
        band.ticks = 0;
        band.amplitude = 0.1f;
        band.alpha = 0;
        band.tilt = static_cast<int16_t>(tiltBase + 45 * j);
        band.size = 0.0f;
        band.points[1].x = 0.01f * ElecRand(0, 10);
        band.points[0] = {e.pos[0], e.pos[1] + lift, e.pos[2]};
        band.points[1].y = 20.0f;
        std::fill_n(band.heights, kElecPoints, 0.0f);
        std::fill_n(band.reached, kElecPoints, uint8_t{0});
        band.tag = style;
        band.arc = arc;
    }
}

void ElecRingWindow(CTalEffect& e, int first, uint8_t style, int tiltBase, float lift, int16_t arc) {
    e.FollowOwner();
    if (e.frameCounter < first || e.frameCounter > first + 3) return;
    ElecRingSet(e, style, tiltBase, lift, arc);
}

}  // namespace

void CTalEffect::ProcessElecArcs(uint8_t style, int) {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchKindPrim(102, {kElecTexture});
    if (!p) return;
    p->scale = 0.0f;
    uint16_t heading = 0;
    FloatVectorAngle(targetPoint.x - pos[0], targetPoint.z - pos[2], heading);
    for (int i = 0; i < kElecLayers; ++i) {
        RingBand& band = p->bands[i];
        band.enabled = 1;
        band.ticks = 0;
        band.amplitude = 0.1f;
        band.alpha = 0;
        band.tilt = static_cast<int16_t>(heading);
        band.size = 0.0f;
        // Alternate arcs open to the other side.
        band.heights[0] = i % 2 == 0 ? 0.0f : 180.0f;
        band.points[1].x = 0.2f + 0.01f * ElecRand(0, 5);
        band.points[0] = {pos[0], pos[1], pos[2]};
        band.points[1].y = 20.0f;
        std::fill(band.heights + 1, band.heights + kElecPoints, 0.0f);
        band.tag = style;
    }
}

void CTalEffect::ProcessElecRingsEarly(uint8_t style, int tiltBase) {
    ElecRingWindow(*this, 0, style, tiltBase, -5.0f, 3);
}

void CTalEffect::ProcessElecRingsMiddle(uint8_t style, int tiltBase) {
    ElecRingWindow(*this, 11, style, tiltBase, 0.0f, 0);
}

void CTalEffect::ProcessElecRingsLate(uint8_t style, int tiltBase) {
    ElecRingWindow(*this, 20, style, tiltBase, 0.0f, 0);
}
