// Kinds 10 to 13 and 18: walls around a centre. Kinds 10 and 11 build a
// rising spiral wall piece by piece through the trail segments, kind 12
// leaves a trail of widening flat rings, kind 13 is a cylinder or cone that
// can grow, tilt and turn, and kind 18 steps like it without drawing.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Both names stand for the same bit of motionFlags: the ring trail takes it as a filled disc, the
// cylinder step as the order to close its top.
constexpr uint32_t kWallFlagDisc = 0x1;
constexpr uint32_t kWallFlagCloseTop = 0x1;
// Angular steps at or below 360 / 257 degrees need more than the 512 face
// records for one ring, and 0 or less would never end: 360 / 256 is the
// least step whose ring fits (256 steps, exact in binary).
constexpr float kWallMinRingStep = 360.0f / 256.0f;
constexpr float kWallUStep = 0.25f;

float WallRadians(float degrees) { return GetRadian(PrimDegrees(degrees)); }

// The test has to succeed for the caller's step to be used, so NaN falls back to the least step
// just as 0 and negative values do.
float WallRingStep(float step) { return step > kWallMinRingStep ? step : kWallMinRingStep; }

// The u coordinate runs over a quarter of the texture per step and wraps.
float WallNextU(float u) {
    // The near edges run 0, 0.25, 0.5, 0.75 and then 0 again. Callers add kWallUStep for the far
    // edge themselves, so the fourth quad still ends at 1.0 before the wrap.
    u += kWallUStep;
    return u >= 1.0f ? 0.0f : u;
}

// Wall faces are alpha blended.
bool WallEmitFace(CEffectPrim& prim, int& counter, const TLVertex& a, const TLVertex& b, const TLVertex& c,
                  CTexture* texture, uint32_t flags) {
    return prim.EmitFace(counter, a, b, c, texture, kPrimBlendSrcAlpha, kPrimBlendInvSrcAlpha, flags);
}

// Pitch starts the matrix afresh and the heading is appended to it, so the wall tilts first and
// the tilt is then swung round. Swapping the two calls would lose the heading.
void WallTurnMatrix(CEffectPrim& prim) {
    prim.matrix.MakeXRotation(WallRadians(prim.pitch));
    prim.matrix.AppendYRotation(WallRadians(prim.direction));
}

// Lays one quad between the current heading and the next. With paramFloat12 = 30 and heightSpeed =
// -2 the first piece spans 0 to 30 degrees while y goes from 0 to -2, and the next spans 30 to 60
// while y goes from -2 to -4.
bool ProcessSpiralWall(CEffectPrim& prim) {
    prim.origin = prim.OwnerPos() + prim.base;
    const int d = PrimDegrees(prim.direction);
    const int e = PrimDegrees(prim.direction + prim.paramFloat12);
    const float r = prim.paramFloat14, rise = prim.heightSpeed, wall = prim.scale;
    const Vector3& o = prim.origin;
    const Vector3 a{o.x + GetSin(d) * r, o.y, o.z - GetCos(d) * r};
    const Vector3 b{o.x + GetSin(e) * r, o.y + rise, o.z - GetCos(e) * r};
    // The order a, b, raised a, raised b is a contract with RenderSpiralWall, which reads the
    // twelve floats back as four xyz triples. Negative y is up, so the raised pair subtracts the
    // wall height.
    const Vector3 corners[4] = {a, b, {a.x, o.y - wall, a.z}, {b.x, o.y + rise - wall, b.z}};
    for (int i = 0; i < 4; ++i) {
        prim.segParams[3 * i] = corners[i].x;
        prim.segParams[3 * i + 1] = corners[i].y;
        prim.segParams[3 * i + 2] = corners[i].z;
    }
    prim.StepAlpha();
    // The push has to follow the corners and the alpha step, because drawing uses the stored
    // segments and not the live values.
    prim.PushTrailSegment();
    // Advancing after the push makes the next piece start on the edge where this one ended, as
    // long as the owner stands still.
    prim.direction += prim.paramFloat12;
    prim.base.y += prim.heightSpeed;
    return true;
}

bool ProcessRingTrail(CEffectPrim& prim) {
    prim.origin = prim.OwnerPos() + prim.base;
    // The widening speed is replaced on this one tick. Adding the new acceleration at once gives
    // the value a speed of switchSpeed would have after a normal step.
    if (prim.counter == prim.switchFrame) {
        prim.paramFloat16 = prim.switchSpeedAccel;
        prim.paramFloat15 = prim.switchSpeed + prim.switchSpeedAccel;
    } else {
        prim.paramFloat15 += prim.paramFloat16;
    }
    prim.speed += prim.speedAccel;
    prim.paramFloat12 += prim.paramFloat13;
    prim.direction += prim.paramFloat12;
    prim.paramFloat14 += prim.paramFloat15;
    prim.paramFloat6 += prim.paramFloat8;
    prim.paramFloat4 += prim.paramFloat6;
    WallTurnMatrix(prim);
    prim.velocity = prim.matrix.Row(2) * prim.speed + prim.matrix.Row(3);
    prim.offset += prim.velocity;
    prim.SetPos(prim.origin + prim.offset);
    // The ring's width is capped at its outer radius so the inner edge of the newest ring can't
    // pass the centre: radius 5 with width 8 gives 5, an inner radius of 0. A disc uses the full
    // radius as its width.
    prim.scale = (prim.motionFlags & kWallFlagDisc) ? prim.paramFloat14 : std::min(prim.paramFloat4, prim.paramFloat14);
    prim.StepAlpha();
    prim.PushTrailSegment();
    // Each ring keeps the radius it had when it was laid: the trail widens
    // as it goes, and a disc's newest ring closes on its centre.
    prim.segments[0].paramFloat14 = prim.paramFloat14;
    return true;
}

// Kind 13 (steady false) and kind 18 (steady true, which keeps its tilt and
// turns once per tick after moving).
bool WallCylinderStep(CEffectPrim& prim, bool steady) {
    prim.origin = prim.OwnerPos() + prim.base;
    if (!steady) prim.pitchSpeed += prim.pitchAccel;
    prim.speed += prim.speedAccel;
    prim.heightSpeed += prim.heightAccel;
    prim.paramFloat7 += prim.paramFloat9;
    if (!steady) prim.pitch += prim.pitchSpeed;
    prim.paramFloat6 += prim.paramFloat8;
    if (!steady) {
        prim.paramFloat12 += prim.paramFloat13;
        prim.direction += prim.paramFloat12;
    }
    // Built after kind 13 has tilted and turned but before the turn below, so kind 18 moves along
    // the heading it had when the tick began.
    WallTurnMatrix(prim);
    // Along its own axis: upward for a positive speed.
    prim.velocity = prim.matrix.Row(1) * -prim.speed + prim.matrix.Row(3);
    prim.offset += prim.velocity;
    prim.SetPos(prim.origin + prim.offset);
    // Both kinds run this, so kind 13 turns a second time: at a steady paramFloat12 of 3 its
    // heading ends 6 degrees on, while this tick's matrix holds the first 3.
    prim.direction += prim.paramFloat12;
    prim.paramFloat5 += prim.paramFloat7;
    prim.paramFloat4 += prim.paramFloat6;
    // The cap works on growth alone; a negative heightSpeed lowers the wall with no floor here.
    prim.height = std::min(prim.height + prim.heightSpeed, prim.maxHeight);
    if ((prim.motionFlags & kWallFlagCloseTop) && prim.counter == prim.fadeOutFrame) {
        // Spreads the closing of the top radius over the remaining ticks: radius 10, lifeTime 100
        // and counter 81 leave 20 ticks, so the speed becomes -0.5. It takes effect from the next
        // tick, and paramFloat9 still accelerates it. The 64-bit subtraction can't overflow, and
        // the floor of 1 prevents a division by zero.
        const int64_t left = static_cast<int64_t>(prim.lifeTime) - prim.counter + 1;
        prim.paramFloat7 = -(prim.paramFloat5 / static_cast<float>(std::max<int64_t>(left, 1)));
    }
    prim.StepAlpha();
    return prim.StepTextureFrame();
}

bool ProcessCylinder(CEffectPrim& prim) { return WallCylinderStep(prim, false); }

bool ProcessCylinderSteady(CEffectPrim& prim) { return WallCylinderStep(prim, true); }

void RenderSpiralWall(CEffectPrim& prim, const Matrix& view) {
    CTexture* texture = prim.TextureAt(0);
    if (!texture) return;
    // Keeps the loop inside the segment array and draws at least the first segment, even for a
    // count of 0.
    const int count = std::clamp(prim.segmentCount, 1, CEffectPrim::kSegmentCount);
    int counter = 0;
    for (int s = 0; s < count; ++s) {
        const PrimSegment& seg = prim.segments[s];
        const float* q = seg.segParams;
        const uint32_t colour = seg.packed;
        const TLVertex a = MakeScreenVertex(view, {q[0], q[1], q[2]}, colour, 0.0f, 1.0f);
        const TLVertex b = MakeScreenVertex(view, {q[3], q[4], q[5]}, colour, 1.0f, 1.0f);
        const TLVertex c = MakeScreenVertex(view, {q[6], q[7], q[8]}, colour, 0.0f, 0.0f);
        const TLVertex d = MakeScreenVertex(view, {q[9], q[10], q[11]}, colour, 1.0f, 0.0f);
        WallEmitFace(prim, counter, a, b, c, texture, 1);
        // Starting from the opposite corner keeps the winding of the first triangle; the two share
        // the edge from b to c.
        WallEmitFace(prim, counter, d, c, b, texture, 1);
    }
}

void RenderRingTrail(CEffectPrim& prim, const Matrix& view) {
    CTexture* texture = prim.TextureAt(0);
    if (!texture) return;
    const float step = WallRingStep(prim.paramFloat1);
    const int count = std::clamp(prim.segmentCount, 1, CEffectPrim::kSegmentCount);
    const auto flags = static_cast<uint32_t>(prim.renderFlags);
    int counter = 0;
    // Declared outside the ring loop, so the texture carries on from ring to ring: ten quads of 36
    // degrees leave the second ring starting at 0.5.
    float f = 0.0f;
    for (int s = 0; s < count; ++s) {
        const PrimSegment& seg = prim.segments[s];
        // The outer radius, colour and position come from the stored segment, but the width and
        // the tilt are the prim's current ones and apply to the whole trail.
        const float outer = seg.paramFloat14, inner = outer - prim.scale;
        const uint32_t colour = seg.packed;
        auto at = [&](float q, int t, float u, float v) {
            const Vector3 local{q * GetCos(t), 0.0f, q * GetSin(t)};
            return MakeScreenVertex(view, prim.matrix.TransformDirection(local) + seg.pos, colour, u, v);
        };
        // Draws whole steps only, so a closed ring needs a step that divides 360: 50 gives seven
        // quads and stops at 350.
        for (float t = 0.0f; t <= 360.0f - step; t += step) {
            // A quad takes two face records. Segment 0 is the newest, so when the records run out
            // it is the older rings that are dropped.
            if (counter + 2 > CEffectPrim::kFaceCount) return;
            const int t1 = PrimDegrees(t), t2 = PrimDegrees(t + step);
            WallEmitFace(prim, counter, at(inner, t1, f, 1.0f), at(inner, t2, f + kWallUStep, 1.0f),
                         at(outer, t1, f, 0.0f), texture, flags);
            WallEmitFace(prim, counter, at(outer, t2, f + kWallUStep, 0.0f), at(outer, t1, f, 0.0f),
                         at(inner, t2, f + kWallUStep, 1.0f), texture, flags);
            f = WallNextU(f);
        }
    }
}

void RenderCylinder(CEffectPrim& prim, const Matrix& view) {
    CTexture* texture = prim.TextureAt(prim.curMotion);
    if (!texture) return;
    const float step = WallRingStep(prim.paramFloat1);
    // The base and top radii are independent: equal ones give a cylinder, and a top of 0 gives a
    // cone. The height is negated because up is negative y.
    const float r = prim.paramFloat4, rTop = prim.paramFloat5, top = -prim.height;
    const uint32_t colour = prim.packedColor;
    auto at = [&](float radius, float y, int t, float u, float v) {
        const Vector3 local{radius * GetCos(t), y, radius * GetSin(t)};
        return MakeScreenVertex(view, prim.matrix.TransformDirection(local) + prim.Pos(), colour, u, v);
    };
    int counter = 0;
    float c = 0.0f;
    for (float t = 0.0f; t <= 360.0f - step; t += step) {
        if (counter + 2 > CEffectPrim::kFaceCount) return;
        const int t1 = PrimDegrees(t), t2 = PrimDegrees(t + step);
        const float c2 = c + kWallUStep;
        WallEmitFace(prim, counter, at(r, 0.0f, t1, c, 1.0f), at(rTop, top, t1, c, 0.0f), at(r, 0.0f, t2, c2, 1.0f),
                     texture, 1);
        WallEmitFace(prim, counter, at(r, 0.0f, t2, c2, 1.0f), at(rTop, top, t1, c, 0.0f),
                     at(rTop, top, t2, c2, 0.0f), texture, 1);
        c = WallNextU(c);
    }
}

}  // namespace

void RegisterWallKinds(PrimKindTable& table) {
    // Kinds 10 and 11 share both functions, so any difference between them has to come from the
    // values in the prim.
    table.SetProcess(10, ProcessSpiralWall);
    table.SetProcess(11, ProcessSpiralWall);
    table.SetProcess(12, ProcessRingTrail);
    table.SetProcess(13, ProcessCylinder);
    table.SetProcess(18, ProcessCylinderSteady);
    table.SetRender({10, 11}, RenderSpiralWall);
    table.SetRender(12, RenderRingTrail);
    table.SetRender(13, RenderCylinder);
}
