// Single sprite figures steered by the first ring band: one that circles a
// fixed centre while it bobs (ghosts, bats), and one that rises slowly above
// its owner and plays its frames (angels, wings, feathers). The sprite-trail
// render step draws both.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "world/CView.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdint>

namespace {

// ---- Kind 84: circling sprite ---------------------------------------------------

constexpr int kCirclingLateTick = 2600;
constexpr int kCirclingFadeInTicks = 250;
// The speed is a signed byte: it stops growing here, so the angle stays in
// 0..359 and the speed-up period 360 / speed stays defined.
constexpr int kCirclingMaxSpeed = 127;
constexpr int kCirclingVariantEight = 2;

int CirclingCameraLongitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? tal::WrapDegrees(PrimToInt(view->longitude)) : 0;
}

void CirclingStep(CEffectPrim& prim, RingBand& band) {
    int speed = static_cast<int8_t>(band.reached[0]);
    const int variant = static_cast<int8_t>(band.reached[2]);
    tal::BandTick(band.ticks);
    const int n = band.ticks;
    if (n >= 1 && n <= kCirclingFadeInTicks && prim.alpha < band.heights[1]) prim.alpha += 1.0f;

    if (n >= kCirclingLateTick) {
        if (variant < kCirclingVariantEight) {
            // A launcher's speed of 0 speeds up as 1 would.
            const int period = 360 / (speed != 0 ? speed : 1);
            if (n % period == 0 && speed < kCirclingMaxSpeed) {
                ++speed;
                band.reached[0] = static_cast<uint8_t>(static_cast<int8_t>(speed));
            }
            band.size *= 1.002f;
        }
        if (n % 15 == 0) prim.alpha = std::max(prim.alpha - (variant == kCirclingVariantEight ? 5.0f : 1.0f), 0.0f);
    }

    band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt + 3));
    band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + speed));

    const int a = band.startAngle;
    // Variant 2 runs a figure eight: z at twice the angle of x.
    const int b = variant == kCirclingVariantEight ? tal::WrapDegrees(2 * a) : a;
    const Vector3& c = band.points[0];
    const float radius = band.size;
    const Vector3 at{c.x + GetCos(a) * radius, c.y + GetSin(band.tilt) * band.amplitude, c.z + GetSin(b) * radius};
    band.points[2] = at;
    prim.offset = at;

    // Turned by the side of the circle it stands on, as the camera sees it.
    const int side = tal::WrapDegrees(CirclingCameraLongitude() + a);
    if (variant == 0) {
        prim.curAction = side < 180 ? 0 : 6;
    } else {
        if (tal::PrimRandMod(999) == 1) prim.curAction = 1;
        if (tal::PrimRandMod(1001) == 0) prim.curAction = 0;
    }
}

bool ProcessCirclingSprite(CEffectPrim& prim) {
    prim.SetPos(prim.OwnerPos());
    if (prim.bands[0].enabled == 1) CirclingStep(prim, prim.bands[0]);
    prim.SetPos(prim.offset);
    prim.StepAlpha();
    prim.PushTrailSegment();
    // Only the lifetime ends it, not a non-looping animation.
    prim.StepSpriteFrame();
    return true;
}

// ---- Kind 85: rising sprite ---------------------------------------------------------

void RisingFadeIn(float& alpha, int mode, int stagger, int n) {
    if (n >= 50) return;
    if (stagger != 0) {
        if (alpha < static_cast<float>(40 - stagger)) alpha += 1.0f;
    } else if (mode == 1) {
        if (alpha < 200.0f) alpha += 5.0f;
    } else if (mode == 10) {
        if (alpha < 255.0f) alpha = std::min(alpha + 10.0f, 255.0f);
    } else if (mode == 11) {
        alpha = 0.0f;
    } else if (mode <= 0) {
        if (alpha < 245.0f) alpha += 5.0f;
    } else if (n < 30 && alpha < 150.0f) {
        alpha += 5.0f;
    }
}

void RisingFrames(int32_t& frame, int mode, int n) {
    if (n <= 30 || mode < 0) return;
    const bool dressed = mode == 10 || mode == 11;
    const int every = dressed ? 4 : 3;
    const int last = dressed ? 15 : 29;
    if (n % every == 0) frame = std::min(frame, last - 1) + 1;
    frame = std::min(frame, last);
}

// The fade-out per tick once past the mode's threshold tick; 0 before it.
float RisingFadeOut(int mode, int stagger, int n) {
    switch (mode) {
        case 0: return n > 100 ? 4.0f : 0.0f;
        case 2: return n > 30 ? 3.0f : 0.0f;
        case 3: return n > 60 ? 3.0f : 0.0f;
        case 4: return n > 70 ? 3.0f : 0.0f;
        case 10: return n > 100 ? 6.0f : 0.0f;
        default: return n > 75 ? (stagger != 0 ? 3.0f : 6.0f) : 0.0f;
    }
}

bool ProcessRisingSprite(CEffectPrim& prim) {
    prim.SetPos(prim.OwnerPos());
    RingBand& band = prim.bands[0];
    if (band.enabled == 1) {
        const int mode = static_cast<int8_t>(band.reached[0]);
        const int stagger = static_cast<int8_t>(band.reached[1]);
        tal::BandTick(band.ticks);
        const int n = band.ticks;
        band.points[0].y -= 0.1f;
        band.points[2] = band.points[0];
        prim.offset = band.points[0];
        RisingFadeIn(prim.alpha, mode, stagger, n);
        RisingFrames(prim.curMotion, mode, n);
        prim.alpha = std::max(prim.alpha - RisingFadeOut(mode, stagger, n), 0.0f);
    }
    prim.SetPos(prim.offset);
    // Its alpha reaches the sprite through segment 0's packed colour.
    prim.PushTrailSegment();
    return true;
}

}  // namespace

// The sprite-trail family registers the render step of these kinds.
void RegisterCirclingSpriteKinds(PrimKindTable& table) {
    table.SetProcess(84, ProcessCirclingSprite);
    table.SetProcess(85, ProcessRisingSprite);
}
