/*
 * Draws flat, spinning rune quads and two sets of cloud ribbons around the effect's position. A
 * rune is a unit quad placed by its matrix, while a cloud quad gets its corners computed directly
 * and is joined to the quad before it through the shared ringEdge. That chain needs the clouds
 * list to stay in the order Init fills it, index rising within each layer. Process must run before
 * Render, which submits the matrices and corners it left.
 */
#include "effect/object/CMagicFloorEffect.h"

#include <algorithm>
#include <cmath>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/EffectMath.h"
#include "effect/prim/PrimRandom.h"

namespace {

constexpr int32_t kFloorRenderFlags = 5;
constexpr int32_t kFloorCloudCycle = 300;
constexpr const char* kFloorRuneTextures[CMagicFloorEffect::kRuneCount] = {
    "effect\\hero_011.tga", "effect\\hero_001.tga", "effect\\hero_021.tga",
    "effect\\hero_002.tga", "effect\\hero_031.tga", "effect\\hero_003.tga"};

// A tool value as a whole number, held within int range (NaN gives 0).
int32_t FloorToolInt(float value) {
    // std::clamp hands NaN through, since both its comparisons fail, and converting NaN to an
    // integer is undefined, so it is caught first.
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -2.0e9f, 2.0e9f));
}

// Whole degrees wrapped into 0..359.
int FloorWrapDegrees(float degrees) { return (tal::WholeDegrees(degrees) + 360) % 360; }

// Degrees a rune turns per tick; false for an index no rune has (held at 0).
bool FloorRuneTurn(int32_t index, int& turn) {
    switch (index) {
        case 0: case 1: turn = 1; return true;
        case 2: case 3: turn = 2; return true;
        // Turns against the other four. From angle 0 the step gives -1, which FloorWrapDegrees
        // brings to 359.
        case 4: case 5: turn = -1; return true;
        default: turn = 0; return false;
    }
}

}  // namespace

CMagicFloorEffect::CMagicFloorEffect() : CEffect(1025) {}

CMagicFloorEffect::~CMagicFloorEffect() = default;

void CMagicFloorEffect::Init() {
    if (!runes.empty() || !clouds.empty()) ReleaseParticles();
    for (int i = 0; i < kRuneCount; ++i) {
        CParticle* rune = NewParticle(position[0], position[1], position[2], kFloorRenderFlags);
        if (!rune) continue;
        // The index, not the place in the list, picks the turn rate, so a rune that could not be
        // made does not shift the others.
        rune->index = i;
        rune->SetTexture(kFloorRuneTextures[i]);
        rune->effectId = effectId;
        rune->state = 1;
        rune->counter = 0;
        rune->alpha = 255;
        rune->angle = 0.0f;
        rune->iParam1 = 0;
        rune->size = 30.0f;
        CParticle::ResetQuad(rune->vertices);
        runes.push_back(rune);
    }
    for (int ring = 0; ring < 2; ++ring) {
        for (int layer = 0; layer < kCloudLayers; ++layer) {
            // One start angle for the whole layer: its quads must share it, and Process adds the
            // same step to each, or the ribbon would tear.
            const int start = tal::PrimRand() % 360;
            for (int j = 0; j < kCloudsPerLayer; ++j) {
                CParticle* cloud = NewParticle(position[0], position[1], position[2], kFloorRenderFlags);
                if (!cloud) continue;
                cloud->SetTexture("effect\\cloud11.tga");
                cloud->effectId = effectId;
                cloud->index = j;
                cloud->counter = layer;
                cloud->state = 1;
                cloud->alpha = 200;
                // Opening of the ribbon; Process raises it by 3 a tick from 30 to 180, which takes
                // 50 ticks.
                cloud->iParam2 = 30;
                cloud->angle = static_cast<float>(start);
                cloud->iParam1 = 80 + tal::PrimRand() % 21;  // tilt in degrees
                cloud->fParam0 = 1.0f;
                cloud->SetColor(255, 100, 100);
                // speed is the ring's height, size its radius.
                cloud->speed = static_cast<float>((ring == 0 ? 48 : 28) - 5 * layer);
                // Ring 0 is narrow and high, radius 11 at heights 48, 43, 38 and 33; ring 1 is
                // wide and low, radius 22 at 28, 23, 18 and 13.
                cloud->size = ring == 0 ? 11.0f : 22.0f;
                CParticle::ResetQuad(cloud->vertices);
                clouds.push_back(cloud);
            }
        }
    }
}

void CMagicFloorEffect::Process() {
    for (CParticle* rune : runes) {
        std::copy_n(position, 3, rune->position);
        int turn = 0;
        if (FloorRuneTurn(rune->index, turn))
            rune->angle = static_cast<float>(FloorWrapDegrees(rune->angle + static_cast<float>(turn)));
        else
            rune->angle = 0.0f;
        // The order matters: the quad spins in its own plane about Z first, and the quarter turn
        // about X then lays it flat. Swapped, the spin would no longer be about the rune's own
        // axis.
        rune->localMatrix.MakeScale(rune->size, rune->size, 1.0f);
        rune->localMatrix.AppendZRotation(GetRadian(FloorWrapDegrees(rune->angle)));
        rune->localMatrix.AppendXRotation(1.570796f);
        rune->age += 1;
    }

    for (CParticle* cloud : clouds) {
        std::copy_n(position, 3, cloud->position);
        cloud->angle = static_cast<float>(FloorWrapDegrees(cloud->angle + 5.0f));
        cloud->iParam2 = std::min(180, cloud->iParam2 + 3);

        // One fade cycle: t 0 sets alpha to 50, and the ticks 0 to 11 raise it to 62. It holds
        // until t 100, loses 1 a tick to reach 0 at t 162, and stays there until the cycle
        // restarts. The 200 from Init is gone after the first tick of a cycle.
        const int t = cloud->age % kFloorCloudCycle;
        if (t == 0) cloud->alpha = 50;
        if (t > 100) cloud->alpha = std::max(0, cloud->alpha - 1);
        if (t < 12) cloud->alpha += 1;

        // The whole-number division makes the spacing grow in steps: 33 / 20 gives 1 degree
        // between quads, 180 / 20 gives 9. Fully open, index 20 stands 20 * 9 = 180 degrees from
        // index 0, so the ribbon spans half a circle.
        const int k = FloorWrapDegrees(static_cast<float>((cloud->iParam2 / 20) * cloud->index) + cloud->angle);
        const int tilt = cloud->iParam1;
        const float radius = cloud->size;
        const float height = cloud->speed;
        const float width = cloud->fParam0;
        // The tilt of 80 to 100 degrees leans the strip slightly out or in. At 90 degrees, radius
        // 11, height 48 and width 1, the far edge is at about radius 11 and y -49.
        const float reach = width * GetCos(tilt) + radius;
        TLVertex* corner = cloud->vertices;
        corner[1].x = reach * GetCos(k);
        corner[1].y = -height - width * GetSin(tilt);
        corner[1].z = reach * GetSin(k);
        corner[3].x = radius * GetCos(k);
        corner[3].y = -height;
        corner[3].z = radius * GetSin(k);
        // Each quad continues the ribbon where the one before it ended.
        if (cloud->index != 0) {
            corner[0].x = ringEdge[3];
            corner[0].y = ringEdge[4];
            corner[0].z = ringEdge[5];
            corner[2].x = ringEdge[0];
            corner[2].y = ringEdge[1];
            corner[2].z = ringEdge[2];
        }
        // Saved after corners 0 and 2 have read the old values. What a layer's last quad leaves
        // here is ignored by the next layer's index 0.
        ringEdge[0] = corner[3].x;
        ringEdge[1] = corner[3].y;
        ringEdge[2] = corner[3].z;
        ringEdge[3] = corner[1].x;
        ringEdge[4] = corner[1].y;
        ringEdge[5] = corner[1].z;
        cloud->age += 1;
    }
}

void CMagicFloorEffect::Render() {
    for (CParticle* rune : runes) rune->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    ParticleDrawParams params;
    params.worldQuad = 0;
    params.vTop = 0.0f;
    params.vBottom = 1.0f;
    params.writeDepth = 1;
    for (CParticle* cloud : clouds) {
        // The first quad of a layer only starts its ribbon.
        if (cloud->index <= 0) continue;
        // Index 1 shows u from 0 to 1/21 and index 20 from 19/21 to 20/21, so neighbours meet at
        // the same u and the picture runs on along the ribbon.
        params.uLeft = static_cast<float>(cloud->index - 1) / static_cast<float>(kCloudsPerLayer);
        params.uRight = static_cast<float>(cloud->index) / static_cast<float>(kCloudsPerLayer);
        cloud->BuildVerticesFrom(params);
    }
}

void CMagicFloorEffect::ReleaseParticles() {
    for (CParticle* rune : runes) FreeParticle(rune);
    for (CParticle* cloud : clouds) FreeParticle(cloud);
    runes.clear();
    clouds.clear();
}

// The effect lasts as long as its owner is present; no age or duration is tested here.
bool CMagicFloorEffect::IsAlive() { return IsOwnerPresent(); }

void CMagicFloorEffect::ApplyToParticles() {
    for (CParticle* rune : runes) {
        rune->renderFlags = kFloorRenderFlags;
        std::copy_n(position, 3, rune->position);
        rune->size = toolParam42;
        rune->angle = static_cast<float>(toolParam17);
        // Init leaves counter at 0, so this comes to 0; an infinite toolParam18 would make the
        // product NaN, which FloorToolInt also turns into 0.
        rune->iParam1 = FloorToolInt(static_cast<float>(rune->counter) * toolParam18);
        rune->alpha = toolParam19;
        rune->srcBlend = 5;   // source alpha
        rune->destBlend = 7;  // destination alpha
        CParticle::ResetQuad(rune->vertices);
        rune->age = 0;
    }
}
