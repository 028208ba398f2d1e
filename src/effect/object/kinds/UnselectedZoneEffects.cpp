/*
 * Builds and animates rings, fireworks, a rainbow, drifting stars and similar scenery out of
 * textured quads. Init frees the old particles and makes new ones; Process then moves them on and,
 * except for the fireworks, works out the shape that Render draws, so a tick has to come before
 * the first draw. Ribbon kinds hand two shared points, prevInner and prevOuter, from one segment
 * to the next, so a ring's segments must stay together in the list with index 0 first.
 * CZoneRibbonKind supplies the default drawing, freeing and life rule, and kinds that keep further
 * lists extend it.
 */
#include "effect/object/kinds/UnselectedZoneEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/EffectMath.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/GameStateHost.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kZoneBlendAdd = 2;
constexpr int32_t kZoneBlendInvSrcAlpha = 6;

// Falls back to 0 when there is no world or no view, so the Process methods can use the result
// without a check of their own and still give their particles a valid rotation.
float ZoneViewLongitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? view->longitude : 0.0f;
}

float ZoneViewLatitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? view->latitude : 0.0f;
}

// Whole degrees wrapped into 0..359.
int ZoneWrap(float degrees) { return (tal::WholeDegrees(degrees) + 360) % 360; }

// Plays a wave at once, where the effect stands relative to the player.
void ZonePlayWave(const CEffect& effect, const char* name) {
    tal::WorldHost* host = tal::GetWorldHost();
    if (!host) return;
    float player[3];
    GetPlayerPosition(player);
    host->PlayWave(name, effect.position[0] - player[0], effect.position[1] - player[1],
                   effect.position[2] - player[2], 250.0f, 40.0f, 1.0f);
}

void ZoneCopyPosition(const CEffect& effect, CParticle* p) { std::copy_n(effect.position, 3, p->position); }

// The corners of a flat square of half-diagonal `reach` at height y, its
// first corner at `turn` degrees.
void ZoneFlatSquare(CParticle* p, int turn, float reach, float y) {
    // The corners run in zigzag order, not round the outline. With turn 0 and reach 27 they are
    // (0, -27), (-27, 0), (27, 0) and (0, 27) in x and z, so walking the edge visits them as 0, 1,
    // 3, 2. Changing the order would swap which texture corner lands where.
    const int cornerTurn[4] = {270, 180, 0, 90};
    for (int k = 0; k < 4; ++k) {
        const int a = (turn + cornerTurn[k]) % 360;
        p->vertices[k].x = GetCos(a) * reach;
        p->vertices[k].y = y;
        p->vertices[k].z = GetSin(a) * reach;
    }
}

// An arch ring segment: fParam1 the ring's height, size its radius, iParam1
// its tilt, iParam2 its spread; the outer edge rises sin(9 i) x arch height
// along the tilt.
void ZoneArchSegment(CParticle* p, float archHeight, float dx, float dz, float prevInner[3], float prevOuter[3]) {
    const int a = tal::RibbonPointAngle(static_cast<float>(p->iParam2), 21.0f, p->index, p->angle);
    // Half a sine wave spans 20 steps of 9 degrees. With an arch height of 15, index 0 gives 0,
    // index 10 gives 15 and index 20 is back at 0, so the ring is tallest in its middle and flat
    // at both ends.
    const float edge = GetSin((9 * p->index) % 360) * archHeight;
    tal::PlaceRibbonSegment(*p, a, p->size, p->fParam1, edge, p->iParam1, 0.0f, prevInner, prevOuter);
    // The shift is added to the finished vertices only. The shared previous points stay unshifted,
    // as the next segment of the same ring is worked out from them and then shifted in its turn.
    for (TLVertex& v : p->vertices) v.x += dx, v.z += dz;
}

// A ribbon ring standing in a plane tilted about x by `tilt` degrees.
void ZoneSphereSegment(CParticle* p, float width, float height, float prevInner[3], float prevOuter[3]) {
    const int a = tal::RibbonPointAngle(static_cast<float>(p->iParam2), 21.0f, p->index, p->angle);
    const int tilt = ZoneWrap(static_cast<float>(p->iParam1));
    // Finds a point on a circle of radius r in the ground plane, then tips it about x: z is
    // divided between y and z. With tilt 0 the ring lies flat at `height`; with tilt 90, r 5 and a
    // 90, the point is at y = height - 5 and z = 0.
    auto place = [&](float r, float out[3]) {
        const float x = GetCos(a) * r, z = GetSin(a) * r;
        out[0] = x;
        out[1] = height - z * GetSin(tilt);
        out[2] = z * GetCos(tilt);
    };
    float inner[3], outer[3];
    place(p->size, inner);
    place(p->size + width, outer);
    // The flag is false for index 0, where a new ring starts and there is no earlier point of the
    // same ring to join to.
    tal::JoinRibbonSegment(*p, p->index > 0, inner, outer, prevInner, prevOuter);
}

}  // namespace

// ---- Shared ------------------------------------------------------------------------

CZoneRibbonKind::~CZoneRibbonKind() = default;

void CZoneRibbonKind::Render() { tal::RenderRibbon(particles); }

// Covers only the `particles` list. A derived kind with more lists has to free those itself and
// then call this one, as CMapMagicZoneEffect and CRotateBgEffect do, or they would outlive a
// second Init.
void CZoneRibbonKind::ReleaseParticles() { tal::FreeParticleList(particles); }

// With ownerRule set, the effect stays for as long as its owner is present and lifeTime plays no
// part; otherwise the expiry test decides. CVolcanoEffect replaces this with a rule based on
// alpha.
bool CZoneRibbonKind::IsAlive() { return ownerRule ? IsOwnerPresent() : !IsExpired(); }

// ---- CMapMagicZoneEffect ----------------------------------------------------------

CMapMagicZoneEffect::CMapMagicZoneEffect() : CZoneRibbonKind(650, true) {}

// Makes three layers: two flat circles, two pulsing squares and three arched ribbon rings. A
// particle that can't be had is skipped, and the other layers are still built.
void CMapMagicZoneEffect::Init() {
    ReleaseParticles();
    // The two circles lie at different heights, -0.5 and -0.4, so they don't share a plane and
    // compete for the same depth. Their start angles differ by 45 degrees, a gap that stays
    // because Process turns both at the same rate.
    const struct {
        const char* texture;
        int alpha, angle;
        float height;
    } circleSpecs[2] = {{"effect\\mjin2.tga", 200, 0, -0.5f}, {"effect\\mjin.tga", 50, 45, -0.4f}};
    for (int n = 0; n < 2; ++n) {
        CParticle* p = tal::NewRibbonParticle(*this, circleSpecs[n].texture, 0, n);
        if (!p) continue;
        p->alpha = circleSpecs[n].alpha;
        p->angle = static_cast<float>(circleSpecs[n].angle);
        p->fParam1 = circleSpecs[n].height;
        p->size = 30.0f;
        p->destBlend = kZoneBlendInvSrcAlpha;
        circles.push_back(p);
    }
    for (int n = 0; n < 2; ++n) {
        CParticle* p = tal::NewRibbonParticle(*this, "effect\\pikapika2.bmp", 0, n);
        if (!p) continue;
        p->size = 46.0f;
        p->alpha = 25;
        p->fParam1 = -1.0f;
        p->fParam2 = static_cast<float>(180 * n);  // phase
        sparkles.push_back(p);
    }
    // From ring 0 to ring 2 the arch gets lower (15, 13, 11), the radius slightly larger (12.9,
    // 13.1, 13.3) and the tilt smaller (55, 50, 45), which nests the rings. Segments are added
    // ring by ring, the order that joining them in Process relies on.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 22; ++i) {
            CParticle* p = tal::NewRibbonParticle(*this, "effect\\ring_blue.tga", k, i);
            if (!p) continue;
            p->alpha = 50;
            p->angle = static_cast<float>(90 * k);
            p->iParam2 = 315;
            p->fParam0 = static_cast<float>(15 - 2 * k);
            p->size = 12.9f + 0.2f * static_cast<float>(k);
            p->iParam1 = 55 - 5 * k;
            p->destBlend = kZoneBlendInvSrcAlpha;
            particles.push_back(p);
        }
}

void CMapMagicZoneEffect::Process() {
    const float unturn = ParticleRadians(-ZoneViewLongitude());
    for (CParticle* p : circles) {
        ZoneCopyPosition(*this, p);
        p->angle = static_cast<float>(ZoneWrap(p->angle + 1.0f));
        ZoneFlatSquare(p, ZoneWrap(p->angle), 0.9f * p->size, p->fParam1);
        p->localMatrix.MakeYRotation(unturn);
        p->age += 1;
    }
    for (CParticle* p : sparkles) {
        ZoneCopyPosition(*this, p);
        p->fParam2 = static_cast<float>(ZoneWrap(p->fParam2 + 3.0f));
        // The reach swings between 80 and 100 percent of size: for 46 that is 36.8 at the lowest
        // sine, 41.4 at zero and 46 at the highest. The phase gains 3 degrees a tick, so a pulse
        // lasts 120 ticks, and the start phases of 0 and 180 make one square widest while the
        // other is narrowest.
        const float reach = (GetSin(ZoneWrap(p->fParam2)) + 1.0f) * p->size * 0.1f + p->size * 0.8f;
        // The turn depends on the index alone, 0 and 23 degrees, so these squares pulse in place
        // while the circles rotate.
        ZoneFlatSquare(p, (23 * p->index) % 360, reach, p->fParam1);
        p->localMatrix.MakeYRotation(unturn);
        p->age += 1;
    }
    for (CParticle* p : particles) {
        ZoneCopyPosition(*this, p);
        // Ring 0 turns 3 degrees a tick, ring 1 turns 4 and ring 2 turns 5, so the rings keep
        // sliding past one another.
        p->angle = static_cast<float>(ZoneWrap(p->angle + static_cast<float>(p->counter + 3)));
        ZoneArchSegment(p, p->fParam0, 0.0f, 0.0f, prevInner, prevOuter);
        p->localMatrix.MakeYRotation(unturn);
        p->age += 1;
    }
}

void CMapMagicZoneEffect::Render() {
    for (CParticle* p : circles) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    for (CParticle* p : sparkles) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    tal::RenderRibbon(particles);
}

void CMapMagicZoneEffect::ReleaseParticles() {
    tal::FreeParticleList(circles);
    tal::FreeParticleList(sparkles);
    CZoneRibbonKind::ReleaseParticles();
}

// ---- CFireworkEffect --------------------------------------------------------------

namespace {

constexpr int16_t kFireworkColours[5][3] = {
    {255, 70, 70}, {70, 255, 70}, {255, 255, 90}, {255, 70, 255}, {70, 70, 255}};

// Puts a spark back at the launch point with a new burst strength, from 0.4 to 0.796, and a new
// heading. All of the history points are reset too, or the trail would be drawn back where the
// last burst ended. Colour, burst pitch and twinkle start are left alone and stay with the spark
// for every launch.
void FireworkLaunch(CParticle* p, CFireworkEffect::Spark& spark) {
    p->age = 0;
    p->size = 0.4f + static_cast<float>(tal::PrimRand() % 100) * 0.004f;
    p->iParam1 = tal::PrimRand() % 360;  // burst heading
    spark.bursting = 0;
    for (auto& point : spark.points) point[0] = -15.0f, point[1] = 0.0f, point[2] = 0.0f;
}

}  // namespace

CFireworkEffect::CFireworkEffect() : CEffect(297) {}

CFireworkEffect::~CFireworkEffect() = default;

void CFireworkEffect::Init() {
    ReleaseParticles();
    for (int n = 0; n < kSparks; ++n) {
        CParticle* p = tal::NewRibbonParticle(*this, nullptr, n / 160, n % 160);
        if (!p) continue;
        CParticle* trail = tal::NewRibbonParticle(*this, nullptr, n / 160, n % 160);
        if (!trail) {
            // particles, trails and sparks are parallel lists read with one index, so a spark is
            // added to all three or to none. If the trail can't be made, its head is given back
            // here instead of being left without a partner.
            FreeParticle(p);
            continue;
        }
        Spark spark;
        p->angle = static_cast<float>(tal::PrimRand() % 360);
        p->alpha = 0;
        p->speed = 2.0f;
        FireworkLaunch(p, spark);
        // Must follow FireworkLaunch, which sets the age to 0. The negative age holds the first
        // launch back by 300 to 349 ticks and scatters the bursts; later launches start from 0
        // with no such wait.
        p->age = -(300 + tal::PrimRand() % 50);
        p->iParam2 = tal::PrimRand() % 360;  // burst pitch
        const int16_t* colour = kFireworkColours[tal::PrimRand() % 5];
        p->SetColor(colour[0], colour[1], colour[2]);
        trail->SetColor(colour[0], colour[1], colour[2]);
        spark.twinkleStart = (tal::PrimRand() % 4) * 20;
        particles.push_back(p);
        trails.push_back(trail);
        sparks.push_back(spark);
    }
}

void CFireworkEffect::Process() {
    for (size_t n = 0; n < particles.size(); ++n) {
        CParticle* p = particles[n];
        Spark& spark = sparks[n];
        ZoneCopyPosition(*this, p);
        ZoneCopyPosition(*this, trails[n]);
        p->age += 1;
        if (p->age < 1) continue;
        // Every third tick the head's past positions move down one slot. The copy goes from the
        // oldest slot to the newest, because the other direction would overwrite a point before it
        // was passed on and fill the history with the head's position. Render draws the trail at
        // slot 1.
        if (p->age % 3 == 0)
            for (int k = 3; k > 0; --k) std::copy_n(spark.points[k - 1], 3, spark.points[k]);
        // twinkleStart is 0, 20, 40 or 60, so a spark gets one 20-tick window, beginning at age
        // 160, 180, 200 or 220. For a start of 0, twinkle is 1 at age 175, 2 at 177 and 1 at 179,
        // and 0 on the ticks between.
        const int inWindow = p->age >= spark.twinkleStart + 160 && p->age <= spark.twinkleStart + 180;
        const int beat = p->age % 20;
        spark.twinkle = inWindow && (beat == 15 || beat == 19) ? 1 : (inWindow && beat == 17 ? 2 : 0);
        p->angle = static_cast<float>(ZoneWrap(p->angle + 5.0f));
        if (!spark.bursting) {
            // The climb goes toward negative y and is unseen, since alpha stays 0 until the burst.
            // A launch moves 0.25 on each of 155 ticks, so the burst opens at y = -38.75.
            spark.points[0][1] -= 0.25f;
            if (p->age > 154) {
                spark.bursting = 1;
                p->alpha = 250;
            }
        } else {
            const int heading = p->iParam1, pitch = p->iParam2;
            // Pitch and heading give the direction and size the distance for this tick, with 0.02
            // added to y as a slow fall. As size shrinks by 2 percent a tick, the total flight
            // tends to 50 times its first value: about 20 units for 0.4 and about 40 for 0.796.
            spark.points[0][1] += GetSin(pitch) * p->size + 0.02f;
            spark.points[0][0] += GetCos(pitch) * p->size * GetCos(heading);
            spark.points[0][2] += GetCos(pitch) * p->size * GetSin(heading);
            p->size *= 0.98f;
            p->alpha = std::max(0, p->alpha - (1 + tal::PrimRand() % 2));
        }
        // By this age the spark has long faded out, so the jump back to the launch point can't be
        // seen. The cycle then repeats for as long as the owner is present.
        if (p->age >= 2001) FireworkLaunch(p, spark);
    }
}

void CFireworkEffect::Render() {
    static const char* const kTwinkleTextures[3] = {"effect\\pok1.tga", "effect\\pok3.tga", "effect\\pok2.tga"};
    Matrix face;
    // Tips the quads by the camera's latitude so that they face it. One matrix serves every spark
    // in the frame, and spark positions are added after it is applied, so only the quads tilt and
    // not the flight paths.
    face.MakeXRotation(ParticleRadians(ZoneViewLatitude()));
    for (size_t n = 0; n < particles.size(); ++n) {
        CParticle* heads[2] = {particles[n], trails[n]};
        const Spark& spark = sparks[n];
        // The trail's alpha is worked out from the head's below, so a faded or still climbing head
        // means that neither quad needs drawing.
        if (heads[0]->alpha <= 0) continue;
        for (int part = 0; part < 2; ++part) {
            CParticle* q = heads[part];
            const float reach = heads[0]->speed - 0.5f * static_cast<float>(part);
            q->alpha = part == 0 ? heads[0]->alpha : heads[0]->alpha / 2;
            if (spark.twinkle != 0) q->alpha /= 2;
            // The texture is looked up only when the twinkle changes.
            const int look = std::clamp(spark.twinkle, 0, 2) + 1;
            if (q->iParam0 != look) {
                q->SetTexture(kTwinkleTextures[look - 1]);
                q->iParam0 = look;
            }
            const int turn = ZoneWrap(heads[0]->angle);
            for (int k = 0; k < 4; ++k) {
                const int a = (turn + 90 * k) % 360;
                const Vector3 c = face.TransformPoint({GetCos(a) * reach, GetSin(a) * reach, 0.0f});
                q->vertices[k].x = c.x + spark.points[part][0];
                q->vertices[k].y = c.y + spark.points[part][1];
                q->vertices[k].z = c.z + spark.points[part][2];
            }
            q->srcBlend = 5;
            q->destBlend = kZoneBlendAdd;
            q->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
        }
    }
}

void CFireworkEffect::ReleaseParticles() {
    tal::FreeParticleList(particles);
    tal::FreeParticleList(trails);
    sparks.clear();
}

bool CFireworkEffect::IsAlive() { return IsOwnerPresent(); }

// ---- CRainbowEffect ---------------------------------------------------------------

namespace {

constexpr int16_t kRainbowColours[7][3] = {{255, 0, 0},   {255, 126, 0},  {255, 255, 0}, {0, 255, 0},
                                           {0, 0, 255},   {115, 50, 200}, {255, 0, 255}};

}  // namespace

CRainbowEffect::CRainbowEffect() : CZoneRibbonKind(410, false) { lifeTime = 300; }

void CRainbowEffect::Init() {
    ReleaseParticles();
    // The heading is read once, at the start, and stored in each segment, so the arc's plane is
    // chosen by where the camera faced when the rainbow appeared.
    const int yaw = ZoneWrap(360.0f - ZoneViewLongitude());
    for (int k = 0; k < 7; ++k)
        for (int i = 0; i < tal::kRibbonSegments; ++i) {
            CParticle* p = tal::NewRibbonParticle(*this, "effect\\alpha_center.tga", k, i);
            if (!p) continue;
            p->alpha = 0;
            p->size = 50.0f;
            p->iParam2 = 180;
            p->angle = 0.0f;
            p->iParam0 = yaw;
            p->SetColor(kRainbowColours[k][0], kRainbowColours[k][1], kRainbowColours[k][2]);
            particles.push_back(p);
        }
}

void CRainbowEffect::Process() {
    const float unturn = ParticleRadians(-ZoneViewLongitude());
    for (CParticle* p : particles) {
        ZoneCopyPosition(*this, p);
        p->angle = static_cast<float>(ZoneWrap(p->angle + 1.0f));
        // Alpha climbs by 1 a tick up to age 180 and then falls by 1 a tick up to age 360, giving
        // a slow fade in and out; the clamp stops it from leaving 0 to 250.
        if (p->age <= 180)
            p->alpha += 1;
        else if (p->age <= 360)
            p->alpha -= 1;
        p->alpha = std::clamp(p->alpha, 0, 250);
        // An arc of 180 degrees, 9 per segment, of an ellipse twice as tall as wide.
        const int a = tal::RibbonPointAngle(static_cast<float>(p->iParam2), 20.0f, p->index, p->angle);
        // Each band takes 5 percent of the radius, and its inner edge is the next band's outer
        // edge, so no gap shows. With size 50, band 0 spans 47.5 to 50, band 1 spans 45 to 47.5
        // and band 6 spans 32.5 to 35.
        const float inner = (1.0f - 0.05f * static_cast<float>(p->counter + 1)) * p->size;
        const float outer = (1.0f - 0.05f * static_cast<float>(p->counter)) * p->size;
        const float cy = GetCos(p->iParam0), sy = GetSin(p->iParam0);
        auto place = [&](float r, float out[3]) {
            const float across = GetCos(a) * r;
            out[0] = across * cy;
            out[1] = -GetSin(a) * r * 2.0f;
            out[2] = across * sy;
        };
        float in[3], out[3];
        place(inner, in);
        place(outer, out);
        tal::JoinRibbonSegment(*p, p->index > 0, in, out, prevInner, prevOuter);
        p->localMatrix.MakeYRotation(unturn);
        p->age += 1;
    }
}

void CRainbowEffect::Render() {
    // The texture runs across the band.
    for (CParticle* p : particles) {
        // Index 0 only supplies the starting point for its band and has no quad of its own. Index
        // 1 then covers the first 1/21 of the texture, index 2 the next, and so on along the arc.
        if (p->index <= 0) continue;
        p->BuildVertices(false, static_cast<float>(p->index - 1) / 21.0f, static_cast<float>(p->index) / 21.0f, 0.0f,
                         1.0f, true);
    }
}

// ---- CRedLineEffect ---------------------------------------------------------------

CRedLineEffect::CRedLineEffect() : CZoneRibbonKind(800, false) { lifeTime = 75; }

void CRedLineEffect::Init() {
    ReleaseParticles();
    for (int layer = 0; layer < 2; ++layer)
        for (int k = 0; k < 4; ++k) {
            // Age, radius and direction are drawn once per line, outside the segment loop. Drawn
            // per segment they would pull the ring apart. Both layers draw their own values, so
            // the second gives four more lines elsewhere, not a halo round the first four.
            const int startAge = 60 + tal::PrimRand() % 40;
            const float radius = 0.15f + static_cast<float>(tal::PrimRand() % 11) * 0.015f;
            const int direction = tal::PrimRand() % 360;
            for (int i = 0; i < 22; ++i) {
                CParticle* p = tal::NewRibbonParticle(*this, "effect\\ring_red.tga", k, i);
                if (!p) continue;
                // Lines begin at an age from 60 to 99 and rise only from 100, so they wait for up
                // to 40 ticks and shoot up at different moments.
                p->age = startAge;
                p->size = radius * (layer == 1 ? 1.5f : 1.0f);
                p->offset[0] = GetCos(direction) * 5.0f;
                p->offset[2] = GetSin(direction) * 5.0f;
                p->alpha = 150;
                p->iParam2 = 360;
                p->angle = static_cast<float>(90 * k);
                p->fParam0 = 120.0f;  // full height
                p->iParam1 = 90;
                p->bParam0 = static_cast<uint8_t>(layer);
                if (layer == 0) {
                    p->SetColor(255, 10, 10);
                    p->destBlend = kZoneBlendInvSrcAlpha;
                } else {
                    p->SetColor(255, 100, 100);
                }
                particles.push_back(p);
            }
        }
}

void CRedLineEffect::Process() {
    for (CParticle* p : particles) {
        ZoneCopyPosition(*this, p);
        p->angle = static_cast<float>(ZoneWrap(p->angle + 1.0f));
        // Alpha falls from 150 by 15 a tick and is gone after 10 ticks. Height falls from 120 by 5
        // a tick and is still 70 by then, so a line fades out while sinking and is never seen to
        // reach the ground.
        if (p->age > 124) {
            p->alpha = std::max(0, p->alpha - 15);
            p->fParam0 = std::max(0.0f, p->fParam0 - 5.0f);
        }
        // The line shoots up along a quarter sine: 0 at age 100, about 80 of 120 at age 107 and
        // the full height at 115, where the sine reaches 1. From 116 fParam0 is used directly, so
        // there is no jump at the handover.
        float rise = 0.0f;
        if (p->age > 115)
            rise = p->fParam0;
        else if (p->age >= 100)
            rise = GetSin(6 * (p->age - 100)) * p->fParam0;
        const int a = tal::RibbonPointAngle(static_cast<float>(p->iParam2), 21.0f, p->index, p->angle);
        tal::PlaceRibbonSegment(*p, a, p->size, 0.0f, rise, p->iParam1, 0.0f, prevInner, prevOuter);
        for (TLVertex& v : p->vertices) v.x += p->offset[0], v.z += p->offset[2];
        p->age += 1;
    }
}

// ---- CRotateBgEffect --------------------------------------------------------------

CRotateBgEffect::CRotateBgEffect() : CZoneRibbonKind(-1, false) {}

void CRotateBgEffect::Init() {
    ReleaseParticles();
    for (int ring = 0; ring < kFunnelRings; ++ring) {
        funnelSpin[ring] = tal::PrimRand() % 360;
        for (int i = 0; i < kFunnelLevels; ++i) {
            CParticle* p = tal::NewRibbonParticle(*this, "effect\\storm2.tga", ring, i);
            if (!p) continue;
            p->SetColor(50, 50, 255);
            p->alpha = 0;
            p->size = 2.0f;
            funnel.push_back(p);
        }
    }
    for (int k = 0; k < 4; ++k) {
        // One tilt from 80 to 100 is drawn for the whole cloud ring, so its segments stay in line
        // with each other.
        const int tilt = 80 + tal::PrimRand() % 21;
        for (int i = 0; i < tal::kRibbonSegments; ++i) {
            CParticle* p = tal::NewRibbonParticle(*this, "effect\\cloud11.tga", k, i);
            if (!p) continue;
            p->iParam2 = 30;
            p->angle = static_cast<float>(90 * k);
            p->alpha = 0;
            p->iParam1 = tilt;
            p->size = static_cast<float>(7 - k);
            p->fParam0 = static_cast<float>(28 - 5 * k);
            p->fParam1 = 0.0f;  // no lift
            particles.push_back(p);
        }
    }
}

void CRotateBgEffect::Process() {
    for (CParticle* p : funnel) {
        ZoneCopyPosition(*this, p);
        // The funnel gains 1 alpha a tick up to frame 40, holds until frame 60 and then fades at
        // the same rate, so it stays faint even at its peak.
        if (frameCount <= 40)
            p->alpha += 1;
        else if (frameCount > 60)
            p->alpha = std::max(0, p->alpha - 1);
        const int ring = std::clamp(p->counter, 0, kFunnelRings - 1);
        // Spin, height and radius run on from level to level: index 0 resets them and later levels
        // add to them, so a ring's levels must be visited in order. With size 2 the radius goes
        // 40, 36, 32.4, 29.2 while y goes -30, -25, -20, -15, which gives a narrowing funnel.
        if (p->index == 0) {
            funnelSpin[ring] = (funnelSpin[ring] + 3 + tal::PrimRand() % 3) % 360;
            funnelHeight = -30.0f;
            funnelRadius = 40.0f;
        } else {
            funnelHeight += 5.0f;
            funnelRadius -= (2.2f - 0.2f * static_cast<float>(p->index)) * p->size;
        }
        if (p->alpha > 0) {
            // The order matters. The quad is scaled and spun about z while it is still upright,
            // then tipped a quarter turn about x to lie flat, and moved to its height last. Each
            // level is turned 45 degrees from the one before, which gives the funnel its twist.
            p->localMatrix.MakeScale(funnelRadius / 2.0f, funnelRadius / 2.0f, 1.0f);
            p->localMatrix.AppendZRotation(GetRadian((45 * p->index + funnelSpin[ring]) % 360));
            p->localMatrix.AppendXRotation(1.570796f);
            p->localMatrix.AppendTranslation({0.0f, funnelHeight, 0.0f});
        }
        p->age += 1;
    }
    for (CParticle* p : particles) {
        ZoneCopyPosition(*this, p);
        StepSegment(p);
        p->age += 1;
    }
}

void CRotateBgEffect::Render() {
    for (CParticle* p : funnel)
        if (p->alpha > 0) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    tal::RenderRibbon(particles);
}

void CRotateBgEffect::ReleaseParticles() {
    tal::FreeParticleList(funnel);
    CZoneRibbonKind::ReleaseParticles();
}

// ---- CCastingRingEffect -----------------------------------------------------------

namespace {

// One row per effect id, holding what differs in plain data. Some ids also have branches of their
// own in Init and Process, so a new row alone gives the default behaviour.
struct CastingLook {
    int32_t id;
    const char* first;
    const char* second;
    int16_t colour[3];
    int32_t life;
    bool sound;
};

constexpr CastingLook kCastingLooks[] = {
    {12, "effect\\ring_yellow.tga", "effect\\ring_yellow.tga", {255, 255, 170}, 56, true},
    {58, "effect\\ring_white.tga", "effect\\ring_white.tga", {255, 255, 255}, 56, true},
    {342, "effect\\ring_red.tga", "effect\\ring_red.tga", {255, 89, 182}, 1000, true},
    {367, "effect\\ring_white.tga", "effect\\ring_yellow.tga", {255, 255, 255}, 60, false},
    {441, "effect\\ring_blue.tga", "effect\\ring_blue.tga", {100, 100, 255}, 60, true},
    {454, "effect\\ring_black.tga", "effect\\ring_black.tga", {50, 50, 50}, 60, true},
    {564, "effect\\ring_red.tga", "effect\\ring_red.tga", {255, 89, 182}, 60, true},
    {826, "effect\\ring_black.tga", "effect\\ring_black.tga", {50, 50, 50}, 60, false},
    {911, "effect\\ring_white.tga", "effect\\ring_white.tga", {100, 255, 100}, 60, true},
};

// Returns null for an id without a row. Init then stops before the sound and leaves lifeTime as it
// was, and the effect has no rings.
const CastingLook* CastingLookOf(int32_t id) {
    for (const CastingLook& look : kCastingLooks)
        if (look.id == id) return &look;
    return nullptr;
}

}  // namespace

CCastingRingEffect::CCastingRingEffect() : CZoneRibbonKind(-1, false) {}

void CCastingRingEffect::Init() {
    ReleaseParticles();
    const CastingLook* look = CastingLookOf(effectId);
    if (!look) return;
    if (look->sound) ZonePlayWave(*this, "effect\\EF_BeginSpell.wav");
    lifeTime = look->life;
    const bool red = effectId == 342 || effectId == 564;
    for (int set = 0; set < 2; ++set) {
        const int startAlpha = red ? (set == 0 ? 45 : 25) : 0;
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < tal::kRibbonSegments; ++i) {
                CParticle* p = tal::NewRibbonParticle(*this, set == 0 ? look->first : look->second, r, i);
                if (!p) continue;
                p->iParam2 = 360;
                p->size = 4.1f;
                p->iParam1 = 80;
                p->angle = static_cast<float>(((r + 2) * 90) % 360);
                if (effectId == 342) {
                    // Id 342 shows its rings from the start: 180, 135, 90 and 45 in the first set,
                    // 160, 115, 70 and 25 in the second. The other ids begin unseen.
                    p->alpha = startAlpha - 45 * r + 135;
                    p->fParam0 = static_cast<float>(20 - r);
                } else {
                    // Ring r starts 5 * r ticks late, so the four rings open at 0, 5, 10 and 15
                    // ticks, one after another.
                    p->age = -5 * r;
                    p->alpha = 0;
                    p->fParam0 = static_cast<float>((effectId == 367 ? 15 : 20) - r);
                }
                p->SetColor(look->colour[0], look->colour[1], look->colour[2]);
                if (effectId == 454 || effectId == 826) p->destBlend = kZoneBlendInvSrcAlpha;
                particles.push_back(p);
            }
    }
}

void CCastingRingEffect::Process() {
    const bool narrow = effectId == 367;
    for (CParticle* p : particles) {
        ZoneCopyPosition(*this, p);
        p->age += 1;
        if (p->age < 1) continue;
        if (p->iParam1 <= 10) p->alpha = 0;
        p->iParam1 = std::max(10, p->iParam1 - 1);
        p->size += 0.07f;
        // A ring pulses: from 3.37 it grows by 0.07 a tick and brightens until size 4, some 8
        // ticks, then fades by 3 a tick. The first size of 4.1 skips the brightening, so a ring
        // with alpha 0 is reset on its first active tick.
        if (p->size < 4.0f) {
            p->alpha += narrow ? 5 : 10;
        } else {
            p->alpha = std::max(0, p->alpha - 3);
            // No new pulse begins in the last 30 ticks, so rings aren't cut off while bright. A
            // pulse takes over 30 ticks, so a life of 56 or 60 has room for one, while the life of
            // 1000 repeats it many times.
            if (p->alpha == 0 && p->age < lifeTime - 30) {
                p->size = 3.37f;
                p->iParam1 = narrow ? 64 : 74;
            }
        }
        const int beat = p->counter < 2 ? p->age : 2 * p->age;
        const float height = p->fParam0;
        // The top edge sways by up to 30 percent, most at the middle of the ribbon: with height
        // 20, index 10 moves between 14 and 26, while index 0 stays at 20. Rings 2 and 3 sway
        // twice as fast, and each ring is a quarter cycle from the last.
        const float arch = GetSin((9 * p->index) % 360) * height * 0.3f * GetSin((90 * p->counter + beat) % 360) + height;
        const int a = tal::RibbonPointAngle(static_cast<float>(p->iParam2), 21.0f, p->index, p->angle);
        tal::PlaceRibbonSegment(*p, a, p->size, 0.0f, arch, p->iParam1, 0.0f, prevInner, prevOuter);
    }
}

// ---- CSphereWind2Effect and CSphereWindEffect -------------------------------------

namespace {

// Five rounds of four tilted rings; each ring draws its delay, speed (the
// ribbon's width), start angle, spread and turn rate.
template <class MakeSegment>
void SphereWindRings(CZoneRibbonKind& kind, const char* texture, float speedBase, MakeSegment make) {
    // The tilts 9 * round + 45 * ring give 0, 9, 18 and so on up to 171, twenty planes spread
    // evenly over a half turn, which together outline a sphere. A tilt of 180 would only repeat
    // the plane of 0.
    for (int round = 0; round < 5; ++round)
        for (int ring = 0; ring < 4; ++ring) {
            const int delay = tal::PrimRand() % 20;
            const float speed = speedBase + static_cast<float>(tal::PrimRand() % 11) * 0.2f;
            const int start = tal::PrimRand() % 360;
            const int spread = 180 + tal::PrimRand() % 91;
            const int turn = 3 + tal::PrimRand() % 4;
            for (int i = 0; i < tal::kRibbonSegments; ++i) {
                CParticle* p = tal::NewRibbonParticle(kind, texture, ring, i);
                if (!p) continue;
                p->iParam1 = 9 * round + 45 * ring;
                p->speed = speed;
                p->angle = static_cast<float>(start);
                p->iParam2 = spread;
                p->iParam0 = turn;
                // The caller's function sets what differs between the two kinds, such as size,
                // alpha and colour, and decides what to do with the delay. It runs before the
                // particle joins the list.
                make(p, delay);
                kind.particles.push_back(p);
            }
        }
}

}  // namespace

CSphereWind2Effect::CSphereWind2Effect() : CZoneRibbonKind(408, false) { lifeTime = 200; }

void CSphereWind2Effect::Init() {
    ReleaseParticles();
    ZonePlayWave(*this, "effect\\EF_Blessing.wav");
    SphereWindRings(*this, "effect\\fire_ivy.bmp", 2.0f, [](CParticle* p, int delay) {
        p->age = -delay;
        p->size = 5.0f;
        p->alpha = 0;
        p->fParam1 = -10.0f;
        p->SetColor(255, 89, 182);
    });
}

void CSphereWind2Effect::Process() {
    for (CParticle* p : particles) {
        ZoneCopyPosition(*this, p);
        p->age += 1;
        if (p->age < 1) continue;
        // Alpha gains 2 a tick to reach 50 at age 25, holds until 70 and is back at 0 by age 95.
        // Meanwhile the radius grows by 1 percent a tick, from 5 to about 12.9, so the sphere
        // swells as it fades.
        if (p->age <= 25) p->alpha += 2;
        if (p->age > 70) p->alpha = std::max(0, p->alpha - 2);
        p->size *= 1.01f;
        p->iParam1 = (p->iParam1 + 1) % 360;
        p->angle = static_cast<float>(ZoneWrap(p->angle + static_cast<float>(p->iParam0)));
        ZoneSphereSegment(p, p->speed, p->fParam1, prevInner, prevOuter);
    }
}

CSphereWindEffect::CSphereWindEffect() : CZoneRibbonKind(-1, true) {}

void CSphereWindEffect::Init() {
    ReleaseParticles();
    const char* texture = effectId == 346 ? "effect\\blue_ivy.bmp" : (effectId == 394 ? "effect\\fire_ivy.bmp" : nullptr);
    // The id is copied to a local so that the lambda can capture a plain value instead of `this`.
    const int32_t id = effectId;
    SphereWindRings(*this, texture, 4.0f, [id](CParticle* p, int delay) {
        p->age = -delay;
        p->size = 14.0f;
        p->alpha = 100;
        p->fParam1 = -14.0f;
        if (id == 346) p->SetColor(100, 100, 255);
        if (id == 394) p->SetColor(255, 100, 100);
    });
}

// There is no fade or growth here: alpha stays at 100 and the radius at 14 while the rings turn at
// their own 3 to 6 degrees a tick, until the owner is gone.
void CSphereWindEffect::Process() {
    const float unturn = ParticleRadians(-ZoneViewLongitude());
    for (CParticle* p : particles) {
        ZoneCopyPosition(*this, p);
        p->angle = static_cast<float>(ZoneWrap(p->angle + static_cast<float>(p->iParam0)));
        ZoneSphereSegment(p, p->speed, p->fParam1, prevInner, prevOuter);
        p->localMatrix.MakeYRotation(unturn);
        p->age += 1;
    }
}

// ---- CStarEffect ------------------------------------------------------------------

CStarEffect::CStarEffect() : CZoneRibbonKind(945, true) {}

// Used for a new star and again for one that has faded out. Alpha starts at 0, so the jump to a
// new place is not seen. The x and z offsets are each 25 to 224 units to either side, which keeps
// new stars from appearing right over the owner.
void CStarEffect::SetUpStar(CParticle* star) {
    star->SetTexture("effect\\star01.bmp");
    star->iParam0 = 1;  // frame
    star->age = 0;
    star->alpha = 0;
    star->fParam2 = static_cast<float>(tal::PrimRand() % 360);
    star->fParam3 = static_cast<float>(tal::PrimRand() % 360);
    star->fParam4 = static_cast<float>(tal::PrimRand() % 360);
    star->fParam5 = static_cast<float>(tal::PrimRand() % 360);
    star->iParam1 = 300 + tal::PrimRand() % 200;  // life
    star->fParam6 = static_cast<float>(20 + tal::PrimRand() % 20);  // base size
    star->fParam7 = static_cast<float>(tal::PrimRand() % 360);  // pulse phase
    const float sx = tal::PrimRand() % 2 ? 1.0f : -1.0f;
    star->offset[0] = sx * static_cast<float>(25 + tal::PrimRand() % 200);
    star->offset[1] = static_cast<float>(80 + tal::PrimRand() % 10);
    const float sz = tal::PrimRand() % 2 ? 1.0f : -1.0f;
    star->offset[2] = sz * static_cast<float>(25 + tal::PrimRand() % 200);
}

void CStarEffect::Init() {
    ReleaseParticles();
    for (int n = 0; n < kStars; ++n) {
        CParticle* p = tal::NewRibbonParticle(*this, nullptr, n / 4, n % 4);
        if (!p) continue;
        SetUpStar(p);
        particles.push_back(p);
    }
}

void CStarEffect::Process() {
    const float latitude = ParticleRadians(ZoneViewLatitude());
    for (CParticle* p : particles) {
        p->age += 1;
        if (p->age % 14 == 0) {
            // Steps through 1 to 6 and back to 1, matching the numbers in the texture names. A
            // frame lasts 14 ticks, so the full cycle takes 84.
            p->iParam0 = p->iParam0 % 6 + 1;
            char name[32];
            std::snprintf(name, sizeof name, "effect\\star%02d.bmp", p->iParam0);
            p->SetTexture(name);
        }
        // Ages 1 to 79 add 3 each, for a peak of 237. Once the star's own life of 300 to 499 ticks
        // is over, it loses 1 a tick, so the fade out takes about three times as long as the fade
        // in.
        if (p->age < 80) p->alpha += 3;
        if (p->age > p->iParam1) {
            p->alpha -= 1;
            if (p->alpha <= 0) {
                SetUpStar(p);
                // The reborn star is placed on the next tick. Its alpha is 0 until then, so Render
                // passes over it and its old position is not shown.
                continue;
            }
        }
        // Two wandering angle pairs: the first of each walks a degree toward the second.
        float* pairs[2][2] = {{&p->fParam2, &p->fParam3}, {&p->fParam4, &p->fParam5}};
        // The angles hold whole degrees and move by whole degrees, so the float comparison does
        // reach equality, and a new target is drawn then. The first pair steers x and the second
        // z, so a star wanders in smooth curves at no more than 0.05 a tick on each axis.
        for (auto& pair : pairs) {
            if (*pair[0] < *pair[1])
                *pair[0] += 1.0f;
            else if (*pair[0] > *pair[1])
                *pair[0] -= 1.0f;
            else
                *pair[1] = static_cast<float>(tal::PrimRand() % 360);
        }
        p->offset[0] += GetSin(ZoneWrap(p->fParam2)) * 0.05f;
        p->offset[2] += GetSin(ZoneWrap(p->fParam4)) * 0.05f;
        // Its height does not follow the owner.
        p->position[0] = position[0] + p->offset[0];
        p->position[1] = p->offset[1];
        p->position[2] = position[2] + p->offset[2];
        p->fParam7 = static_cast<float>(ZoneWrap(p->fParam7 + 1.0f));
        // The size breathes by 5 percent either way over 360 ticks: a base of 20 runs from 19 to
        // 21.
        p->size = GetSin(ZoneWrap(p->fParam7)) * p->fParam6 * 0.05f + p->fParam6;
        p->localMatrix.MakeScale(p->size, p->size, 1.0f);
        p->localMatrix.AppendXRotation(latitude);
    }
}

void CStarEffect::Render() {
    for (CParticle* p : particles)
        if (p->alpha > 0) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
}

// ---- CIceShardEffect --------------------------------------------------------------

CIceShardEffect::CIceShardEffect() : CZoneRibbonKind(89, true) {}

void CIceShardEffect::Init() {
    ReleaseParticles();
    // With minimum effects on, nothing is made. The old particles are freed before this test, so a
    // repeated Init clears them in that case as well.
    if (tal::GetGameStateHost().IsMinEffectOn()) return;
    for (int n = 0; n < 2; ++n) {
        CParticle* p = tal::NewRibbonParticle(*this, "effect\\ice.tga", 0, n, 1);
        if (!p) continue;
        p->alpha = 250;
        const int a = tal::PrimRand() % 360;
        const float s = static_cast<float>(3 + tal::PrimRand() % 25);
        p->offset[0] = GetSin(a) * s;
        p->offset[1] = 20.0f;
        p->offset[2] = -GetCos(a) * s;
        p->speed = 1.5f;
        p->size = static_cast<float>(400 + tal::PrimRand() % 100) / 100.0f;
        // matrix2 only holds the direction of flight: 100 degrees about x, then a random heading
        // about y. The drawn quad is never rotated by it.
        p->matrix2.MakeXRotation(1.745329f);
        p->matrix2.AppendYRotation(GetRadian(tal::PrimRand() % 360));
        particles.push_back(p);
    }
}

void CIceShardEffect::Process() {
    for (CParticle* p : particles) {
        ZoneCopyPosition(*this, p);
        if (p->age == 3) {
            p->speed = 0.0f;
        } else {
            // Row 2 of the rotation is the turned z axis, so the shard moves 1.5 units a tick
            // along it. The steps at ages 0, 1 and 2 add up to 4.5 units; at age 3 the speed
            // becomes 0 and the shard stays where it is.
            for (int k = 0; k < 3; ++k) p->offset[k] += p->speed * p->matrix2.m[2][k];
        }
        p->localMatrix.MakeScale(p->size, p->size, 1.0f);
        p->localMatrix.AppendTranslation({p->offset[0], p->offset[1], p->offset[2]});
        p->alpha = std::clamp(p->alpha, 0, 254);
        p->age += 1;
    }
}

void CIceShardEffect::Render() {
    for (CParticle* p : particles) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
}

// ---- CVolcanoEffect ---------------------------------------------------------------

namespace {

// This is also the list of ids the effect supports. For any other id Init makes no particles, and
// IsAlive then reports the effect as finished.
const char* VolcanoTexture(int32_t id) {
    switch (id) {
        case 223: case 238: case 934: return "effect\\ring_white.tga";
        case 225: case 936: return "effect\\ring_red.tga";
        case 236: case 886: return "effect\\ring_blue.tga";
        case 237: return "effect\\magic_green.tga";
        case 261: case 263: case 937: return "effect\\ring_yellow.tga";
        case 773: return "effect\\ring_purple.tga";
        case 938: return "effect\\ring_brown.tga";
        default: return nullptr;
    }
}

int VolcanoFade(int32_t id) {
    switch (id) {
        case 223: return 8;
        case 886: case 934: case 936: case 937: case 938: return 5;
        default: return 2;
    }
}

}  // namespace

CVolcanoEffect::CVolcanoEffect() : CZoneRibbonKind(-1, false) {}

void CVolcanoEffect::Init() {
    ReleaseParticles();
    const char* texture = VolcanoTexture(effectId);
    if (!texture) return;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 22; ++i) {
            CParticle* p = tal::NewRibbonParticle(*this, texture, k, i);
            if (!p) continue;
            // Starts at 1, not 0, because IsAlive counts a particle only from alpha 1 up. With 0
            // the effect could be dropped before its first Process had brightened it.
            p->alpha = 1;
            p->iParam2 = 360;
            p->angle = static_cast<float>(90 * k);
            p->size = static_cast<float>(k + 1);
            p->fParam0 = effectId == 223 ? 15.0f : 25.0f;
            p->iParam1 = effectId == 223 ? 70 : 80;
            if (effectId == 886) p->SetColor(0, 0, 255);
            p->destBlend = kZoneBlendInvSrcAlpha;
            particles.push_back(p);
        }
}

void CVolcanoEffect::Process() {
    const bool slow = effectId == 261;
    const bool bright = effectId == 263 || effectId == 773;
    for (CParticle* p : particles) {
        ZoneCopyPosition(*this, p);
        p->size += slow ? 0.1f : 0.3f;
        // The lean drops by 1 a tick to a floor, so from 80 it takes 40 ticks to reach 40, or 50
        // ticks to reach 30 for id 261. The radius grows all the while, so the rings open outward
        // as they spread.
        p->iParam1 = std::max(slow ? 30 : 40, p->iParam1 - 1);
        p->angle = static_cast<float>(ZoneWrap(p->angle + (slow ? 3.0f : 5.0f)));
        // Ages 0 to 10 make 11 steps, so alpha peaks at 1 + 11 * 20 = 221, or at 111 for ids 263
        // and 773. From 221, a fade of 2 takes 111 ticks, 5 takes 45 and 8 takes 28, which is what
        // sets how long the effect lasts.
        if (p->age <= 10)
            p->alpha += bright ? 10 : 20;
        else
            p->alpha = std::max(0, p->alpha - VolcanoFade(effectId));
        ZoneArchSegment(p, p->fParam0, 0.0f, 0.0f, prevInner, prevOuter);
        p->age += 1;
    }
}

// The effect ends when its last segment has faded, not at a set time or with its owner. An empty
// list counts as finished.
bool CVolcanoEffect::IsAlive() {
    for (const CParticle* p : particles)
        if (p->alpha >= 1) return true;
    return false;
}
