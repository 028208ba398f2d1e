// Shapes held in world orientation rather than turned to the camera: a
// standing diamond, a shell and two shock rings in front of the caster, a
// turning decal on the ground cells, a ring of rising sparks, a ring wall, a
// turning open box and upright pulsing squares.
#include "3dlib/CTexMgr.h"
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "resource/C3dAttr.h"
#include "world/C3dGround.h"
#include "world/CWorld.h"
#include "world/CellGeometry.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Steps and draws nine kinds of effect shape that keep a world orientation. Each kind is a pair of
// functions entered in the kind table: the process function advances the tick counts, alphas,
// angles and sizes in the effect's bands, and the render function turns those bands into quads, or
// for the decal into textured ground cells. The bands are the only link within a pair, and their
// fields change meaning from kind to kind, so a field such as heights[1] has to be read in both
// halves of its pair. Angles are whole degrees and up is negative y. Every process function
// returns true, whatever the state of its bands.
constexpr int kGroundShapeWallPoints = 21;

// The top also pulls down an alpha that is already above it: 100 with a top of 60 becomes 60.
void GroundShapeAlphaUp(RingBand& band, int by, int top) {
    band.alpha = static_cast<int16_t>(std::min(band.alpha + by, top));
}

void GroundShapeAlphaDown(RingBand& band, int by) { band.alpha = static_cast<int16_t>(std::max(band.alpha - by, 0)); }

void GroundShapeTurn(int16_t& angle, int by) { angle = static_cast<int16_t>(tal::WrapDegrees(angle + by)); }

// An angular step of a sweep: a launcher's arc too small for a whole degree
// per step still moves, so that the sweep ends.
int GroundShapeSweepStep(int arc, int steps) { return std::max(arc / steps, 1); }

// The angle of point k of a sweep of n steps; a full circle closes exactly.
int GroundShapeSweepAngle(int start, int arc, int step, int k, int n) {
    // The step is a whole number, so an arc that does not divide evenly ends off its mark: 90
    // degrees in 20 steps gives a step of 4 and ends at 80, while 5 degrees gives the minimum step
    // of 1 and ends at 20.
    return k == n && arc == 360 ? start : start + k * step;
}

// A quad of these shapes: texture 0, the whole texture, plain depth unless given.
void GroundShapeQuad(CEffectPrim& prim, int& faceCounter, int alpha, const Vector3& a, const Vector3& b, const Vector3& c,
                const Vector3& d, const Matrix& view, int16_t blendMode, bool absolute, uint8_t red, uint8_t green,
                uint8_t blue, uint8_t depthMode = 0) {
    prim.AddQuad(faceCounter, static_cast<int16_t>(alpha), a, b, c, d, view, blendMode, 0, absolute, red, green, blue,
                 0.0f, 1.0f, 0.0f, 1.0f, depthMode);
}

// The facing of the actor the owning effect belongs to; the effect's own
// facing when it belongs to none.
float GroundShapeOwnerFacing(const CEffectPrim& prim) {
    if (!prim.owner) return prim.angle;
    // A master is looked up by id on each call, so the shape follows it as it turns. With no
    // world, or no actor under that id, the owning effect's own angle is used instead.
    if (prim.owner->masterGid != 0) {
        CWorld* world = tal::CurrentWorld();
        if (CGameActor* actor = world ? world->GetGameActorByAID(prim.owner->masterGid) : nullptr) return actor->angle;
    }
    return prim.owner->angle;
}

// The heading of the shapes in front of the caster: its back.
int GroundShapeBackOfCaster(const CEffectPrim& prim) {
    // Callers add 90 to this heading to get the direction in which they place the shape: a facing
    // of 30 gives 210 here and an offset along 300.
    return tal::WrapDegrees(PrimDegrees(GroundShapeOwnerFacing(prim)) + 180);
}

// ---- Kind 98: standing diamond ---------------------------------------------------

bool ProcessStandingDiamond(CEffectPrim& prim) {
    // Only the first band is stepped, though the render function draws whichever bands are enabled
    // and visible.
    RingBand& band = prim.bands[0];
    tal::BandTick(band.ticks);
    if (band.ticks < 50) band.size += 0.1f;
    // Starting from alpha 0 at tick 0, five ticks bring it to 250, and the loss of 3 a tick then
    // takes 84 ticks to reach 0. Growth stops at tick 50, so the diamond fades on at a fixed size.
    if (band.ticks <= 5)
        GroundShapeAlphaUp(band, 50, 255);
    else
        GroundShapeAlphaDown(band, 3);
    return true;
}

void RenderStandingDiamond(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        // The tilt serves as a heading here: it turns the upright plane of the diamond about the
        // vertical axis.
        const float ct = GetCos(band.tilt), st = GetSin(band.tilt);
        Vector3 corner[4];
        // The corners are taken in order round the outline, so the quad does not cross itself.
        // With size 10 they lie at y 10, side -10, y -10 and side 10.
        constexpr int kAngles[4] = {90, 180, 270, 0};
        for (int k = 0; k < 4; ++k) {
            const float c = GetCos(kAngles[k]) * band.size;
            corner[k] = band.points[0] + Vector3{ct * c, GetSin(kAngles[k]) * band.size, st * c};
        }
        GroundShapeQuad(prim, faceCounter, band.alpha, corner[0], corner[1], corner[2], corner[3], view, 0, true, 60, 60,
                   255);
    }
}

// ---- Kind 104: shell in front of the caster ---------------------------------------

bool ProcessFrontShell(CEffectPrim& prim) {
    // Read again each tick, so the shell swings round when the caster turns.
    const int back = GroundShapeBackOfCaster(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        band.startAngle = static_cast<int16_t>(back);
        band.points[1].x = 5.0f * GetCos(back + 90);
        band.points[1].z = 5.0f * GetSin(back + 90);
        // Alpha climbs in fives to 120 within the first 50 ticks and is not lowered again here.
        if (band.ticks <= 50 && band.alpha < 120) band.alpha += 5;
    }
    return true;
}

void RenderFrontShell(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        // The amplitude is the height of the centre above the effect's origin, hence the minus
        // sign.
        const Vector3 centre{band.points[1].x, -band.amplitude, band.points[1].z};
        const int step = GroundShapeSweepStep(band.arc, 10);
        const float r = band.size;
        // A point on the sphere: theta is measured from the vertical axis and phi runs round it.
        auto at = [&](int theta, int phi) {
            const float s = GetSin(theta) * r;
            return centre + Vector3{s * GetCos(phi), GetCos(theta) * r, s * GetSin(phi)};
        };
        // Ten rows of 18 degrees run from pole to pole, while the columns cover only the band's
        // arc. At the two poles the sine is 0, so the first and last rows shrink to triangles.
        for (int row = 0; row < 10; ++row) {
            const int t0 = 18 * row, t1 = t0 + 18;
            for (int k = 1; k <= 10; ++k) {
                const int p0 = GroundShapeSweepAngle(band.startAngle, band.arc, step, k - 1, 10);
                const int p1 = GroundShapeSweepAngle(band.startAngle, band.arc, step, k, 10);
                GroundShapeQuad(prim, faceCounter, band.alpha, at(t0, p0), at(t0, p1), at(t1, p1), at(t1, p0), view, 1,
                           false, 250, 250, 255);
            }
        }
    }
}

// ---- Kinds 105 and 106: shock ring and shock cone ---------------------------------

bool ProcessShockRing(CEffectPrim& prim) {
    const int back = GroundShapeBackOfCaster(prim);
    for (int b = 0; b < 4; ++b) {
        RingBand& band = prim.bands[b];
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        // The tilt is where the sweep starts, so the first two bands spin within their plane while
        // the other two stay still.
        if (b < 2) GroundShapeTurn(band.tilt, 1);
        band.startAngle = static_cast<int16_t>(back);
        band.points[1].x = 5.0f * GetCos(back + 90);
        band.points[1].z = 5.0f * GetSin(back + 90);
        if (band.alpha < 40) band.alpha += 5;
    }
    return true;
}

// A point of a ring in the upright plane along the heading, i degrees from the vertical.
Vector3 GroundShapeUprightRing(float radius, int i, float cosHeading, float sinHeading) {
    const float s = GetSin(i) * radius;
    return {s * cosHeading, GetCos(i) * radius, s * sinHeading};
}

void RenderShockRing(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const float ch = GetCos(band.startAngle), sh = GetSin(band.startAngle);
        const float h = band.heights[0];
        // heights[0] sets the flare of the ring. With a flare of 1 and size 10 the outer rim has
        // radius 11, and its centre sits as far behind the origin as the inner one sits ahead;
        // with 0 both rims have radius 10 and the outer one is centred on the origin.
        const float outerRadius = band.size + h * band.size * 0.1f;
        const Vector3 lift{0.0f, -band.amplitude, 0.0f};
        const Vector3 pull{band.points[1].x * h, 0.0f, band.points[1].z * h};
        const int step = GroundShapeSweepStep(band.arc, 20);
        // 21 points bound 20 segments, so the array size, the sweep count and both loop limits
        // must change together.
        Vector3 inner[21], outer[21];
        for (int k = 0; k <= 20; ++k) {
            const int i = GroundShapeSweepAngle(band.tilt, band.arc, step, k, 20);
            inner[k] = band.points[1] + GroundShapeUprightRing(band.size, i, ch, sh) + lift;
            outer[k] = GroundShapeUprightRing(outerRadius, i, ch, sh) + lift - pull;
        }
        for (int k = 1; k <= 20; ++k)
            prim.AddStripQuad(faceCounter, k - 1, band.alpha, band.alpha, inner[k - 1], inner[k], outer[k],
                              outer[k - 1], view, 0);
    }
}

bool ProcessShockCone(CEffectPrim& prim) {
    const int back = GroundShapeBackOfCaster(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        // The opening angle grows one degree a tick from 0 to 90, then starts again at 0 with a
        // faint alpha of 10, so the jump back is hardly seen.
        float& opening = band.heights[1];
        if (opening < 90.0f) {
            opening += 1.0f;
            GroundShapeAlphaUp(band, 10, 60);
        } else {
            opening = 0.0f;
            band.alpha = 10;
        }
        // After tick 30 a falling cap overrides the rise above: 56 at tick 31, 4 at tick 44 and 0
        // from tick 45 on. The sum is done in 64 bits so that a very large tick count cannot
        // overflow before the clamp.
        if (band.ticks > 30) {
            const int64_t cap = (45 - int64_t{band.ticks}) * 4;
            band.alpha = static_cast<int16_t>(std::clamp<int64_t>(std::min<int64_t>(band.alpha, cap), 0, 255));
        }
        GroundShapeTurn(band.tilt, 1);
        band.startAngle = static_cast<int16_t>(back);
        // A unit vector here, unlike the five-unit offset of the shock ring, because the render
        // function scales it itself.
        band.points[1] = {GetCos(back + 90), 0.0f, GetSin(back + 90)};
    }
    return true;
}

void RenderShockCone(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const float ch = GetCos(band.startAngle), sh = GetSin(band.startAngle);
        const int opening = PrimDegrees(band.heights[1]);
        // The strip is ten degrees wide until the opening passes 80, then narrows to nothing at
        // 90, where both edges coincide.
        const int outerOpening = std::min(opening + 10, 90);
        const Vector3 ahead = band.points[1];
        // As the opening o grows, the edge widens and draws back toward the caster. With amplitude
        // 10 and size 8 it is a point 13 units ahead at 0 degrees and a circle of radius 8, 3
        // units ahead, at 90.
        auto edge = [&](int o, int i) {
            const Vector3 push = ahead * 3.0f + ahead * (GetCos(o) * band.amplitude);
            return push + GroundShapeUprightRing(GetSin(o) * band.size, i, ch, sh);
        };
        const int step = GroundShapeSweepStep(band.arc, 20);
        Vector3 inner[21], outer[21];
        for (int k = 0; k <= 20; ++k) {
            const int i = GroundShapeSweepAngle(band.tilt, band.arc, step, k, 20);
            inner[k] = edge(opening, i);
            outer[k] = edge(outerOpening, i);
        }
        // Each segment is added twice with the same corners and alpha, which makes the see-through
        // strip show more strongly.
        for (int k = 1; k <= 20; ++k)
            for (int pass = 0; pass < 2; ++pass)
                prim.AddStripQuad(faceCounter, k - 1, band.alpha, band.alpha, inner[k - 1], inner[k], outer[k],
                                  outer[k - 1], view, 0);
    }
}

// ---- Kind 112: target decal on the ground ------------------------------------------

bool ProcessTargetDecal(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        GroundShapeTurn(band.startAngle, 1);
        // The size pulse hangs on the turning angle, so one full turn is also one full pulse
        // between 1.0 and 2.0. The value scales texture coordinates, so a larger one makes the
        // picture smaller.
        band.amplitude = 1.5f + 0.5f * GetSin(band.startAngle);
    }
    return true;
}

// An odd count keeps one cell in the middle. The offset of 3 in the render function is half of
// this rounded down and must change with it.
constexpr int kGroundShapeDecalSide = 7;

// The decal coordinates of the cell whose corner (i, j) is the first, the
// block's picture turned by the angle and scaled about its centre.
DecalUV GroundShapeDecalCell(int i, int j, float cosA, float sinA, float scale) {
    // Unturned at scale 1, the block's edges at -3.5 and 3.5 map to 0 and 1, so the picture fills
    // all seven cells. At scale 2 they map to -0.5 and 1.5, and the picture proper covers only the
    // middle half. The corners go row by row, not round the cell.
    DecalUV uv;
    constexpr int kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    constexpr float kHalf = kGroundShapeDecalSide / 2.0f;
    for (int k = 0; k < 4; ++k) {
        const float x = static_cast<float>(i + kCorners[k][0]) - kHalf;
        const float y = static_cast<float>(j + kCorners[k][1]) - kHalf;
        uv.uv[k][0] = ((x * cosA - y * sinA) * scale + kHalf) / kGroundShapeDecalSide;
        uv.uv[k][1] = ((x * sinA + y * cosA) * scale + kHalf) / kGroundShapeDecalSide;
    }
    return uv;
}

void RenderTargetDecal(CEffectPrim& prim, const Matrix& view) {
    CWorld* world = tal::CurrentWorld();
    C3dGround15* ground = world ? world->ground.get() : nullptr;
    const C3dAttr* grid = ground ? ground->attr : nullptr;
    // The position must be finite before it is turned into whole cell numbers. Without a world,
    // ground or grid nothing is drawn.
    if (!grid || !std::isfinite(prim.pos[0]) || !std::isfinite(prim.pos[2])) return;
    int cellX = 0, cellY = 0;
    if (!tal::WorldToCell(prim.pos[0], prim.pos[2], cellX, cellY)) return;
    // One lookup a frame serves every cell and pass.
    CTexture* texture = nullptr;
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        if (!texture) texture = CTexMgr::GetInstance().GetTexture("effect\\magic_target.tga", 0, 0);
        const float cosA = GetCos(band.startAngle), sinA = GetSin(band.startAngle);
        for (int j = 0; j < kGroundShapeDecalSide; ++j)
            for (int i = 0; i < kGroundShapeDecalSide; ++i) {
                // Worked out in 64 bits so that a cell number near the integer limits cannot
                // overflow; it is narrowed only after the bounds test.
                const int64_t x = int64_t{cellX} - 3 + i, y = int64_t{cellY} - 3 + j;
                // Near the map's edge only the cells of the grid are drawn.
                if (x < 0 || y < 0 || x >= grid->width || y >= grid->height) continue;
                const int cx = static_cast<int>(x), cy = static_cast<int>(y);
                ground->DrawCellTexture(view, cx, cy, 0xAA9999FFu, texture,
                                        GroundShapeDecalCell(i, j, cosA, sinA, band.amplitude));
                // The second pass has a top colour byte of 0x55 in place of 0xAA and a scale 0.1
                // larger, so its picture is slightly smaller: at 1.1 it spans about 6.4 cells
                // rather than 7.
                ground->DrawCellTexture(view, cx, cy, 0x559999FFu, texture,
                                        GroundShapeDecalCell(i, j, cosA, sinA, band.amplitude + 0.1f));
            }
    }
}

// ---- Kind 129: ring of rising sparks -------------------------------------------------

bool ProcessSparkRing(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        // Only a positive mark steps the band; one of 128 or more is read as negative.
        if (static_cast<int8_t>(band.enabled) <= 0) continue;
        // The count before the step decides the fade-in, so a band that starts at tick 0 gets
        // exactly 40 steps up.
        const int before = band.ticks;
        tal::BandTick(band.ticks);
        if (band.startAngle >= 360) band.startAngle -= 360;
        // Only bands with this mark fade by themselves: from alpha 0 they reach 40, hold it, and
        // lose 1 a tick after tick 140, so they are gone at tick 180. Other bands keep their
        // alpha.
        if (band.reached[0] == 11) {
            if (before < 40) GroundShapeAlphaUp(band, 1, 255);
            if (band.ticks > 140) GroundShapeAlphaDown(band, 1);
        }
        // The radius wavers by 0.1 round its base value, once every 360 ticks.
        band.amplitude = band.heights[0] + 0.1f * GetSin(band.ticks % 360);
    }
    return true;
}

void RenderSparkRing(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        // Any nonzero mark is drawn, including those of 128 or more that the process function
        // leaves unstepped.
        if (!band.enabled || band.alpha <= 0) continue;
        // The two rims have separate centres, points[1] for the wide one and points[3] for the
        // narrow one, so a height difference between them makes the ring slope.
        const float outerRadius = 4.0f * band.amplitude, innerRadius = band.amplitude;
        Vector3 outer[11], inner[11];
        for (int k = 0; k <= 10; ++k) {
            // Wrapping makes the last point equal the first, so the ring closes without a seam:
            // from 350, ten steps give 710, which is 350 again.
            const int a = tal::WrapDegrees(band.startAngle + 36 * k);
            const float c = GetCos(a), s = GetSin(a);
            outer[k] = band.points[1] + Vector3{c * outerRadius, 0.0f, s * outerRadius};
            inner[k] = band.points[3] + Vector3{c * innerRadius, 0.0f, s * innerRadius};
        }
        for (int k = 1; k <= 10; ++k)
            GroundShapeQuad(prim, faceCounter, band.alpha, outer[k - 1], outer[k], inner[k], inner[k - 1], view, 0, true,
                       230, 255, 230);
    }
}

// ---- Kind 114: turning open box -------------------------------------------------------

bool ProcessPulseCube(CEffectPrim& prim) {
    // The box takes its owner's position anew each tick and so moves along with it.
    prim.SetPos(prim.OwnerPos());
    RingBand& band = prim.bands[0];
    if (band.alpha < 140) band.alpha += 2;
    GroundShapeTurn(band.tilt, 1);
    GroundShapeTurn(band.startAngle, 1);
    return true;
}

void RenderPulseCube(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        // The half diagonal swings between 0.8 and 1.0 of the size: 8 to 10 for a size of 10. The
        // height of the walls does not pulse.
        const float e = (GetSin(band.tilt) + 1.0f) * band.size * 0.1f + band.size * 0.8f;
        const float y = band.heights[0] + 2.0f * GetSin(band.startAngle);
        // The square's corners at the heading and a quarter, a half and three quarters on.
        constexpr int kSlots[4] = {2, 0, 1, 3};
        for (int k = 0; k < 4; ++k) {
            const int a = band.startAngle + 90 * k;
            // The render function writes the corners into the band itself, so whatever these four
            // points held before is lost on each draw.
            band.points[kSlots[k]] = {e * GetCos(a), y, e * GetSin(a)};
        }
        const Vector3 up{0.0f, -band.size, 0.0f};
        const Vector3* q = band.points;
        constexpr int kEdges[4][2] = {{2, 0}, {0, 1}, {1, 3}, {3, 2}};
        // One blue level for each of the four walls and a fifth for the lid, so that the faces can
        // be told apart. The base gets no face.
        constexpr uint8_t kBlues[5] = {220, 190, 130, 160, 250};
        const uint8_t rg = band.reached[0];
        for (int k = 0; k < 4; ++k) {
            const Vector3& from = q[kEdges[k][0]];
            const Vector3& to = q[kEdges[k][1]];
            GroundShapeQuad(prim, faceCounter, band.alpha, from, to, to + up, from + up, view, 0, false, rg, rg, kBlues[k]);
        }
        GroundShapeQuad(prim, faceCounter, band.alpha, q[2] + up, q[0] + up, q[1] + up, q[3] + up, view, 0, false, rg, rg,
                   kBlues[4]);
    }
}

// ---- Kind 121: ring wall ------------------------------------------------------------------

bool ProcessFadingWall(CEffectPrim& prim) {
    for (int k = 0; k < 4; ++k) {
        RingBand& band = prim.bands[k];
        const int before = band.ticks;
        tal::BandTick(band.ticks);
        // The bands turn by 3, 4, 5 and 6 degrees a tick, so they keep sliding past one another.
        GroundShapeTurn(band.startAngle, k + 3);
        // The fade-out is tested first, so it wins over the fade-in when the lifetime is short.
        // From 180 it needs 36 ticks, which fits in the last 40. Widening to 64 bits keeps the
        // subtraction from overflowing.
        if (int64_t{band.ticks} >= int64_t{prim.lifeTime} - 40)
            GroundShapeAlphaDown(band, 5);
        else if (before < 39)
            GroundShapeAlphaUp(band, 5, 180);
        // Beyond 50 this value caps the alpha as well: at 60 the cap is 150, and from 90 on the
        // wall is invisible.
        if (prim.base.x > 50.0f) {
            const float cap = 200.0f - (prim.base.x - 50.0f) * 5.0f;
            band.alpha = static_cast<int16_t>(cap > 0.0f ? std::min<float>(band.alpha, cap) : 0.0f);
        }
        // The wall rises in a half sine along its length and then holds.
        tal::RiseBandProfile(band);
    }
    return true;
}

void RenderFadingWall(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        const float ct = GetCos(band.tilt), st = GetSin(band.tilt);
        const int step = GroundShapeSweepStep(band.arc, 20);
        Vector3 foot[kGroundShapeWallPoints], top[kGroundShapeWallPoints];
        for (int j = 0; j < kGroundShapeWallPoints; ++j) {
            const int phi = GroundShapeSweepAngle(band.startAngle, band.arc, step, j, 20);
            const float c = GetCos(phi), s = GetSin(phi);
            foot[j] = prim.offset + Vector3{band.size * c, 0.0f, band.size * s};
            // The tilt leans the wall: at 90 degrees it stands straight up, at 0 it lies flat and
            // points outward. The band's height at each point sets how far the top lies from the
            // foot.
            top[j] = foot[j] + Vector3{ct * c, -st, ct * s} * band.heights[j];
        }
        // A tag of 99 selects a grey wall and passes blend mode 99; other bands are blue with mode
        // 0.
        const bool dark = band.tag == 99;
        const uint8_t red = dark ? 70 : 90, blue = dark ? 70 : 255;
        for (int j = 1; j < kGroundShapeWallPoints; ++j)
            prim.AddQuad(faceCounter, band.alpha, foot[j - 1], foot[j], top[j], top[j - 1], view, dark ? 99 : 0, 0,
                         true, red, red, blue, 0.0f, 1.0f, static_cast<float>(j - 1) / 21.0f,
                         static_cast<float>(j) / 21.0f, 0);
    }
}

// ---- Kind 132: pulsing upright squares ---------------------------------------------------

bool ProcessPulseSquares(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        GroundShapeTurn(band.arc, 1);
        // Growth of 2 percent a tick takes the amplitude from 10 past 20 on the 36th tick, and
        // only then does the alpha begin to fall.
        band.amplitude *= 1.02f;
        if (band.amplitude > 20.0f) GroundShapeAlphaDown(band, 3);
        // A faded square starts again small, at a random heading. Below 2, heights[5] makes this
        // endless at alpha 200; otherwise it restarts at 100 until 300 ticks have passed and then
        // stays dark. A band that begins with alpha 0 is also started by this branch.
        if (band.alpha <= 0) {
            if (band.heights[5] < 2.0f) {
                band.amplitude = 10.0f;
                band.startAngle = static_cast<int16_t>(tal::PrimRandMod(360));
                band.alpha = 200;
            } else if (band.ticks > 300) {
                band.alpha = 0;
            } else {
                band.amplitude = 10.0f;
                band.startAngle = static_cast<int16_t>(tal::PrimRandMod(360));
                band.alpha = 100;
            }
        }
        // Comes after the restart, so a reborn square shows its small size at once. The side
        // swings between 0.8 and 1.0 of the amplitude, with the arc serving as the phase of the
        // pulse.
        const float size = 0.9f * band.amplitude + 0.1f * band.amplitude * GetSin(band.arc);
        band.heights[2] = size > 0.0f ? size : 0.0f;
    }
    return true;
}

// The colour and depth mode of one square, as GroundShapePulseLook hands them to the render
// function.
struct GroundShapeSquareLook {
    uint8_t red, green, blue, depthMode;
};

// Both arguments are floats matched exactly against whole numbers, so 1.5 matches nothing. Rows 2
// to 8 use depth mode 1 and any other row gets the last look with mode 0. Row 5 with tone 1 gives
// 255, 5, 5.
GroundShapeSquareLook GroundShapePulseLook(float row, float toneIndex) {
    // A tone index outside 0..3 takes the first tone.
    constexpr uint8_t kTones[4] = {105, 5, 55, 155};
    constexpr uint8_t kGreys[4] = {105, 5, 55, 255};
    int index = 0;
    for (int k = 1; k < 4; ++k)
        if (toneIndex == static_cast<float>(k)) index = k;
    const uint8_t t = kTones[index];
    if (row == 2.0f) return {t, 255, t, 1};
    if (row == 3.0f) return {t, t, 255, 1};
    if (row == 4.0f) return {255, 255, t, 1};
    if (row == 5.0f) return {255, t, t, 1};
    if (row == 6.0f) return {255, t, 255, 1};
    if (row == 7.0f) return {t, 255, 255, 1};
    if (row == 8.0f) return {kGreys[index], kGreys[index], kGreys[index], 1};
    return {t, t, 255, 0};
}

void RenderPulseSquares(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        // A tick count of 0 or less keeps the square hidden even if it has alpha. Written as a
        // negated comparison, the size test rejects a side that is not a number too.
        if (!band.enabled || band.alpha <= 0 || band.ticks <= 0 || !(band.heights[2] > 0.0f)) continue;
        const float side = band.heights[2], h = side / 2.0f;
        // Centres the square heights[4] above the origin: with side 10 and a height of 12 it runs
        // from -7 up to -17, centred on -12.
        const float y0 = h - band.heights[4];
        const int a = band.startAngle;
        // The two lower corners lie on opposite sides of the vertical axis, each half a side away,
        // so the width equals the height.
        band.points[2] = {h * GetCos(a), y0, h * GetSin(a)};
        band.points[0] = {h * GetCos(a + 180), y0, h * GetSin(a + 180)};
        const Vector3 down{0.0f, -side, 0.0f};
        const GroundShapeSquareLook look = GroundShapePulseLook(band.heights[5], band.heights[3]);
        GroundShapeQuad(prim, faceCounter, band.alpha, band.points[2], band.points[0], band.points[0] + down,
                   band.points[2] + down, view, 0, false, look.red, look.green, look.blue, look.depthMode);
    }
}

}  // namespace

// Each kind needs both entries from the same pair, since a render function reads band fields in
// the meaning its own process function gives them.
void RegisterGroundShapeKinds(PrimKindTable& table) {
    table.SetProcess(98, ProcessStandingDiamond);
    table.SetRender(98, RenderStandingDiamond);
    table.SetProcess(104, ProcessFrontShell);
    table.SetRender(104, RenderFrontShell);
    table.SetProcess(105, ProcessShockRing);
    table.SetRender(105, RenderShockRing);
    table.SetProcess(106, ProcessShockCone);
    table.SetRender(106, RenderShockCone);
    table.SetProcess(112, ProcessTargetDecal);
    table.SetRender(112, RenderTargetDecal);
    table.SetProcess(114, ProcessPulseCube);
    table.SetRender(114, RenderPulseCube);
    table.SetProcess(121, ProcessFadingWall);
    table.SetRender(121, RenderFadingWall);
    table.SetProcess(129, ProcessSparkRing);
    table.SetRender(129, RenderSparkRing);
    table.SetProcess(132, ProcessPulseSquares);
    table.SetRender(132, RenderPulseSquares);
}
