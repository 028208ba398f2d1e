/*
 * Builds rings and a funnel out of textured quads and holds the ribbon helpers that other effects
 * use too. A ribbon is a row of particles in index order: segment 0 only records an edge, and each
 * later one stretches from the edge before it to its own. The helpers take that previous edge as
 * an argument, so the state between segments lives with the caller, and lists must be stepped from
 * front to back. Process moves the corners and ages the particles; Render then draws each segment
 * with its slice of one texture.
 */
#include "effect/object/kinds/RibbonRingEffects.h"

#include <algorithm>
#include <cmath>

#include "3dlib/TrigTables.h"
#include "actor/CRenderObject.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/EffectMath.h"
#include "effect/prim/PrimRandom.h"

namespace {

constexpr const char* kRibbonCloudTexture = "effect\\cloud11.tga";
constexpr const char* kRibbonStormTexture = "effect\\storm2.tga";
constexpr const char* kRibbonStormWave = "effect\\T_\xC8\xB8\xBF\xC0\xB8\xAE\xC2\xF7\xB1\xE2.wav";
constexpr int32_t kRibbonBlendAdd = 2;
constexpr int32_t kRibbonBlendInvSrcAlpha = 6;

void RibbonCopyPosition(const CEffect& effect, CParticle* p) { std::copy_n(effect.position, 3, p->position); }

}  // namespace

namespace tal {

// Returns null when no particle can be had, and callers skip that segment. The caller keeps the
// pointer in its own list and has to free it, here through FreeParticleList.
CParticle* NewRibbonParticle(const CEffect& effect, const char* texture, int ring, int segment, int32_t renderFlags) {
    CParticle* p = NewParticle(effect.position[0], effect.position[1], effect.position[2], renderFlags);
    if (!p) return nullptr;
    if (texture) p->SetTexture(texture);
    p->effectId = effect.effectId;
    p->index = segment;
    p->counter = ring;
    p->state = 1;
    CParticle::ResetQuad(p->vertices);
    return p;
}

// The step is made whole before it is multiplied, so a slowly growing spread widens the ribbon in
// jumps. Spread 180 over 20 gives 9 degrees; segment 10 at angle 300 then lands on 390, wrapped to
// 30.
int RibbonPointAngle(float spread, float divisor, int index, float angle) {
    const int step = tal::WholeDegrees(spread / divisor);
    return (step * index + tal::WholeDegrees(angle)) % 360;
}

// Puts the inner point on a circle and the outer one a tilted edge away from it: tilt 0 points
// straight outward, 90 along -y. With radius 7, edge 1, tilt 90 and lift 3, the outer point stays
// at radius 7 and its y is innerY + 2.
void PlaceRibbonSegment(CParticle& p, int pointAngle, float radius, float innerY, float edge, int tilt, float lift,
                        float prevInner[3], float prevOuter[3]) {
    const float c = GetCos(pointAngle), s = GetSin(pointAngle);
    const float reach = radius + edge * GetCos(tilt);
    const float inner[3] = {c * radius, innerY, s * radius};
    const float outer[3] = {c * reach, innerY - edge * GetSin(tilt) + lift, s * reach};
    JoinRibbonSegment(p, p.index > 0, inner, outer, prevInner, prevOuter);
}

// Corners 0 and 2 take the previous edge, 1 and 3 the new one. When continues is false, corners 0
// and 2 are left alone and the call only starts a new ribbon.
void JoinRibbonSegment(CParticle& p, bool continues, const float inner[3], const float outer[3], float prevInner[3],
                       float prevOuter[3]) {
    TLVertex* v = p.vertices;
    if (continues) {
        v[0].x = prevOuter[0], v[0].y = prevOuter[1], v[0].z = prevOuter[2];
        v[2].x = prevInner[0], v[2].y = prevInner[1], v[2].z = prevInner[2];
    }
    v[1].x = outer[0], v[1].y = outer[1], v[1].z = outer[2];
    v[3].x = inner[0], v[3].y = inner[1], v[3].z = inner[2];
    // Saved in both cases, as the next segment starts here. Segments stepped out of order would be
    // joined to the wrong edge.
    std::copy_n(inner, 3, prevInner);
    std::copy_n(outer, 3, prevOuter);
}

// Slices count from 1: slice 5 of 20 covers u from 0.2 to 0.25. Slice 0 would begin left of the
// texture, and callers skip index 0.
void DrawRibbonSlice(CParticle& p, int slice, float slices) {
    ParticleDrawParams params;
    params.worldQuad = 0;
    params.vTop = 0.0f;
    params.vBottom = 1.0f;
    params.uLeft = static_cast<float>(slice - 1) / slices;
    params.uRight = static_cast<float>(slice) / slices;
    params.writeDepth = 1;
    p.BuildVerticesFrom(params);
}

void RenderRibbon(const std::vector<CParticle*>& particles) {
    for (CParticle* p : particles)
        if (p->index > 0) DrawRibbonSlice(*p, p->index, static_cast<float>(kRibbonSegments));
}

// Each level shrinks by less than the one before: 2.0, 1.8, then 1.6 times size. From 40 with size
// 2, level 1 has radius 36 and level 2 has 32.4. The shrink reaches 0 at level 11 and would turn
// into growth after it.
float FunnelLevelRadius(float topRadius, float size, int level) {
    float shrink = 0.0f;
    for (int k = 1; k <= level; ++k) shrink += 2.2f - 0.2f * static_cast<float>(k);
    return topRadius - size * shrink;
}

void FreeParticleList(std::vector<CParticle*>& particles) {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

// Segment 0 loads the ring's running values and the segments after it push them further, so angle,
// spread, alpha and width change along the ribbon as well as over time.
void RibbonRunningRing::StepSegment(CParticle* p) {
    if (p->index == 0) {
        ringAngle = tal::WholeDegrees(p->angle);
        ringSpread = p->iParam2;
        ringAlpha = p->alpha;
        ringWidth = p->size;
        ringActive = 1;
    } else if (!ringActive) {
        // No segment 0 has been stepped yet, so there are no running values to continue.
        return;
    }
    // With segment 0 at 90, it becomes 95, segment 1 gets 100 and segment 2 gets 105. Only segment
    // 0's value is read back on the next tick, so the ring turns 5 degrees a tick.
    ringAngle = (ringAngle + 5) % 360;
    p->angle = static_cast<float>(ringAngle);
    ringSpread = std::min(ringSpread + 3, 180);
    p->iParam2 = ringSpread;
    // Ages 0 to 12 brighten the ribbon, later ages widen it, and past 50 it fades as well. From 13
    // to 50 alpha stays as it was.
    if (p->age <= 12) {
        ringAlpha += 1;
        p->alpha = ringAlpha;
    } else {
        ringWidth += 0.1f;
        p->size = ringWidth;
        if (p->age > 50) {
            ringAlpha = std::max(ringAlpha - 1, 0);
            p->alpha = ringAlpha;
        }
    }
    const int a = RibbonPointAngle(static_cast<float>(p->iParam2), 21.0f, p->index, p->angle);
    PlaceRibbonSegment(*p, a, p->size, -p->fParam0, 1.0f, p->iParam1, p->fParam1, prevInner, prevOuter);
}

}  // namespace tal

// ---- CRotateLineEffect ------------------------------------------------------------

CRotateLineEffect::CRotateLineEffect() : CEffect(986) {}

CRotateLineEffect::~CRotateLineEffect() = default;

void CRotateLineEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    const bool blue = effectId == 1000;
    for (int r = 0; r < kRings; ++r) {
        // One tilt for the whole ring, 80 plus up to 20 degrees, so its outer edge leans evenly.
        const int tilt = 80 + tal::PrimRand() % 21;
        for (int i = 0; i < tal::kRibbonSegments; ++i) {
            CParticle* p = tal::NewRibbonParticle(*this, kRibbonCloudTexture, r, i);
            if (!p) continue;
            p->iParam2 = 30;
            p->angle = static_cast<float>(90 * r);
            p->alpha = 50;
            p->iParam1 = tilt;
            // Ring 0 has radius 7 at y -28 and ring 1 has radius 6 at y -23, as StepSegment
            // negates fParam0. The blue variant adds 3 to the radius below.
            p->size = static_cast<float>(7 - r);
            p->fParam0 = static_cast<float>(28 - 5 * r);
            p->fParam1 = 3.0f;
            if (blue) {
                p->SetColor(100, 100, 255);
                p->size += 3.0f;
            } else {
                p->SetColor(50, 50, 50);
                p->destBlend = kRibbonBlendInvSrcAlpha;
            }
            particles.push_back(p);
        }
    }
}

void CRotateLineEffect::Process() {
    for (CParticle* p : particles) {
        RibbonCopyPosition(*this, p);
        // The list runs ring by ring, so a ring's segment 0 reloads the running values before its
        // other segments use them.
        StepSegment(p);
        p->age += 1;
    }
}

void CRotateLineEffect::Render() { tal::RenderRibbon(particles); }

void CRotateLineEffect::ReleaseParticles() { tal::FreeParticleList(particles); }

bool CRotateLineEffect::IsAlive() { return !IsExpired(); }

// ---- CStormKickEffect -------------------------------------------------------------

CStormKickEffect::CStormKickEffect() : CEffect(435) {}

CStormKickEffect::~CStormKickEffect() = default;

void CStormKickEffect::Init() {
    if (!stormParticles.empty() || !ribbonParticles.empty()) ReleaseParticles();
    // Id 1223 is the short form: ribbons without the funnel, for 60 ticks instead of 100.
    // AddRibbons and StepSegment test the same id for their sizes and fading.
    if (effectId == 1223) {
        AddRibbons(0);
        AddRibbons(1);
        lifeTime = 60;
        return;
    }
    AddFunnel();
    AddRibbons(0);
    AddRibbons(1);
    lifeTime = 100;
}

// The corners are worked out once here. Process afterwards only turns each level's matrix, moves
// it and changes its alpha.
void CStormKickEffect::AddFunnel() {
    for (int i = 0; i < kFunnelLevels; ++i) {
        CParticle* p = tal::NewRibbonParticle(*this, kRibbonStormTexture, 0, i);
        if (!p) continue;
        p->speed = 40.0f;
        p->alpha = 0;
        p->angle = static_cast<float>(tal::PrimRand() % 360);
        p->size = 2.0f;
        p->fParam0 = 50.0f;
        p->fParam1 = 5.0f;
        p->fParam2 = 0.0f;
        p->SetColor(50, 50, 255);
        stormParticles.push_back(p);

        // Level 0 lies at y -51 with radius 40, level 1 at -46 with radius 36.
        const float y = static_cast<float>(i) * p->fParam1 - p->fParam0 - 1.0f;
        const float radius = tal::FunnelLevelRadius(p->speed, p->size, i);
        const int a0 = tal::WholeDegrees(static_cast<float>(i * 45) + p->angle) % 360;
        // Corners 2, 3, 1, 0 a quarter turn apart: a flat square of the level.
        const int cornerTurn[4] = {270, 180, 0, 90};
        for (int k = 0; k < 4; ++k) {
            const int a = (a0 + cornerTurn[k]) % 360;
            p->vertices[k].x = GetCos(a) * radius;
            p->vertices[k].y = y;
            p->vertices[k].z = GetSin(a) * radius;
        }
    }
}

void CStormKickEffect::AddRibbons(int layer) {
    const bool small = effectId == 1223;
    for (int r = 0; r < kRings; ++r) {
        for (int i = 0; i < tal::kRibbonSegments; ++i) {
            CParticle* p = tal::NewRibbonParticle(*this, kRibbonCloudTexture, r, i);
            if (!p) continue;
            p->alpha = 0;
            p->iParam2 = 30;
            p->angle = static_cast<float>(90 * r);
            // Drawn anew for each segment, so the outer edge is uneven, unlike the single tilt per
            // ring in CRotateLineEffect.
            p->iParam1 = 80 + tal::PrimRand() % 21;
            p->fParam0 = 1.0f;
            if (!small) {
                // speed holds the height, which StepSegment negates, and size the radius. In layer
                // 0, rings 0 and 1 get heights 48 and 43 and radii 14 and 12.
                p->speed = static_cast<float>((layer == 0 ? 48 : 28) - 5 * r);
                p->size = static_cast<float>(layer == 0 ? 14 - 2 * r : 6 - r);
            } else {
                p->speed = static_cast<float>((layer == 0 ? 28 : 18) - 5 * r);
                p->size = static_cast<float>(layer == 0 ? 10 - 2 * r : 5 - r);
            }
            ribbonParticles.push_back(p);
        }
    }
}

// Each segment advances its own angle, spread, alpha and width; only the previous edge is passed
// along.
void CStormKickEffect::StepSegment(CParticle* p) {
    p->angle = static_cast<float>(tal::WholeDegrees(p->angle + 5.0f) % 360);
    // From 30 the spread takes 50 ticks to reach 180, half a circle.
    p->iParam2 = std::min(p->iParam2 + 3, 180);
    if (effectId == 1223) {
        // Ages 0 to 30 add 3 each and bring alpha to 93, then 3 comes off per tick, held at 0.
        p->alpha = p->age > 30 ? std::max(p->alpha - 3, 0) : p->alpha + 3;
    } else {
        if (p->age > 50) p->alpha = std::max(p->alpha - 1, 0);
        // Twelve steps, ages 0 to 11, bring alpha from 0 to 12. It holds through age 50 and then
        // drops by 1 a tick.
        if (p->age < 12) p->alpha += 1;
    }
    if (p->age > 12) p->size += 0.1f;
    const int a = tal::RibbonPointAngle(static_cast<float>(p->iParam2), 20.0f, p->index, p->angle);
    tal::PlaceRibbonSegment(*p, a, p->size, -p->speed, p->fParam0, p->iParam1, 0.0f, prevInner, prevOuter);
}

void CStormKickEffect::Process() {
    for (CParticle* p : stormParticles) {
        RibbonCopyPosition(*this, p);
        // Alpha climbs to 41 over ages 0 to 40, holds through 60 and then drops by 1 a tick,
        // stopping at 0.
        if (p->age <= 40)
            p->alpha += 1;
        else if (p->age > 60)
            p->alpha = std::max(p->alpha - 1, 0);
        // The remainder keeps its sign: once below zero the spin stays negative.
        p->angle = static_cast<float>(tal::WholeDegrees(p->angle - static_cast<float>(3 + tal::PrimRand() % 3)) % 360);
        p->localMatrix.MakeYRotation(ParticleRadians(p->angle));
        p->age += 1;
    }
    for (CParticle* p : ribbonParticles) {
        RibbonCopyPosition(*this, p);
        StepSegment(p);
        p->age += 1;
    }
    // Spins the owner itself by 30 degrees a tick. An owner that is gone or is not a CRenderObject
    // comes out of the cast as null and is skipped.
    if (frameCount < kSpinTicks)
        if (auto* owner = dynamic_cast<CRenderObject*>(FindActor(ownerId))) owner->angle = StormSpunFacing(owner->angle);
}

void CStormKickEffect::Render() {
    for (CParticle* p : stormParticles) {
        p->destBlend = kRibbonBlendAdd;
        p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    }
    tal::RenderRibbon(ribbonParticles);
}

void CStormKickEffect::ReleaseParticles() {
    tal::FreeParticleList(stormParticles);
    tal::FreeParticleList(ribbonParticles);
}

bool CStormKickEffect::IsAlive() { return !IsExpired(); }

void CStormKickEffect::LaunchSound() {
    // The short form makes no sound.
    if (effectId == 1223) return;
    AddSoundCue(0, kRibbonStormWave, 5, 0.0f);
}

// One wrap is enough for a facing within 0 to 360: 350 becomes 380 and then 20. Exactly 360 is
// kept, since the test is strict.
float StormSpunFacing(float facing) {
    facing += 30.0f;
    if (facing > 360.0f) facing -= 360.0f;
    return facing;
}
