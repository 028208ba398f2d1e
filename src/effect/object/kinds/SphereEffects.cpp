/*
 * Draws four kinds of effect from pooled particles whose corner points, matrices and fading are
 * worked out in this code. Creation code takes the particles from the pool, Process sets the
 * tick's matrix, alpha or picture, and Render hands the quads over with their part of the texture.
 * A rebuild first gives the old particles back, and a pool that has none left just leaves that
 * quad out. Camera angles come from the world host and count as 0 without a view. What ends an
 * effect differs by kind: a lifetime, a ground item, the owner or a clock time.
 */
#include "effect/object/kinds/SphereEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "3dlib/Matrix.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimTrig.h"
#include "platform/Clock.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

namespace {

constexpr float kSpherePi = 3.141592f;

const CView* SphereView() {
    tal::WorldHost* host = tal::GetWorldHost();
    return host ? host->GetView() : nullptr;
}
// In degrees. A missing view, NaN or infinity gives 0, so no such value gets into a rotation
// matrix.
float SphereLongitude() {
    const CView* view = SphereView();
    return view && std::isfinite(view->longitude) ? view->longitude : 0.0f;
}
float SphereLatitude() {
    const CView* view = SphereView();
    return view && std::isfinite(view->latitude) ? view->latitude : 0.0f;
}
float SphereRadians(float degrees) { return degrees / 180.0f * kSpherePi; }

void SphereCorner(TLVertex& v, float x, float y, float z) {
    v.x = x;
    v.y = y;
    v.z = z;
}

// The list is emptied together with the frees, so no freed pointer stays in it and a second
// release finds nothing to do.
void SphereFreeAll(std::vector<CParticle*>& particles) {
    for (CParticle* p : particles) FreeParticle(p);
    particles.clear();
}

void SphereBillboard(CParticle* p) { p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true); }

}  // namespace

// ---- Sun sphere ------------------------------------------------------------------

CSunSovereignEffect::CSunSovereignEffect() : CEffect(1202) {}
CSunSovereignEffect::~CSunSovereignEffect() = default;

void CSunSovereignEffect::Init() {
    if (!domePatches.empty() || !ringSegments.empty()) ReleaseParticles();
    // 1203 gets 60 ticks because its phase runs from 30 down to 0 and up again. PhaseOf, AlphaOf
    // and both step methods divide this value up, so it has to be set before the first Process.
    lifeTime = effectId == 1203 ? 60 : 30;
    BuildDome();
    for (int i = 0; i < 10; ++i) {
        CParticle* segment = NewParticle(position[0], position[1], position[2], 513);
        if (!segment) continue;
        segment->effectId = effectId;
        // The index fixes the segment's angle, so a segment the pool refuses leaves a gap and does
        // not shift the others.
        segment->index = i;
        segment->counter = 0;
        segment->state = 1;
        segment->SetTexture("effect\\sun_sovereign\\ring_white.tga");
        segment->iParam1 = 36;  // degrees per segment
        ringSegments.push_back(segment);
    }
}

// Builds the sphere at radius 1 from six latitude bands of twelve patches. The corners are written
// here once; StepPatch then sizes and spins the sphere through the matrix alone.
void CSunSovereignEffect::BuildDome() {
    const float step = 0.083333336f, rise = 0.16666667f;
    for (int a = 0; a < 6; ++a) {
        for (int i = 0; i < 12; ++i) {
            CParticle* patch = NewParticle(position[0], position[1], position[2], 1);
            if (!patch) continue;
            patch->SetTexture("effect\\sun_sovereign\\boom.tga");
            // The picture wraps once around the sphere.
            const float u0 = std::clamp(static_cast<float>(i) * step, 0.0f, 1.0f);
            // The clamp keeps the last column and band from reading past the picture's edge,
            // however the rounded step multiplies up.
            const float u1 = std::clamp(static_cast<float>(i + 1) * step, 0.0f, 1.0f);
            const float v0 = std::clamp(static_cast<float>(a) * rise, 0.0f, 1.0f);
            const float v1 = std::clamp(static_cast<float>(a + 1) * rise, 0.0f, 1.0f);
            const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
            // Corners 0 and 1 share the lower latitude, 2 and 3 the upper: band 0 runs from -90 to
            // -60, band 5 from 60 to 90. In these two end bands one pair of corners meets at the
            // pole, which leaves a triangle.
            const int lats[4] = {30 * a - 90, 30 * a - 90, 30 * (a + 1) - 90, 30 * (a + 1) - 90};
            const int lons[4] = {-30 * i, -30 * (i + 1), -30 * i, -30 * (i + 1)};
            for (int c = 0; c < 4; ++c) {
                Matrix turn;
                turn.MakeXRotation(SphereRadians(static_cast<float>(lats[c])));
                turn.AppendYRotation(SphereRadians(static_cast<float>(lons[c])));
                // Turning a unit vector keeps its length, so the scale set in StepPatch is the
                // sphere's radius.
                const Vector3 p = turn.TransformDirection({0.0f, 0.0f, -1.0f});
                SphereCorner(patch->vertices[c], p.x, p.y, p.z);
                patch->vertices[c].tu = us[c];
                patch->vertices[c].tv = vs[c];
            }
            domePatches.push_back(patch);
        }
    }
}

// For 1203 with a life of 60 the phase is 30 at age 0, 0 at age 30 and 29 at age 59, so the size
// shrinks and then grows. For 1202 it simply counts 1, 2, 3 from age 0.
int32_t CSunSovereignEffect::PhaseOf(int32_t age) const {
    if (effectId == 1203) return std::abs(age - lifeTime / 2);
    return age + 1;
}

int32_t CSunSovereignEffect::AlphaOf(int32_t age) const {
    const int32_t life = lifeTime;
    const int32_t k = PhaseOf(age);
    // 1203 pulses twice; values above 255 keep their low byte when drawn.
    const int32_t span = effectId == 1203 ? life / 4 : life / 2;
    // Lives below 2, or below 4 for 1203, round the span down to 0, which the division below could
    // not take.
    if (span <= 0) return 0;
    const bool rising = effectId == 1203 ? k < span : age < span;
    // 1202 has a life of 30, so the span is 15 and the step 17: age 0 gives 17, age 14 gives 255,
    // age 15 gives 238 and age 29 gives 0. 1203 has the same span and step: age 0 is phase 30 and
    // gives 510, age 15 gives 765, age 16 gives 238 and age 30 gives 0.
    return (255 / span) * (rising ? k : life - k);
}

void CSunSovereignEffect::StepPatch(CParticle* patch) {
    const int32_t k = PhaseOf(patch->age);
    const float life = static_cast<float>(std::max(lifeTime, 1));
    // The radius is a sum of slowing steps: k(k + 1) / 2 adds up 1 to k, so step k adds 1.15 * (1
    // - k / (2 * life)). With a life of 30, phase 30 gives 34.5 - 8.9, about 25.6.
    const float s = (1.15f / life) * -0.5f * static_cast<float>((k * (k + 1)) / 2) + static_cast<float>(k) * 1.15f;
    patch->localMatrix.MakeScale(s, s, s);
    Matrix spin;
    // Three degrees per phase step, so 1203 spins one way while it shrinks and the other way while
    // it grows.
    spin.MakeYRotation(SphereRadians(static_cast<float>(k * 3)));
    patch->localMatrix.Multiply(patch->localMatrix, spin);
    patch->alpha = AlphaOf(patch->age);
    std::copy_n(position, 3, patch->position);
}

// Unlike the patches, a ring segment gets new corners each tick, since its inner and outer radius
// do not grow in proportion.
void CSunSovereignEffect::StepRing(CParticle* segment) {
    const int32_t k = PhaseOf(segment->age);
    const float life = static_cast<float>(std::max(lifeTime, 1));
    // The same slowing sum as the sphere's, with 1.75 per step: a life of 30 ends at about 38.9.
    const float outer = static_cast<float>(k) * 1.75f + static_cast<float>((k * (k + 1)) / 2) * (1.75f / life * -0.5f);
    // The ring is 12 wide. Until the outer radius passes 12 it is a filled disc; for 1202 the hole
    // opens at phase 8, where the outer radius is 12.95.
    const float inner = outer > 12.0f ? outer - 12.0f : 0.0f;
    // The ring's angles brought into 0..359 before the tables read them.
    const int t0 = tal::WrapDegrees(segment->iParam1 * segment->index);
    // The last segment ends at 36 * 10 = 360, which wraps to 0 and closes the ring.
    const int t1 = tal::WrapDegrees(segment->iParam1 * (segment->index + 1));
    SphereCorner(segment->vertices[0], PrimCos(t0) * outer, PrimSin(t0) * outer, 0.0f);
    SphereCorner(segment->vertices[1], PrimCos(t1) * outer, PrimSin(t1) * outer, 0.0f);
    SphereCorner(segment->vertices[2], PrimCos(t0) * inner, PrimSin(t0) * inner, 0.0f);
    SphereCorner(segment->vertices[3], PrimCos(t1) * inner, PrimSin(t1) * inner, 0.0f);
    segment->localMatrix.MakeXRotation(1.570796f);  // flat on the ground
    segment->alpha = AlphaOf(segment->age);
    std::copy_n(position, 3, segment->position);
}

void CSunSovereignEffect::Process() {
    for (CParticle* patch : domePatches) {
        StepPatch(patch);
        patch->age += 1;
    }
    for (CParticle* segment : ringSegments) {
        StepRing(segment);
        segment->age += 1;
    }
}

void CSunSovereignEffect::Render() {
    for (CParticle* patch : domePatches) {
        // Corners 0 and 3 lie opposite each other, so their stored texture coordinates span the
        // patch's whole part of the picture.
        const TLVertex* v = patch->vertices;
        patch->BuildVertices(false, v[0].tv, v[3].tv, v[0].tu, v[3].tu, true);
    }
    // The left quarter of the ring picture.
    for (CParticle* segment : ringSegments) segment->BuildVertices(false, 0.0f, 1.0f, 0.0f, 0.25f, true);
}

void CSunSovereignEffect::ReleaseParticles() {
    SphereFreeAll(domePatches);
    SphereFreeAll(ringSegments);
}

bool CSunSovereignEffect::IsAlive() { return !IsExpired(); }

void CSunSovereignEffect::LaunchSound() {
    if (effectId != 1203) return;
    AddSoundCue(0, "effect\\wizard_fire_pillar_a.wav", 1, 0.0f);
    AddSoundCue(0, "effect\\wizard_fire_pillar_b.wav", 31, 0.0f);
}

// ---- Light pillar over a ground item ------------------------------------------------

namespace {

struct SpherePillarColour {
    int32_t id;
    int16_t red, green, blue;
};

// An id without an entry leaves the particle's colour as the pool gave it.
constexpr SpherePillarColour kSpherePillarColours[] = {{1186, 255, 200, 255}, {1187, 192, 192, 192},
                                                        {1188, 0, 100, 150},   {1189, 255, 255, 128},
                                                        {1190, 128, 0, 255},   {1191, 255, 128, 0}};

}  // namespace

CRandomOptEffect::CRandomOptEffect() : CEffect(1186) {}
CRandomOptEffect::~CRandomOptEffect() = default;

void CRandomOptEffect::Init() { BuildSpirals(); }

// Builds the ribbons one after another with segments in rising order. That order matters, because
// SetSegmentCorners joins each segment to the one it handled last.
void CRandomOptEffect::BuildSpirals() {
    if (!particles.empty()) ReleaseParticles();
    for (int j = 0; j < kRibbons; ++j) {
        for (int i = 0; i < kSegments; ++i) {
            CParticle* segment = NewParticle(position[0], position[1], position[2], 5);
            if (!segment) continue;
            segment->SetTexture("effect\\alpha_down.tga");
            segment->index = i;
            segment->effectId = effectId;
            segment->counter = j;
            segment->state = 3;
            segment->srcBlend = 5;
            segment->destBlend = 6;
            segment->alpha = 50 - 10 * j;
            // The start bearing goes into the corners here and again into the matrix in Process,
            // so the ribbons begin 240 degrees apart, which is still an even third of a turn.
            segment->angle = static_cast<float>(120 * j);
            segment->iParam2 = 360;
            segment->speed = static_cast<float>(100 - 10 * j);  // the ribbon's height
            segment->size = 0.2f * static_cast<float>(j) + 0.5f;  // the pillar's radius
            // The cast drops the fraction: ribbons 0 and 1 stand at 90 degrees and ribbon 2 at 91.
            segment->iParam1 = static_cast<int32_t>(0.5f * static_cast<float>(j) + 90.0f);  // tilt
            segment->fParam0 = 0.0f;
            if (effectId == 1186) {
                segment->speed = static_cast<float>(120 - 12 * j);
                segment->size = 0.24f * static_cast<float>(j) + 0.6f;
            }
            for (const SpherePillarColour& c : kSpherePillarColours)
                if (c.id == effectId) segment->SetColor(c.red, c.green, c.blue);
            CParticle::ResetQuad(segment->vertices);
            particles.push_back(segment);
            SetSegmentCorners(segment);
        }
    }
}

// Places the segment's end edge: the inner point at the foot of the pillar, the outer one up along
// the tilt. The start edge comes from the previous call through lastInner and lastOuter.
void CRandomOptEffect::SetSegmentCorners(CParticle* segment) {
    const int i = segment->index;
    // Height follows a sine over the index: 0 at segment 0, the full `speed` at segment 10, 0
    // again at 20 and slightly negative at 21.
    const float height = PrimSin(tal::WrapDegrees(9 * i)) * segment->speed;
    const float radius = segment->size;
    const int tilt = tal::WrapDegrees(segment->iParam1);
    // 360 / 20 gives 18 degrees per segment, so the ribbon closes a turn at segment 20 and segment
    // 21 runs 18 degrees beyond it.
    const int bearing = tal::WrapDegrees(
        static_cast<int>(static_cast<float>(i * static_cast<int>(segment->iParam2 / 20.0f)) + segment->angle));
    const float cb = PrimCos(bearing), sb = PrimSin(bearing);
    TLVertex* v = segment->vertices;
    SphereCorner(v[1], cb * PrimCos(tilt) * height + radius * cb, -PrimSin(tilt) * height,
                 sb * PrimCos(tilt) * height + radius * sb);
    SphereCorner(v[3], radius * cb, 0.0f, radius * sb);
    // Each segment continues the ribbon where the one before it ended.
    if (i != 0) {
        SphereCorner(v[0], lastOuter[0], lastOuter[1], lastOuter[2]);
        SphereCorner(v[2], lastInner[0], lastInner[1], lastInner[2]);
    }
    // Saved for segment 0 as well, since segment 1 starts from these points.
    lastInner[0] = v[3].x;
    lastInner[1] = v[3].y;
    lastInner[2] = v[3].z;
    lastOuter[0] = v[1].x;
    lastOuter[1] = v[1].y;
    lastOuter[2] = v[1].z;
}

void CRandomOptEffect::Process() {
    for (CParticle* segment : particles) {
        std::copy_n(position, 3, segment->position);
        // Ribbon j turns 3 + j degrees per tick; kept within a turn so that
        // an item lying for days still turns.
        const float turned = static_cast<float>(segment->counter) + segment->angle + 3.0f;
        // Whole degrees only: ribbon 1 at 120 goes to 124, and 359 goes to 363 and so to 3. A
        // value that is not finite restarts at 0, since casting it to int would be undefined.
        segment->angle = std::isfinite(turned) ? static_cast<float>(static_cast<int>(turned) % 360) : 0.0f;
        segment->localMatrix.MakeYRotation(SphereRadians(segment->angle));
        segment->age += 1;
    }
}

void CRandomOptEffect::Render() {
    ParticleDrawParams params;
    params.worldQuad = 0;
    params.vTop = 0.0f;
    params.vBottom = 1.0f;
    params.writeDepth = 1;
    for (CParticle* segment : particles) {
        // Segment 0 only starts its ribbon.
        if (segment->index <= 0) continue;
        // Segment 1 takes 0 to 1/21 of the picture and segment 21 takes 20/21 to 1, so the texture
        // runs once along the ribbon.
        params.uLeft = static_cast<float>(segment->index - 1) / 21.0f;
        params.uRight = static_cast<float>(segment->index) / 21.0f;
        segment->BuildVerticesFrom(params);
    }
}

void CRandomOptEffect::ReleaseParticles() { SphereFreeAll(particles); }

bool CRandomOptEffect::IsAlive() {
    // The pillar goes with its ground item.
    if (ownerId == 0) return false;
    // `ownerId` holds the ground item's id here, not an actor's.
    CWorld* world = tal::CurrentWorld();
    return world && world->GetItemByAID(static_cast<uint32_t>(ownerId)) != nullptr;
}

// Reaches just the segments that exist now, so it has to follow Init; a rebuild goes back to the
// table's colour. The clamp lets -1 through and makes the cast to 16 bits lossless.
void CRandomOptEffect::SetColor(int32_t red, int32_t green, int32_t blue) {
    auto component = [](int32_t c) { return static_cast<int16_t>(std::clamp(c, -1, 255)); };
    for (CParticle* segment : particles) segment->SetColor(component(red), component(green), component(blue));
}

void CRandomOptEffect::SetTextureName(std::string name) {
    for (CParticle* segment : particles) segment->SetTexture(name.c_str());
}

// ---- Thunder ball ---------------------------------------------------------------------

CThunderBallEffect::CThunderBallEffect() : CEffect(1200) {}
CThunderBallEffect::~CThunderBallEffect() = default;

void CThunderBallEffect::Init() { CreateBall(); }

void CThunderBallEffect::CreateBall() {
    if (!particles.empty()) ReleaseParticles();
    textureNames = {"effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp",
                    "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp", "effect\\thunder_ball_f.bmp"};
    CParticle* ball = NewParticle(position[0], position[1], position[2], 515);
    if (!ball) return;
    ball->age = -10;  // shows from the tenth tick on
    ball->size = 7.5f;
    ball->bParam0 = 0;
    ball->SetTexture("effect\\thunder_plazma_blast_a.bmp");
    particles.push_back(ball);
}

void CThunderBallEffect::Process() {
    const float latitude = SphereRadians(SphereLatitude());
    for (CParticle* ball : particles) {
        ball->age += 1;
        if (ball->age < 0) continue;
        // The index moves on before it is used, so the first picture shown is number 1 and number
        // 0 follows number 4. A stored byte of 128 or more reads as negative and also restarts at
        // 0.
        int k = static_cast<int8_t>(ball->bParam0) + 1;
        if (k < 0 || k >= static_cast<int>(textureNames.size())) k = 0;
        if (!textureNames.empty()) ball->SetTexture(textureNames[static_cast<size_t>(k)].c_str());
        ball->bParam0 = static_cast<uint8_t>(k);
        ball->localMatrix.MakeScale(ball->size, ball->size, 1.0f);
        Matrix tilt;
        tilt.MakeXRotation(latitude);
        // Leaning by the camera's latitude turns the picture towards the viewer.
        ball->localMatrix.Multiply(ball->localMatrix, tilt);
        ball->position[0] = position[0];
        // Smaller y is higher, so this lifts the ball by 5.
        ball->position[1] = position[1] - 5.0f;
        ball->position[2] = position[2];
    }
}

void CThunderBallEffect::Render() {
    for (CParticle* ball : particles)
        if (ball->age >= 0) SphereBillboard(ball);
}

void CThunderBallEffect::ReleaseParticles() { SphereFreeAll(particles); }
bool CThunderBallEffect::IsAlive() { return IsOwnerPresent(); }

// ---- Warning planes ---------------------------------------------------------------------

CWarningPlaneEffect::CWarningPlaneEffect() : CEffect(1114) {}
CWarningPlaneEffect::~CWarningPlaneEffect() = default;

// Nothing to build: the planes come one by one from AddPlane, and Init leaves those already added
// in place.
void CWarningPlaneEffect::Init() {}

void CWarningPlaneEffect::AddPlane(float x, float y, float z) {
    CParticle* plane = NewParticle(position[0], position[1], position[2], 5);
    if (!plane) return;
    plane->SetTexture("warning_plane.tga");
    plane->effectId = effectId;
    plane->index = 0;
    plane->counter = 0;
    plane->state = 1;
    plane->size = 2.5f;
    plane->alpha = 150;
    plane->SetColor(255, 0, 0);
    // The plane keeps this spot; Process does not move it along with the effect.
    plane->position[0] = x;
    plane->position[1] = y;
    plane->position[2] = z;
    CParticle::ResetQuad(plane->vertices);
    particles.push_back(plane);
}

void CWarningPlaneEffect::StepPlane(CParticle* plane) {
    // The turn against the camera cancels the one the drawing adds, so the
    // square lies flat with its edges along the world axes.
    plane->localMatrix.MakeScale(plane->size, plane->size, 1.0f);
    Matrix flat;
    flat.MakeXRotation(1.570796f);
    flat.AppendYRotation(SphereLongitude() / -180.0f * kSpherePi);
    plane->localMatrix.Multiply(plane->localMatrix, flat);
    // Alpha moves by 2 per tick between 50 and 250. A lone plane starts at 150 and falling,
    // reaches 50 after 50 ticks and needs 100 more to reach 250.
    if (pulseRising == 1) {
        plane->alpha += 2;
        if (plane->alpha >= 250) pulseRising = 0;
    } else {
        plane->alpha -= 2;
        if (plane->alpha <= 50) pulseRising = 1;
    }
}

void CWarningPlaneEffect::Process() {
    for (CParticle* plane : particles) {
        if (expireTime != 0) StepPlane(plane);
        plane->age += 1;
    }
}

void CWarningPlaneEffect::Render() {
    // Without an expiry time the planes are neither stepped nor drawn, though they still age.
    if (expireTime == 0) return;
    for (CParticle* plane : particles) SphereBillboard(plane);
}

void CWarningPlaneEffect::ReleaseParticles() { SphereFreeAll(particles); }

// An expiry of 0xFFFFFFF0 and a clock of 0x10 differ by 32, so the effect ends although the clock
// reads lower. This holds for times less than 2^31 milliseconds apart; at the exact expiry time
// the effect still lives.
bool CWarningPlaneEffect::IsAlive() {
    // Compared as a difference, so the end holds across the clock's wrap.
    if (expireTime != 0 && static_cast<int32_t>(tal::platform::TimeGetTime() - expireTime) > 0) return false;
    return IsOwnerPresent();
}
