/*
 * Draws short-lived columns and cones of light out of rings of quads, with small camera-facing
 * sparkles around them. Each Process first lets SpawnStep pick styles by id and add particles on
 * set ticks, then steps every particle so that Render finds finished corners. A ring is a chain of
 * segments, and each one takes its starting edge from the one stepped just before it, through the
 * prevInner and prevOuter arrays; the vectors must therefore stay in creation order. Columns and
 * cones keep separate edges and fade ages. Particles come from NewParticle and go back in
 * ReleaseParticles.
 */
#include "effect/object/kinds/HealEffect.h"

#include <algorithm>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/EffectMath.h"
#include "effect/prim/PrimRandom.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kHealRenderFlags = 5;
constexpr const char* kHealRingWhite = "effect\\ring_white.tga";
constexpr const char* kHealRingBlue = "effect\\ring_blue.tga";
constexpr const char* kHealAlphaDown = "effect\\alpha_down.tga";
constexpr const char* kHealSpark = "effect\\pok1.tga";
constexpr const char* kHealSparkFlash = "effect\\pok3.tga";
// Sparkles there never shine brighter than this.
constexpr const char* kHealDimMap = "lum_fild01.rsw";
constexpr int32_t kHealDimAlpha = 100;

// Null when there is no host; FaceCamera then uses zero for both angles.
const CView* HealView() {
    tal::WorldHost* host = tal::GetWorldHost();
    return host ? host->GetView() : nullptr;
}

// Gives 0 to n - 1 as long as PrimRand is not negative; n must not be 0. Each call takes a fresh
// number, so moving or dropping a call changes the look of what is built after it.
int HealRand(int n) { return tal::PrimRand() % n; }

// A new segment with what every column and cone segment shares; null when
// the pool gives none.
CParticle* HealNewSegment(const CHealEffect& effect, int i, int k) {
    CParticle* p = NewParticle(effect.position[0], effect.position[1], effect.position[2], kHealRenderFlags);
    if (!p) return nullptr;
    p->effectId = effect.effectId;
    p->index = i;
    p->counter = k;
    p->state = 1;
    p->iParam2 = 360;  // the chain's span: 18 degrees a segment
    // Starts invisible; StepSegment raises the alpha over the first ticks.
    p->alpha = 0;
    p->fParam0 = 0.0f;
    return p;
}

// The look a column or cone segment takes from its style.
void HealSegmentLook(CParticle& p, const char* texture, int16_t red, int16_t green, int16_t blue, float speed,
                     float size) {
    p.SetTexture(texture);
    p.SetColor(red, green, blue);
    p.speed = speed;
    p.size = size;
}

void HealSetCorner(TLVertex& corner, const float at[3]) {
    corner.x = at[0];
    corner.y = at[1];
    corner.z = at[2];
}

}  // namespace

CHealEffect::CHealEffect() : CEffect(253) {}

CHealEffect::~CHealEffect() = default;

void CHealEffect::Init() { lifeTime = kLifeTime; }

void CHealEffect::LaunchSound() {
    switch (effectId) {
        case 253:
            AddSoundCue(0, "effect\\\xc8\xed\xb1\xe2.wav", 0, 0.0f);  // effect\흡기.wav
            break;
        case 312: case 313: case 320: case 325:
            AddSoundCue(0, "_heal_effect.wav", 0, 0.0f);
            break;
        default:
            break;
    }
}

// Process calls this before stepping, so particles made on a tick are shaped in that same tick and
// never reach Render with the blank quad they were built with. Ids without a case only advance the
// counter.
void CHealEffect::SpawnStep() {
    const int32_t t = spawnTick;
    // With a last tick of 50 this holds at 0, 6 and so on up to 48: nine spawns, 36 sparkles. With
    // 25 it ends at 24: five spawns, 20 sparkles.
    const auto every6Until = [t](int32_t last) { return t <= last && t % 6 == 0; };
    switch (effectId) {
        case 253:
            if (t == 0) {
                BuildColumn(5);
                BuildCone(5);
            }
            break;
        case 312:
            if (t == 0) BuildColumn(4);
            if (every6Until(50)) SpawnSparks(4);
            break;
        case 313:
            if (t == 0) {
                BuildColumn(0);
                BuildCone(0);
            }
            if (every6Until(50)) SpawnSparks(0);
            break;
        case 320:
            if (t == 0) BuildColumn(3);
            if (every6Until(25)) SpawnSparks(3);
            break;
        case 325:
            if (t == 0) {
                BuildColumn(1);
                BuildCone(1);
            }
            if (t == 1) {
                BuildColumn(2);
                // The fade age is one per effect, not one per cone: this call lowers fadeStartB
                // from 40 to 30, and the cone built a tick earlier fades by it too.
                BuildCone(2);
            }
            if (t <= 50) {
                // The two sparkle styles run on their own beats: style 1 on 0, 6 up to 48 and
                // style 2 on 2, 11, 20, 29, 38 and 47.
                if (t % 6 == 0) SpawnSparks(1);
                if (t % 9 == 2) SpawnSparks(2);
            }
            break;
        case 1113: case 1143: case 1144: {
            const int style = effectId == 1113 ? 6 : effectId == 1143 ? 7 : 8;
            if (t == 0) BuildColumn(style);
            if (every6Until(50)) SpawnSparks(style);
            break;
        }
        default:
            break;
    }
    // Counts Process calls, beginning at 0, so the one-time builds run on the first call.
    spawnTick += 1;
}

// Adds two chains of 21 upright segments. Chain 1 is a little wider than chain 0 and starts either
// half a turn on or at a random angle, depending on the style. A segment the pool can't supply is
// skipped. Every style also sets fadeStartA, which all column chains of the effect share.
void CHealEffect::BuildColumn(int style) {
    if (style < 0 || style > 8) return;
    // Drawn once for the whole column, so in style 3 both chains get the same full height, 40 to
    // 59.
    const int r0 = HealRand(20);
    for (int k = 0; k < 2; ++k) {
        const int o = 180 * k;
        // Drawn once per chain; a draw per segment would tear the ring apart, since each segment
        // adds its own 18-degree step to this angle.
        const int e = HealRand(360);
        for (int i = 0; i < kSegmentsPerChain; ++i) {
            CParticle* p = HealNewSegment(*this, i, k);
            if (!p) continue;
            p->iParam1 = 90;  // upright
            const float kf = static_cast<float>(k);
            switch (style) {
                case 0: case 1:
                    HealSegmentLook(*p, kHealRingWhite, 140, 210, 140, 60.0f, 4.6f + 0.4f * kf);
                    p->angle = static_cast<float>(o);
                    fadeStartA = style == 0 ? 60 : 40;
                    break;
                case 2:
                    HealSegmentLook(*p, kHealAlphaDown, 140, 210, 140, 90.0f, 4.2f + 0.1f * kf);
                    p->angle = static_cast<float>(o);
                    fadeStartA = 40;
                    break;
                case 3: {
                    // The random part is drawn for each segment, so the radius wavers by up to
                    // 0.495 around the ring.
                    const float size = 4.5f + 0.005f * static_cast<float>(HealRand(100)) + 0.2f * kf;
                    HealSegmentLook(*p, kHealAlphaDown, 255, 255, 255, static_cast<float>(40 + r0), size);
                    p->angle = static_cast<float>(e);
                    fadeStartA = 30;
                    break;
                }
                case 5:
                    HealSegmentLook(*p, kHealRingBlue, 100, 100, 255, 60.0f, 4.6f + 0.4f * kf);
                    p->angle = static_cast<float>(o);
                    fadeStartA = 40;
                    break;
                case 6:
                    HealSegmentLook(*p, kHealRingWhite, 115, 25, 115, 60.0f, 4.6f + 0.4f * kf);
                    p->angle = static_cast<float>(o);
                    fadeStartA = 60;
                    break;
                default: {  // 4, 7, 8: a jagged rim on the second chain
                    p->SetTexture(kHealAlphaDown);
                    if (style == 4) p->SetColor(140, 210, 140);
                    if (style == 7) p->SetColor(0, 255, 255);
                    if (style == 8) p->SetColor(255, 255, 0);
                    // The factor k cancels the random part on chain 0, which keeps an even height
                    // of 40. On chain 1 each segment draws its own value from 40 to 59.
                    p->speed = static_cast<float>(40 + k * HealRand(20));
                    p->angle = static_cast<float>(e);
                    p->size = 4.6f + 0.2f * kf;
                    fadeStartA = 60;
                    break;
                }
            }
            CParticle::ResetQuad(p->vertices);
            columnParticles.push_back(p);
        }
    }
}

// Works like BuildColumn, but the chains lean outward and both start at random angles. Only styles
// 0, 1, 2 and 5 have a cone; others return before anything is drawn from the random source.
void CHealEffect::BuildCone(int style) {
    if (style != 0 && style != 1 && style != 2 && style != 5) return;
    for (int k = 0; k < 2; ++k) {
        // Degrees above the ground: the second chain lies slightly flatter. Style 2 takes 4 off,
        // giving 46 and 44.
        const int tilt = k == 0 ? 50 : 48;
        const int e = HealRand(360);
        for (int i = 0; i < kSegmentsPerChain; ++i) {
            CParticle* p = HealNewSegment(*this, i, k);
            if (!p) continue;
            p->angle = static_cast<float>(e);
            const float kf = static_cast<float>(k);
            switch (style) {
                case 0: case 1:
                    HealSegmentLook(*p, kHealRingWhite, 140, 210, 140, style == 0 ? 12.0f : 18.0f, 5.0f + 0.2f * kf);
                    p->iParam1 = tilt;
                    fadeStartB = style == 0 ? 60 : 40;
                    break;
                case 2:
                    HealSegmentLook(*p, kHealAlphaDown, 140, 210, 140, 10.0f, 5.3f + 0.1f * kf);
                    p->iParam1 = tilt - 4;
                    fadeStartB = 30;
                    break;
                default:  // 5
                    HealSegmentLook(*p, kHealRingBlue, 100, 100, 255, 18.0f, 5.0f + 0.2f * kf);
                    p->iParam1 = tilt;
                    fadeStartB = 40;
                    break;
            }
            CParticle::ResetQuad(p->vertices);
            coneParticles.push_back(p);
        }
    }
}

// Adds up to four sparkles at random spots in a square reaching 6 units each way from the
// position. The index matters later: StepSpark derives the flash age from it.
void CHealEffect::SpawnSparks(int style) {
    for (int i = 0; i < kSparksPerSpawn; ++i) {
        CParticle* p = NewParticle(position[0], position[1], position[2], kHealRenderFlags);
        if (!p) continue;
        p->effectId = effectId;
        p->index = i;
        p->counter = 0;
        p->state = 1;
        p->SetTexture(kHealSpark);
        p->alpha = 0;
        p->angle = 0.0f;
        p->iParam2 = 0;
        const int r1 = HealRand(13);
        const int r2 = HealRand(13);
        p->offset[0] = static_cast<float>(r2 - 6);
        p->offset[1] = 0.0f;
        p->offset[2] = static_cast<float>(r1 - 6);
        p->SetColor(220, 250, 220);
        CParticle::ResetQuad(p->vertices);
        sparkParticles.push_back(p);
        // The size is drawn before the rise.
        p->size = style == 2 ? 0.4f + 0.1f * static_cast<float>(HealRand(40))
                             : 2.0f + 0.1f * static_cast<float>(HealRand(10));
        // Units climbed per tick: 0.6 to 0.99 for style 1, 0.3 to 0.69 for style 4 and 0.4 to 0.79
        // for the rest.
        const float riseBase = style == 1 ? 0.6f : style == 4 ? 0.3f : 0.4f;
        p->fParam0 = riseBase + 0.01f * static_cast<float>(HealRand(40));
        if (style == 7) p->SetColor(0, 255, 255);
        if (style == 8) p->SetColor(255, 255, 0);
    }
}

// Sets one segment's alpha and its four corners. Segments must arrive in index order, chain after
// chain, because the edge left in prevInner and prevOuter is where the next one begins.
void CHealEffect::StepSegment(CParticle* p, int32_t fadeStart, int32_t wave, float prevInner[3], float prevOuter[3]) {
    // Alpha gains 5 on ages 0 to 15 and then holds at 80, so the cap of 180 is not reached. From
    // fadeStart it loses 2 a tick: a start of 60 brings it to 0 at age 99, a start of 40 at age
    // 79.
    if (fadeStart >= 0 && p->age >= fadeStart)
        p->alpha = std::max(0, p->alpha - 2);
    else if (p->age < 16)
        p->alpha = std::min(180, p->alpha + 5);

    // For segments speed holds the full height, not a velocity. The wave swings the height between
    // half and all of it, so 60 gives 30 to 60 before the growth factor below.
    const float fullHeight = p->speed;
    float h = 0.75f * fullHeight + 0.25f * fullHeight * GetSin(wave);
    // The rim grows from nothing over the first 90 ticks.
    if (p->age <= 90) h *= GetSin(p->age);
    const float rise = h < 0.0f ? 0.0f : h;

    // 360 / 20 is 18 degrees a segment, so index 20 lands a full turn after index 0 and the 21
    // segments close the ring.
    const int32_t a =
        tal::WholeDegrees(static_cast<float>(static_cast<int32_t>(p->iParam2 / 20.0) * p->index) + p->angle);
    const int32_t tilt = p->iParam1;
    const float radius = p->size;
    // At tilt 90 the cosine is 0 and the wall stands straight. At tilt 50 a rise of 10 pushes the
    // rim about 6.4 outward and 7.7 up; up is negative y.
    const float reach = radius + GetCos(tilt) * rise;
    const float inner[3] = {radius * GetCos(a), 0.0f, radius * GetSin(a)};
    const float outer[3] = {reach * GetCos(a), -GetSin(tilt) * rise, reach * GetSin(a)};
    // Each segment continues from the edges of the one stepped before it.
    if (p->index > 0) {
        HealSetCorner(p->vertices[0], prevOuter);
        HealSetCorner(p->vertices[2], prevInner);
    }
    HealSetCorner(p->vertices[1], outer);
    HealSetCorner(p->vertices[3], inner);
    // Stored for segment 0 as well, which is not drawn but gives segment 1 its first edge.
    std::copy_n(inner, 3, prevInner);
    std::copy_n(outer, 3, prevOuter);
}

// Chain 0 ripples by 4 degrees a tick and chain 1 by 3, so their rims drift out of step.
// Neighbouring segments are 34 degrees apart in the wave.
void CHealEffect::StepColumnSegment(CParticle* p) {
    // Ages stay small (the effect lasts 100 ticks); the chain number is 0 or 1.
    const int32_t wave = ((4 - p->counter) * p->age + 34 * p->index) % 360;
    StepSegment(p, fadeStartA, wave, prevInnerA, prevOuterA);
}

// Both chains of a cone share one wave, 2 degrees a tick, half the pace of the first column chain.
void CHealEffect::StepConeSegment(CParticle* p) {
    const int32_t wave = (2 * (p->age + 17 * p->index)) % 360;
    StepSegment(p, fadeStartB, wave, prevInnerB, prevOuterB);
}

void CHealEffect::StepSpark(CParticle* p) {
    // Turns the sparkle back 5 degrees a tick and wraps below zero: 0 becomes 355.
    if (p->iParam2 - 5 < 0)
        p->iParam2 += 355;
    else
        p->iParam2 -= 5;

    int32_t a = p->alpha;
    // With the 3 taken off below, alpha gains 12 a tick on ages 0 to 10 and peaks at 132. It then
    // loses 3 a tick and is gone after 44 more.
    if (p->age <= 10) {
        a += 15;
    } else if (effectId != 312) {
        // Each sparkle flashes for two ticks at its own age.
        const int32_t flashAge = 35 - 7 * p->index;
        p->SetTexture(p->age == flashAge || p->age == flashAge + 1 ? kHealSparkFlash : kHealSpark);
    }
    p->alpha = std::max(0, a - 3);
    p->offset[1] -= p->fParam0;
}

// Builds the quad from the spin, offset and alpha that StepSpark has just set, so it has to run
// after it.
void CHealEffect::ShapeSpark(CParticle* p) {
    // The capped value is written back, so the next step fades from 100 rather than from the
    // brighter peak.
    if (dimSparks_ && p->alpha > kHealDimAlpha) p->alpha = kHealDimAlpha;
    const int32_t spin = p->iParam2;
    float c[4][3];
    for (int j = 0; j < 4; ++j) {
        const int32_t at = ((spin + 90 * j) % 360 + 360) % 360;
        c[j][0] = GetCos(at) * p->size;
        c[j][1] = 0.0f;
        c[j][2] = GetSin(at) * p->size;
    }
    FaceCamera(c);
    // The points in c run around the square, while the quad's corners go in zigzag order. Copying
    // them straight across would cross two edges.
    static constexpr int kHealCornerOf[4] = {3, 0, 2, 1};
    for (int corner = 0; corner < 4; ++corner) {
        const float* from = c[kHealCornerOf[corner]];
        const float at[3] = {p->offset[0] + from[0], p->offset[1] + from[1], p->offset[2] + from[2]};
        HealSetCorner(p->vertices[corner], at);
    }
}

// Tips the vectors about the x axis, then turns them about the y axis; the order matters, as
// swapping the two gives another facing.
void CHealEffect::FaceCamera(float c[4][3]) {
    const CView* view = HealView();
    const int32_t latitude = tal::WholeDegrees(view ? view->latitude : 0.0f);
    const int32_t longitude = tal::WholeDegrees(view ? view->longitude : 0.0f);
    // Adds a quarter turn, since the vectors lie flat: at latitude 0 the pitch is 90 and z becomes
    // height, which stands the square upright. The extra 360 in 450 keeps the usual angles from
    // going negative.
    const int32_t pitch = (450 - latitude) % 360;
    const int32_t turn = 360 - longitude;
    const float cosA = GetCos(pitch), sinA = GetSin(pitch), cosB = GetCos(turn), sinB = GetSin(turn);
    for (int j = 0; j < 4; ++j) {
        const float x = c[j][0], y = c[j][1], z = c[j][2];
        const float y1 = y * cosA + z * sinA;
        const float z1 = z * cosA - y * sinA;
        c[j][0] = x * cosB - z1 * sinB;
        c[j][1] = y1;
        c[j][2] = z1 * cosB + x * sinB;
    }
}

void CHealEffect::Process() {
    SpawnStep();
    // The map is looked up once per tick rather than per sparkle, and not at all while there are
    // none.
    if (!sparkParticles.empty()) {
        tal::WorldHost* host = tal::GetWorldHost();
        dimSparks_ = host && host->GetMapName() == kHealDimMap;
    }
    for (CParticle* p : columnParticles) {
        // Corners are relative to this position, so copying it every tick makes the light follow
        // the effect.
        std::copy_n(position, 3, p->position);
        StepColumnSegment(p);
        p->age += 1;
    }
    for (CParticle* p : coneParticles) {
        std::copy_n(position, 3, p->position);
        StepConeSegment(p);
        p->age += 1;
    }
    for (CParticle* p : sparkParticles) {
        std::copy_n(position, 3, p->position);
        StepSpark(p);
        ShapeSpark(p);
        p->age += 1;
    }
}

void CHealEffect::Render() {
    ParticleDrawParams params;
    params.worldQuad = 0;
    params.vTop = 0.0f;
    params.vBottom = 1.0f;
    params.writeDepth = 1;
    for (const std::vector<CParticle*>* chains : {&columnParticles, &coneParticles}) {
        for (CParticle* p : *chains) {
            // Segment 0 only seeds the edges its neighbour starts from.
            if (p->index <= 0) continue;
            // Each segment shows one 21st of the texture's width: segment 1 covers 0 to 1/21 and
            // segment 20 ends at 20/21.
            params.uLeft = static_cast<float>(p->index - 1) / static_cast<float>(kSegmentsPerChain);
            params.uRight = static_cast<float>(p->index) / static_cast<float>(kSegmentsPerChain);
            p->BuildVerticesFrom(params);
        }
    }
    for (CParticle* p : sparkParticles) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
}

void CHealEffect::ReleaseParticles() {
    for (CParticle* p : columnParticles) FreeParticle(p);
    for (CParticle* p : coneParticles) FreeParticle(p);
    for (CParticle* p : sparkParticles) FreeParticle(p);
    // Clearing drops the freed pointers, so a second call finds nothing to free again.
    columnParticles.clear();
    coneParticles.clear();
    sparkParticles.clear();
}

bool CHealEffect::IsAlive() { return !IsExpired(); }
