/*
 * Builds three effects from particle quads whose corners are computed here: a ring wall, a block
 * of nine towers and a set of bouncing lines. Init releases earlier particles and makes new ones,
 * Process ages them by one and updates heights, brightness and matrices, and Render draws them.
 * The ring fixes its corners once in Init and then only stretches and turns them by matrix, while
 * towers and lines recompute theirs on each Render. In the ring and the towers lastTop and
 * lastBottom hand one quad's edge to the next, so creation order matters. Table lookups take whole
 * degrees, matrices take radians, and up is negative y.
 */
#include "effect/object/kinds/WallEffects.h"

#include <algorithm>
#include <cmath>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/object/kinds/RibbonRingEffects.h"
#include "effect/prim/PrimRandom.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kWallRenderFlags = 5;
constexpr float kWallPi = 3.141592f;

// Gives 0 without a host or a view, so callers then simply apply no turn.
float WallLongitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? view->longitude : 0.0f;
}

void WallSetCorner(TLVertex& v, const float p[3]) {
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
}

void WallFreeAll(std::vector<CParticle*>& list) {
    for (CParticle* p : list) FreeParticle(p);
    list.clear();
}

// The ring wall.
constexpr int32_t kWallRingLifeTime = 350;
// 360 / 20 makes each strip 18 degrees wide. kSegmentCount is two larger because the particles at
// either end are not shaped into strips.
constexpr int kWallRingArcSegments = 20;

// The towers.
constexpr int kWallRectWallsPerTower = 5;
// Also the angle in degrees at which the sine reaches 1, so growth ends at full height without a
// jump.
constexpr int kWallRectGrowTicks = 90;

// The bending lines.
constexpr int32_t kWallLineLifeTime = 200;
constexpr int kWallLineDimAge = 36;
constexpr float kWallLineStep = 28.0f;
constexpr float kWallLineShrink = 0.7f;

}  // namespace

// ---- The ring wall --------------------------------------------------------------

CRingWallEffect::CRingWallEffect() : CEffect(1059) { lifeTime = kWallRingLifeTime; }

// Frees no particles, as the list holds plain pointers; ReleaseParticles gives them back.
CRingWallEffect::~CRingWallEffect() = default;

void CRingWallEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    for (int i = 0; i < kSegmentCount; ++i) {
        CParticle* p = NewParticle(position[0], position[1], position[2], kWallRenderFlags);
        // A missing particle leaves lastTop and lastBottom as they were, so the next quad
        // stretches back to the last edge that was made.
        if (!p) continue;
        p->SetTexture("effect\\ring_blue.tga");
        p->effectId = effectId;
        p->index = i;
        p->counter = 0;
        p->state = 1;
        // Reads index and counter, so both must be set first.
        ShapeSegment(p);
        particles.push_back(p);
    }
}

// With counter 0 the edge stands at radius 2.5 and is 120 tall. Index 5 gives t = 18 * 5 = 90, so
// bottom is (0, 0, 2.5) and top is (0, -120, 2.5); the lean is cos 90 = 0, which keeps the wall
// upright.
void CRingWallEffect::ShapeSegment(CParticle* p) {
    p->alpha = 50;
    p->SetColor(50, 200, 50);
    p->iParam2 = 360;
    p->speed = 120.0f;
    p->iParam1 = 90;
    const int k = p->counter;
    p->angle = static_cast<float>(k * 10);
    p->size = static_cast<float>(k) * 0.5f + 2.5f;
    p->fParam0 = 0.0f;
    p->age = k;

    const int span = static_cast<int>(static_cast<float>(p->iParam2) / static_cast<float>(kWallRingArcSegments));
    // Index 20 wraps from 360 to 0 and so closes the ring on the edge that index 0 laid down.
    const int t = static_cast<int>(static_cast<float>(span * p->index) + p->angle) % 360;
    const float bottom[3] = {p->size * GetCos(t), 0.0f, p->size * GetSin(t)};
    const float lean = p->speed * GetCos(p->iParam1);
    const float top[3] = {lean * GetCos(t) + bottom[0], -p->speed * GetSin(p->iParam1), lean * GetSin(t) + bottom[2]};
    // The first and last particles keep their unit quad.
    if (p->index >= 1 && p->index <= kWallRingArcSegments) {
        WallSetCorner(p->vertices[1], top);
        WallSetCorner(p->vertices[3], bottom);
        WallSetCorner(p->vertices[0], lastTop);
        WallSetCorner(p->vertices[2], lastBottom);
    }
    // Stored only after the quad has taken the previous edge; storing earlier would collapse each
    // strip to zero width.
    std::copy_n(bottom, 3, lastBottom);
    std::copy_n(top, 3, lastTop);
}

// The wall turns one degree per tick. Its height value h stays at 1 before age 20, then follows a
// sine that peaks at 120 at age 110, and after age 140 follows the shrinking speed.
void CRingWallEffect::Process() {
    for (CParticle* p : particles) {
        std::copy_n(position, 3, p->position);
        const int yaw = static_cast<int>(p->angle - static_cast<float>(p->age));
        float h = 1.0f;
        if (p->age >= 20 && p->age <= 140) {
            h = std::max(0.0f, GetSin(p->age - 20) * p->speed);
        } else if (p->age > 140) {
            // Loses 0.5 plus one percent per tick: 120 becomes 118.3, and 0 is reached after
            // roughly 122 ticks, well inside the lifetime of 350.
            p->speed = std::max(0.0f, p->speed - 0.5f - p->speed * 0.01f);
            h = p->speed;
        }
        p->fParam0 = h;
        p->localMatrix.MakeYRotation(static_cast<float>(yaw) / 180.0f * kWallPi);
        // Scales the 120-tall quad in y only, so the radius stays put. At h = 120 the factor is
        // 1.32 and the wall stands 158.4 high.
        p->localMatrix.AppendScale(1.0f, h / 100.0f * 1.1f, 1.0f);
        p->age += 1;
    }
}

void CRingWallEffect::Render() {
    // Segment i shows the i-th strip of the picture.
    for (CParticle* p : particles) tal::DrawRibbonSlice(*p, p->index, static_cast<float>(tal::kRibbonSegments));
}

void CRingWallEffect::ReleaseParticles() { WallFreeAll(particles); }

bool CRingWallEffect::IsAlive() { return !IsExpired(); }

void CRingWallEffect::LaunchSound() {
    // The song's cue belongs to another effect id; the ring itself is silent.
    if (effectId == 715) AddSoundCue(0, "effect\\wm_frigg_song.wav", 0, 0.0f);
}

// ---- The towers -----------------------------------------------------------------

CRectUpEffect::CRectUpEffect() : CEffect(1088) {}

CRectUpEffect::~CRectUpEffect() = default;

void CRectUpEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    if (effectId != 1088) return;
    fadeStartFrame = 1880;
    for (int dz = -5; dz <= 5; dz += 5) {
        for (int dx = -5; dx <= 5; dx += 5) {
            // Five corners at 45, 135, 225, 315 and again 45 degrees close a square with four
            // drawn sides. At size 3.5 a side is about 4.95 long, just under the tower spacing of
            // 5.
            for (int k = 0; k < kWallRectWallsPerTower; ++k) {
                CParticle* p = NewParticle(position[0], position[1], position[2], kWallRenderFlags);
                if (!p) continue;
                p->offset[0] = static_cast<float>(dx);
                p->offset[1] = 0.0f;
                p->offset[2] = static_cast<float>(dz);
                p->effectId = effectId;
                p->index = k;
                p->counter = 0;
                p->state = 1;
                // A random phase per corner makes the edges of a tower rise and fall
                // independently.
                p->iParam2 = tal::PrimRand() % 360;
                p->angle = static_cast<float>(45 + 90 * k);
                p->fParam0 = 0.0f;
                p->speed = 16.0f;
                p->alpha = 120;
                p->size = 3.5f;
                p->iParam0 = 100 + tal::PrimRand() % 50;
                p->iParam1 = 0;
                InitParticle(p);
                CParticle::ResetQuad(p->vertices);
                particles.push_back(p);
            }
        }
    }
}

void CRectUpEffect::InitParticle(CParticle* p) {
    if (effectId == 1088) p->SetTexture("effect\\ring_yellow.tga");
}

void CRectUpEffect::UpdateParticle(CParticle* p) {
    if (effectId != 1088) return;
    p->iParam1 = (p->iParam1 + 1) % 360;
    // The base of 100 to 149 plus a swing of 100 either way keeps blue within 0 to 249, so no
    // clamp is needed.
    p->SetColor(255, 255, static_cast<int16_t>(GetSin(p->iParam1) * 100.0f + static_cast<float>(p->iParam0)));
}

void CRectUpEffect::Process() {
    const float unturn = -WallLongitude() / 180.0f * kWallPi;
    for (CParticle* p : particles) {
        for (int i = 0; i < 3; ++i) p->position[i] = position[i] + p->offset[i];
        p->iParam2 = (p->iParam2 + 1) % 360;
        // From 120, alpha reaches 0 after 60 ticks, at age 1940.
        if (p->age > fadeStartFrame) p->alpha = std::max(0, p->alpha - 2);
        // With speed 16 this is 10.4 plus or minus 5.6, so a grown wall pulses between 4.8 and 16
        // and never sinks to the ground.
        float height = GetSin(p->iParam2) * p->speed * 0.35f + p->speed * 0.65f;
        if (p->age < kWallRectGrowTicks) height *= GetSin(p->age);
        p->fParam0 = height;
        UpdateParticle(p);
        // Reset each tick, because the turn is appended and would otherwise add up.
        p->localMatrix = kIdentityMatrix;
        p->localMatrix.AppendYRotation(unturn);
        p->age += 1;
    }
}

void CRectUpEffect::Render() {
    for (CParticle* p : particles) {
        const int t = static_cast<int>(p->angle) % 360;
        const float c = GetCos(t) * p->size;
        const float s = GetSin(t) * p->size;
        const float top[3] = {c, -p->fParam0, s};
        const float bottom[3] = {c, 0.0f, s};
        WallSetCorner(p->vertices[1], top);
        WallSetCorner(p->vertices[3], bottom);
        // Taking the stored edge for wall 0 would tie this tower to the one drawn before it.
        if (p->index != 0) {
            WallSetCorner(p->vertices[0], lastTop);
            WallSetCorner(p->vertices[2], lastBottom);
        }
        std::copy_n(bottom, 3, lastBottom);
        std::copy_n(top, 3, lastTop);
        // Wall 0 of a tower only starts its first edge.
        if (p->index != 0) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
    }
}

void CRectUpEffect::ReleaseParticles() { WallFreeAll(particles); }

// Lifetime plays no part: faded towers keep their particles until the owner is gone.
bool CRectUpEffect::IsAlive() { return IsOwnerPresent(); }

void CRectUpEffect::LaunchSound() {
    if (effectId == 1088) AddSoundCue(0, "effect\\EF_FireWall.wav", 0, 0.0f);
}

// ---- The bending lines ----------------------------------------------------------

CBendingLineEffect::CBendingLineEffect() : CEffect(330) { lifeTime = kWallLineLifeTime; }

CBendingLineEffect::~CBendingLineEffect() = default;

void CBendingLineEffect::Init() {
    if (!particles.empty()) ReleaseParticles();
    for (int set = 0; set < kSets; ++set) {
        for (int line = 0; line < kLinesPerSet; ++line) {
            // Delay, brightness and heading are drawn once per line, so its 20 segments run
            // identical histories and differ only in which entry they show.
            const int delay = tal::PrimRand() % 26;
            const int brightness = 125 + tal::PrimRand() % 51;
            const int heading = tal::PrimRand() % 360;
            for (int i = 0; i < kSegments; ++i) {
                CParticle* p = NewParticle(position[0], position[1], position[2], kWallRenderFlags);
                if (!p) continue;
                std::array<CParticle*, kTubeSides - 1> sides{};
                bool complete = true;
                for (CParticle*& side : sides) {
                    side = NewParticle(position[0], position[1], position[2], kWallRenderFlags);
                    complete = complete && side;
                }
                if (!complete) {
                    // A tube short of a side is left out whole.
                    FreeParticle(p);
                    for (CParticle* side : sides) FreeParticle(side);
                    continue;
                }
                for (CParticle* q : {p, sides[0], sides[1]}) {
                    q->SetTexture("effect\\white02.bmp");
                    q->effectId = effectId;
                    q->state = 4;
                    q->counter = line;
                    q->index = i;
                    q->size = 0.1f;
                    CParticle::ResetQuad(q->vertices);
                }
                // A negative age holds the line still: Process moves it only once age is above 0.
                p->age = -delay;
                p->iParam0 = brightness;
                p->iParam1 = heading;
                p->speed = 14.0f;
                // The three lists grow together, since Process and Render pair them by position.
                particles.push_back(p);
                histories.emplace_back();
                tubeSides.push_back(sides);
            }
        }
    }
}

void CBendingLineEffect::Process() {
    for (size_t n = 0; n < particles.size(); ++n) {
        CParticle* p = particles[n];
        LineHistory& history = histories[n];
        if (p->age > 0) {
            if (p->age >= kWallLineDimAge) p->iParam0 = std::max(0, p->iParam0 - 5);
            history.angles[0] += 8.0f;
            // Steps of 8 go 176, 184, which becomes 4 with one more half-turn counted; exactly 180
            // is kept until the next step.
            if (history.angles[0] > 180.0f) {
                history.angles[0] -= 180.0f;
                // Stops at the top of uint8_t; wrapping to 0 would throw the line back to its
                // start.
                if (history.halfTurns[0] < 255) history.halfTurns[0] += 1;
            }
            // Runs from the oldest entry down, so each value is copied before it is overwritten.
            for (int k = kHistory - 1; k > 0; --k) {
                history.angles[k] = history.angles[k - 1];
                history.halfTurns[k] = history.halfTurns[k - 1];
            }
        }
        p->age += 1;
    }
}

// Two finished half-turns give a reach of 28 + 19.6 = 47.6. Height follows the sine of the angle,
// with each arc 0.7 as high as the one before, starting from 21.
void CBendingLineEffect::HistoryPoint(const CParticle* segment, const LineHistory& history, int k, float out[3]) {
    const int n = history.halfTurns[static_cast<size_t>(k)];
    const float angle = history.angles[static_cast<size_t>(k)];
    const float shrink = std::pow(kWallLineShrink, static_cast<float>(n));
    // 28 for each finished half-turn, each 0.7 of the one before.
    float reach = kWallLineStep * (1.0f - shrink) / (1.0f - kWallLineShrink);
    // At 180 degrees this adds a whole step, the same reach as angle 0 of the next half-turn, so
    // the path has no break.
    if (angle > 0.0f) reach += kWallLineStep * 0.5f * shrink * (angle / 90.0f);
    const int heading = segment->iParam1;
    out[0] = reach * GetCos(heading);
    out[1] = -21.0f * shrink * GetSin(static_cast<int>(angle));
    out[2] = reach * GetSin(heading);
}

void CBendingLineEffect::Render() {
    for (size_t n = 0; n < particles.size(); ++n) {
        CParticle* p = particles[n];
        const int i = p->index;
        // Each segment is 5 dimmer than the one nearer the head, so the tail vanishes first.
        const int alpha = p->iParam0 - i * 5;
        // Entry i + 1 is read below, so i may be at most kSegments - 1, which reaches the last of
        // the 21 entries.
        if (alpha <= 0 || i < 0 || i >= kSegments) continue;
        float from[3], to[3];
        HistoryPoint(p, histories[n], i, from);
        HistoryPoint(p, histories[n], i + 1, to);
        // Around the segment: the horizontal across the heading and the vertical.
        const float across[3] = {-GetSin(p->iParam1), 0.0f, GetCos(p->iParam1)};
        CParticle* faces[kTubeSides] = {p, tubeSides[n][0], tubeSides[n][1]};
        for (int side = 0; side < kTubeSides; ++side) {
            CParticle* face = faces[side];
            std::copy_n(position, 3, face->position);
            face->localMatrix = kIdentityMatrix;
            face->SetColor(255, 200, static_cast<int16_t>(i * 7 + 10));
            face->alpha = alpha;
            const int a0 = side * 120, a1 = a0 + 120;
            // This side runs between the tube's edges at a0 and a1 around the axis.
            float startTop[3], startBottom[3], endTop[3], endBottom[3];
            for (int c = 0; c < 3; ++c) {
                const float up = c == 1 ? 1.0f : 0.0f;
                // Both ends use the same offsets, so a segment's end corners coincide with the
                // start corners of the next one and the tube shows no gaps.
                const float r0 = (GetCos(a0) * across[c] + GetSin(a0) * up) * p->size;
                const float r1 = (GetCos(a1) * across[c] + GetSin(a1) * up) * p->size;
                startTop[c] = from[c] + r0;
                startBottom[c] = from[c] + r1;
                endTop[c] = to[c] + r0;
                endBottom[c] = to[c] + r1;
            }
            std::copy_n(startTop, 3, lastTop);
            std::copy_n(startBottom, 3, lastBottom);
            WallSetCorner(face->vertices[0], lastTop);
            WallSetCorner(face->vertices[2], lastBottom);
            WallSetCorner(face->vertices[1], endTop);
            WallSetCorner(face->vertices[3], endBottom);
            face->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
        }
    }
}

// The extra sides are held only in tubeSides and need their own loop. All three lists are emptied
// together to stay paired.
void CBendingLineEffect::ReleaseParticles() {
    WallFreeAll(particles);
    for (auto& sides : tubeSides)
        for (CParticle* side : sides) FreeParticle(side);
    tubeSides.clear();
    histories.clear();
}

// Even the latest and brightest line (delay 25, brightness 175) is dark after about 96 ticks, well
// before the lifetime of 200.
bool CBendingLineEffect::IsAlive() { return !IsExpired(); }
