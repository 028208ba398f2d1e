// Sprite particles whose position the first ring band steers: a falling,
// swaying particle that starts again above its owner, a sprite at a point
// its effect moves, and one that sits at that point or on its owner. The
// sprite-trail render step draws them.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

// Motion flag: the sprite turns with the camera.
constexpr uint32_t kSteeredTurnWithCamera = 0x20;

float SteeredCameraLongitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? view->longitude : 0.0f;
}

// Spin, alpha, trail and frame; a non-looping animation does not end these kinds.
bool SteeredTail(CEffectPrim& prim) {
    if (prim.motionFlags & kSteeredTurnWithCamera) prim.spin = prim.angle - SteeredCameraLongitude();
    prim.StepAlpha();
    prim.PushTrailSegment();
    prim.StepSpriteFrame();
    return true;
}

bool ProcessFallingSprite(CEffectPrim& prim) {
    prim.SetPos(prim.OwnerPos());
    RingBand& band = prim.bands[0];
    if (band.enabled) {
        tal::StepWanderPair(band.heights[0], band.heights[1], 3.0f, 2.0f);
        tal::StepWanderPair(band.heights[2], band.heights[3], 3.0f, 2.0f);
        Vector3& p = band.points[2];
        const bool wide = band.reached[0] == 0;
        p.y += band.amplitude;
        p.x += GetSin(PrimToInt(band.heights[0])) * (wide ? 0.24f : 0.12f);
        p.z += GetSin(PrimToInt(band.heights[2])) * (wide ? 0.3f : 0.15f);
        if (p.y > prim.pos[1]) {
            // Fallen past the owner: again from 200 units above it.
            p.x = prim.pos[0] + static_cast<float>(tal::PrimRandMod(300) - 150);
            p.y = prim.pos[1] - 200.0f;
            p.z = prim.pos[2] + static_cast<float>(tal::PrimRandMod(300) - 150);
        }
        prim.offset = p;
    }
    prim.SetPos(prim.offset);
    return SteeredTail(prim);
}

bool ProcessBandSprite(CEffectPrim& prim) {
    prim.SetPos(prim.OwnerPos());
    if (prim.bands[0].enabled) prim.offset = prim.bands[0].points[2];
    prim.SetPos(prim.offset);
    return SteeredTail(prim);
}

bool ProcessBandSpriteSwitch(CEffectPrim& prim) {
    const Vector3 ownerPos = prim.OwnerPos();
    prim.SetPos(ownerPos);
    RingBand& band = prim.bands[0];
    if (band.enabled) {
        tal::BandTick(band.ticks);
        prim.SetPos(band.reached[4] == 1 ? ownerPos : band.points[2]);
    }
    return SteeredTail(prim);
}

}  // namespace

// The sprite-trail family registers the render step of these kinds.
void RegisterSteeredSpriteKinds(PrimKindTable& table) {
    table.SetProcess(40, ProcessFallingSprite);
    table.SetProcess(46, ProcessBandSprite);
    table.SetProcess(51, ProcessBandSpriteSwitch);
}
