// Kinds 5 to 8 and 21: sprite particles flying in the world with a trail.
// Each tick the kind moves the particle, then the trail shifts so that
// segment 0 holds the current state and older ones fade and shrink behind
// it. Kind 5 flies freely (with optional random steering), 21 the same from
// its launch point without following the owner, 6 is a bouncing coin, 7 a
// spiral around the owner, 8 a spinning orbit.
#include "effect/prim/PrimSpriteTrailKinds.h"

#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CPlayer.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "resource/CActRes.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The angle becomes whole degrees before the conversion, so a slow turn shows in the matrix in
// one-degree steps while the float keeps the fraction.
float TrailRadians(float degrees) { return GetRadian(PrimToInt(degrees)); }

// Without an owner the particle's own stored origin stands in.
Vector3 TrailOwnerPos(const CEffectPrim& prim) {
    return prim.owner ? Vector3(prim.owner->pos[0], prim.owner->pos[1], prim.owner->pos[2]) : prim.origin;
}

Vector3 TrailForward(const CEffectPrim& prim, float length) {
    return prim.matrix.Row(2) * length + prim.matrix.Translation();
}

// A period that divides the tick counter is at least 1.
bool TrailOnPeriod(CEffectPrim& prim) {
    // The modulo below would divide by zero on a period of 0.
    if (prim.stopFrame <= 0) prim.stopFrame = 1;
    // This tests for multiples of the period, not for ticks since the last hit: if a hit at 24
    // draws a new period of 15, the next hit is at 30, only 6 ticks on.
    return prim.counter % prim.stopFrame == 0;
}

// The end of every trail kind's tick: opacity, the trail, the sprite frame.
bool TrailFinishTick(CEffectPrim& prim) {
    prim.StepAlpha();
    // The push records the current state in segment 0, so position, scale and opacity have to be
    // final before it.
    prim.PushTrailSegment();
    return prim.StepSpriteFrame();
}

// Shared tick of kinds 5 and 21. With fixed set, origin stays where it was, otherwise it is taken
// anew from the owner.
bool TrailFly(CEffectPrim& prim, bool fixed) {
    if (!fixed) prim.origin = TrailOwnerPos(prim) + prim.base;
    // The switched velocity lasts only with flag 0x400; the heading-driven branch below overwrites
    // it in the same tick.
    if (prim.counter == prim.switchFrame) {
        prim.velocity = prim.switchVelocity;
        prim.acceleration = prim.switchExtra;
    }
    // Speed and growth rate build up even while the particle is held still, so it may start off
    // faster than its initial speed.
    prim.speed += prim.speedAccel;
    prim.paramFloat10 += prim.paramFloat11;
    const uint32_t flags = prim.motionFlags;
    bool moves = true;
    // Flag 0x400 integrates an explicit velocity and ignores the heading. Otherwise the particle
    // follows its matrix, at once with flag 0x1 or once the counter has passed paramInt1. Until
    // then it neither moves, spins nor grows.
    if (flags & 0x400) prim.velocity += prim.acceleration;
    else if ((flags & 0x1) || prim.counter > prim.paramInt1) prim.velocity = TrailForward(prim, prim.speed);
    else moves = false;
    if (moves) {
        prim.offset += prim.velocity;
        prim.spin += prim.spinSpeed;
        prim.scale += prim.paramFloat10;
    }
    // Sideways sway of 0.05 to 0.09 units a tick to either side, drawn again on each period hit.
    // It also applies while the particle is held. The 0x2, 0x4 and 0x8 steps share stopFrame, so a
    // period drawn by one changes the test of the next in the same tick.
    if (flags & 0x2) {
        if (TrailOnPeriod(prim)) {
            prim.stopFrame = 12 + tal::PrimRand() % 8;
            prim.paramVec.x = static_cast<float>(5 + tal::PrimRand() % 5) / 100.0f;
            if (tal::PrimRand() % 2) prim.paramVec.x = -prim.paramVec.x;
            prim.paramVec.z = static_cast<float>(5 + tal::PrimRand() % 5) / 100.0f;
            if (tal::PrimRand() % 2) prim.paramVec.z = -prim.paramVec.z;
        }
        prim.offset.x += prim.paramVec.x;
    }
    if ((flags & 0x4) && TrailOnPeriod(prim)) {
        // The new speed (0.15 to 0.49) and heading first count on the next tick, as this tick's
        // move is already done.
        prim.speed = static_cast<float>(15 + tal::PrimRand() % 35) / 100.0f;
        prim.direction += static_cast<float>(tal::PrimRand() % 80 - 40);
        prim.pitch += static_cast<float>(tal::PrimRand() % 80 - 40);
        prim.matrix.MakeYRotation(TrailRadians(prim.direction));
        prim.matrix.AppendXRotation(TrailRadians(prim.pitch));
        prim.stopFrame = 5 + tal::PrimRand() % 10;
    }
    if ((flags & 0x8) && TrailOnPeriod(prim)) {
        prim.direction += static_cast<float>(tal::PrimRand() % 10 - 5);
        prim.pitch += static_cast<float>(tal::PrimRand() % 10 - 5);
        // Pitch comes before yaw here, the reverse of the 0x4 step. Rotations do not commute, so
        // the same two angles give another heading there.
        prim.matrix.MakeXRotation(TrailRadians(prim.pitch));
        prim.matrix.AppendYRotation(TrailRadians(prim.direction));
        prim.stopFrame = 5 + tal::PrimRand() % 15;
    }
    // When following, base is already part of origin; the fixed flyer leaves origin alone and must
    // add it here.
    prim.SetPos(fixed ? prim.origin + prim.base + prim.offset : prim.origin + prim.offset);
    // Arrival ends the particle before the trail shifts, so this last position is not recorded in
    // it.
    if (!fixed && (flags & 0x100) && prim.owner &&
        prim.DistanceTo(prim.owner->targetPoint.x, prim.owner->targetPoint.z) <= 3.0f)
        return false;
    if (flags & 0x20) {
        tal::WorldHost* host = tal::GetWorldHost();
        const CView* view = host ? host->GetView() : nullptr;
        // This replaces the spin gathered from spinSpeed, so the sprite's turn depends on the
        // camera alone.
        prim.spin = prim.angle - (view ? view->longitude : 0.0f);
    }
    return TrailFinishTick(prim);
}

bool ProcessSpriteFlyer(CEffectPrim& prim) { return TrailFly(prim, false); }

bool ProcessSpriteFlyerFixed(CEffectPrim& prim) { return TrailFly(prim, true); }

void TrailCoinSound(const CEffectPrim& prim) {
    tal::WorldHost* host = tal::GetWorldHost();
    CWorld* world = tal::CurrentWorld();
    if (!host) return;
    const CPlayer* player = world ? world->GetPlayer() : nullptr;
    // The sound is placed relative to the player, or to the world's zero point when there is none.
    const float dx = prim.pos[0] - (player ? player->pos[0] : 0.0f);
    const float dz = prim.pos[2] - (player ? player->pos[2] : 0.0f);
    char name[32];
    std::snprintf(name, sizeof(name), "effect\\EF_Coin%d.wav", 1 + tal::PrimRand() % 3);
    host->PlayWave(name, dx, 0.0f, dz, 250.0f, 40.0f, 1.0f);
}

bool ProcessBouncingCoin(CEffectPrim& prim) {
    prim.origin = TrailOwnerPos(prim) + prim.base;
    prim.paramFloat2 += prim.paramFloat3;
    // Clamped at zero so that a negative speedAccel brakes the coin to a stop instead of sending
    // it backwards.
    prim.speed = std::max(prim.speed + prim.speedAccel, 0.0f);
    prim.velocity = TrailForward(prim, prim.speed);
    prim.offset.x += prim.velocity.x;
    // Height has its own speed, paramFloat2; the heading supplies only x and z.
    prim.offset.y += prim.paramFloat2;
    prim.offset.z += prim.velocity.z;
    prim.SetPos(prim.origin + prim.offset);
    prim.scale += prim.paramFloat10;
    // y grows downward: a falling coin below the ground bounces back with
    // two thirds of its speed.
    if (prim.paramFloat2 > 0.0f) {
        const CWorld* world = tal::CurrentWorld();
        const float ground = world ? world->GetHeight(prim.pos[0], prim.pos[2]) : 0.0f;
        if (prim.pos[1] > ground) {
            // A fall of 3.0 turns into a rise of 2.0. Only falling coins get here, so one still
            // below the ground on its way up is not flipped down again.
            prim.paramFloat2 /= -1.5f;
            if (prim.paramInt3 == 1) TrailCoinSound(prim);
        }
    }
    return TrailFinishTick(prim);
}

// The radius keys share the key index with the alpha keys.
void TrailRadiusKeys(CEffectPrim& prim) {
    const int count = static_cast<int>(prim.keyFrames.size());
    if (count == 0) return;
    // Past the last key the index starts over at the first.
    if (prim.keyIndex < 0 || prim.keyIndex >= count) prim.keyIndex = 0;
    const size_t i = static_cast<size_t>(prim.keyIndex);
    // The match is exact and the index moves on here only after a hit, so a key at 12.5 would
    // never fire and would hold back those after it.
    if (static_cast<float>(prim.counter) != prim.keyFrames[i]) return;
    // The value lists may be shorter than the key list; a missing entry leaves the current value
    // in place.
    if (i < prim.keyValues.size()) prim.paramFloat15 = prim.keyValues[i];
    if (i < prim.keyAlphaMax.size()) prim.paramFloat16 = prim.keyAlphaMax[i];
    ++prim.keyIndex;
}

// Radius, turn and climb are each summed twice, acceleration into speed into value. With radius
// 10, speed 1 and acceleration 0.5 the radius goes to 11.5, then 13.5. The climb gathers in
// base.y, so it survives origin being rebuilt from the owner.
bool ProcessSpiral(CEffectPrim& prim) {
    prim.paramFloat15 += prim.paramFloat16;
    prim.paramFloat12 += prim.paramFloat13;
    prim.paramFloat2 += prim.paramFloat3;
    prim.paramFloat14 += prim.paramFloat15;
    prim.direction += prim.paramFloat12;
    prim.base.y += prim.paramFloat2;
    prim.origin = TrailOwnerPos(prim) + prim.base;
    prim.spin += prim.spinSpeed;
    // The switch and the radius keys come after the sums above, so their new rates first act on
    // the next tick.
    if (prim.counter == prim.switchFrame) {
        prim.paramFloat2 = prim.switchSpeed;
        prim.paramFloat3 = prim.switchSpeedAccel;
    }
    if (prim.radiusKeysOn) TrailRadiusKeys(prim);
    // Rebuilding the matrix from yaw alone drops last tick's roll, which would otherwise tilt the
    // circle. The roll is appended only once the position has been read.
    prim.matrix.MakeYRotation(TrailRadians(prim.direction));
    // The offset is assigned, not added to: it is the point on the circle at the current radius.
    prim.offset = TrailForward(prim, prim.paramFloat14);
    prim.SetPos(prim.origin + prim.offset);
    prim.scale += prim.paramFloat10;
    prim.pitch += prim.pitchSpeed;
    prim.matrix.AppendZRotation(TrailRadians(prim.pitch));
    return TrailFinishTick(prim);
}

bool ProcessSpinOrbit(CEffectPrim& prim) {
    prim.origin = TrailOwnerPos(prim) + prim.base;
    prim.pitch += prim.pitchSpeed;
    prim.pitchSpeed += prim.pitchAccel;
    prim.speed += prim.speedAccel;
    prim.paramFloat2 += prim.paramFloat3;
    // The offset step below subtracts this, so a positive difference moves the particle against
    // its heading: speed 2 and paramFloat2 0.5 give 1.5 units backwards.
    prim.velocity = TrailForward(prim, prim.speed - prim.paramFloat2);
    prim.rotation.MakeRotationAxis(prim.axis, TrailRadians(prim.spin));
    // Here pitch is a distance, not an angle: a point that far along y is turned about the axis by
    // spin. It is added to the position only, never to offset, so it does not pile up.
    prim.paramVec = prim.rotation.TransformPoint(Vector3(0.0f, prim.pitch, 0.0f));
    prim.scale += prim.paramFloat10;
    prim.offset = prim.offset - prim.velocity;
    prim.SetPos(prim.origin + prim.offset + prim.paramVec);
    return TrailFinishTick(prim);
}

// Packs the four bytes as alpha, red, green, blue from the top: {255, 128, 0, 64} becomes
// 0x40FF8000.
uint32_t TrailClipColour(const CActClip& clip) {
    return static_cast<uint32_t>(clip.colour[3]) << 24 | static_cast<uint32_t>(clip.colour[0]) << 16 |
           static_cast<uint32_t>(clip.colour[1]) << 8 | clip.colour[2];
}

}  // namespace

bool StepSpriteFlyer(CEffectPrim& prim) { return TrailFly(prim, false); }

// Segments differ only in place, scale and colour; frame and spin are the particle's current ones
// for the whole trail.
void RenderSpriteTrail(CEffectPrim& prim, const Matrix& view) {
    CRenderer* renderer = g_renderer;
    const CActRes* act = prim.GetActRes();
    const CSprRes* spr = prim.GetSprRes();
    if (!renderer || !act || !spr) return;
    const float screenW = static_cast<float>(renderer->width), screenH = static_cast<float>(renderer->height);
    const CActMotion* motion = act->GetMotion(prim.curAction, prim.curMotion);
    const int64_t spin = PrimToInt(prim.spin);
    // At least the current state is drawn, and the loop never runs past the segment array.
    const int segments = std::clamp(prim.segmentCount, 1, CEffectPrim::kSegmentCount);
    for (int n = 0; n < segments; ++n) {
        const PrimSegment& segment = prim.segments[n];
        const float p[3] = {segment.pos.x, segment.pos.y, segment.pos.z};
        float sx = 0.0f, sy = 0.0f, rhw = 0.0f;
        renderer->ProjectPoint(p, view, &sx, &sy, &rhw);
        // Behind the camera nothing of the segment shows.
        if (!(rhw > 0.0f)) continue;
        // View-space depth: the point multiplied by the third column of the view matrix.
        const float depth = p[0] * view.m[0][2] + p[1] * view.m[1][2] + p[2] * view.m[2][2] + view.m[3][2];
        const float size = segment.scale * renderer->ProjectSize(rhw);
        for (const CActClip& clip : motion->clips) {
            if (clip.spriteIndex == -1) continue;
            const CSprImage* image = spr->GetImage(clip.spriteType, clip.spriteIndex);
            if (!image) continue;
            const float kx = size * clip.scaleX, ky = size * clip.scaleY;
            LayerQuad quad;
            // Clip offsets scale with the sprite: for sx 400, x -16 and kx 2 the left edge is 368,
            // and an image 32 wide ends at 432.
            quad.left = sx + static_cast<float>(clip.x) * kx;
            quad.right = quad.left + static_cast<float>(image->ScreenWidth()) * kx;
            quad.top = sy + static_cast<float>(clip.y) * ky;
            quad.bottom = quad.top + static_cast<float>(image->ScreenHeight()) * ky;
            // Swapped edges mirror the image, which is why the screen test below needs lo and hi.
            if (clip.flags & 1) std::swap(quad.left, quad.right);
            const float lo = std::min(quad.left, quad.right), hi = std::max(quad.left, quad.right);
            if (lo >= screenW || quad.top >= screenH || hi <= 0.0f || quad.bottom <= 0.0f) continue;
            // Top and bottom get separate depths, each shifted by its distance from the projected
            // point. The small bias raises the reciprocal, as if slightly nearer: depth 100 gives
            // 0.0101 instead of 0.01.
            quad.topDepth = 1.0f / ((quad.top - sy) * SpriteDepthSlope + depth) + 0.0001f;
            quad.bottomDepth = 1.0f / ((quad.bottom - sy) * SpriteDepthSlope + depth) + 0.0001f;
            // With flag 0x200 the clip's own colour replaces the segment's, so the trail does not
            // fade.
            quad.colour = (prim.motionFlags & 0x200) ? TrailClipColour(clip) : segment.packed;
            quad.rotation = static_cast<int32_t>((static_cast<int64_t>(clip.angle) + spin) % 360);
            quad.image = image;
            prim.DrawSpriteBillboard(quad, spr->palette, static_cast<uint32_t>(prim.renderFlags), 0.0f, 0.0f);
        }
    }
}

void RegisterSpriteTrailKinds(PrimKindTable& table) {
    table.SetProcess(5, ProcessSpriteFlyer);
    table.SetProcess(21, ProcessSpriteFlyerFixed);
    table.SetProcess(6, ProcessBouncingCoin);
    table.SetProcess(7, ProcessSpiral);
    table.SetProcess(8, ProcessSpinOrbit);
    // Kinds 40, 46 and 51 get their tick from RegisterSteeredSpriteKinds and rely on this list for
    // drawing.
    table.SetRender({5, 6, 7, 8, 21, 40, 46, 51, 84, 85, 124}, RenderSpriteTrail);
}
