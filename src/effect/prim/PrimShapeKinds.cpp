// Solid shapes of a few textured quads per band: a glowing box rising from
// the ground, a tube beam to a target actor, a square on a tilted orbit, a
// blade, a wall whose height pulses and two crossed rays.
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>

namespace {

// Fading steps rarely divide the alpha evenly, so the rest is cut at 0. There is no upper limit
// here.
int16_t ShapeFaded(int value) { return static_cast<int16_t>(std::max(value, 0)); }

// When the owner is gone, pos keeps the last place it was given, so the shape stays there.
void ShapeFollowOwner(CEffectPrim& prim) {
    if (!prim.owner) return;
    prim.pos[0] = prim.owner->pos[0];
    prim.pos[1] = prim.owner->pos[1];
    prim.pos[2] = prim.owner->pos[2];
}

// A quad of the shapes: texture 0, the whole texture, plain depth unless given.
void ShapeQuad(CEffectPrim& prim, int& faceCounter, int alpha, const Vector3& a, const Vector3& b, const Vector3& c,
               const Vector3& d, const Matrix& view, int16_t blendMode, bool absolute, uint8_t red, uint8_t green,
               uint8_t blue, uint8_t depthMode = 0) {
    // The counter comes by reference from the render call, which starts it once and shares it
    // among all its bands.
    prim.AddQuad(faceCounter, static_cast<int16_t>(alpha), a, b, c, d, view, blendMode, 0, absolute, red, green, blue,
                 0.0f, 1.0f, 0.0f, 1.0f, depthMode);
}

// ---- Kind 37: glowing box --------------------------------------------------

bool ProcessGlowBox(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        // If ticks run from 1 to 9, alpha climbs to 81 and then needs 81 ticks to fade at 1 a
        // tick. The band is switched off only when it is both dark and past tick 30, so one that
        // starts out dark isn't dropped early.
        if (band.ticks >= 10) {
            band.alpha -= 1;
            if (band.alpha <= 0) {
                band.alpha = 0;
                if (band.ticks > 30) band.enabled = 0;
            }
        } else {
            band.alpha += 9;
        }
        // heights holds sizes here, not a profile: 0 and 1 are the half sides of the floor and 2
        // is the wall height. The wall follows a sine of the ticks, so at tick 30 it stands at
        // half the amplitude.
        band.heights[1] += 0.005f;
        band.heights[0] += 0.005f;
        band.heights[2] = GetSin(band.ticks) * band.amplitude;
    }
    return true;
}

void RenderGlowBox(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        // The half sides are laid along two axes turned by startAngle. At angle 0 the corners in x
        // and z are (e0, -e1), (-e0, -e1), (e0, e1) and (-e0, e1).
        const float ca = GetCos(band.startAngle), sa = GetSin(band.startAngle);
        const float e0 = band.heights[0], e1 = band.heights[1];
        Vector3* q = band.points;
        q[0] = {e0 * ca + e1 * sa, -1.0f, e0 * sa - e1 * ca};
        q[1] = {-e0 * ca + e1 * sa, -1.0f, -e0 * sa - e1 * ca};
        q[2] = {e0 * ca - e1 * sa, -1.0f, e0 * sa + e1 * ca};
        q[3] = {-e0 * ca - e1 * sa, -1.0f, -e0 * sa + e1 * ca};
        const Vector3 up{0.0f, -band.heights[2], 0.0f};
        // The corners are stored in rows, not around the floor, so this table gives the walk 2, 0,
        // 1, 3 and back to 2. Taking them in index order would send two walls across the
        // diagonals.
        constexpr int kEdges[4][2] = {{2, 0}, {0, 1}, {1, 3}, {3, 2}};
        for (const auto& edge : kEdges) {
            const Vector3& from = q[edge[0]];
            const Vector3& to = q[edge[1]];
            ShapeQuad(prim, faceCounter, band.alpha, from, to, to + up, from + up, view, 1, false, 255, 255, 255);
        }
        // The floor in both windings, so that it shows from either side.
        const int half = band.alpha / 2;
        ShapeQuad(prim, faceCounter, half, q[2], q[0], q[1], q[3], view, 0, false, 255, 255, 255);
        ShapeQuad(prim, faceCounter, half, q[3], q[1], q[0], q[2], view, 0, false, 255, 255, 255);
    }
}

// ---- Kind 38: tube beam ----------------------------------------------------

// The target actor of the beam: the player for the player's own account id.
// The float holds ids exactly only up to 2^24; the owning effect keeps the
// whole id beside it.
CGameActor* ShapeBeamTarget(const CEffectPrim& prim, float id) {
    CWorld* world = tal::CurrentWorld();
    // The range is checked before the cast because converting a float outside uint32_t is
    // undefined. The negated test turns away zero, negative ids and values that are not a number.
    if (!world || !(id > 0.0f) || id >= 4294967296.0f) return nullptr;
    uint32_t exact = static_cast<uint32_t>(id);
    if (prim.owner) {
        // An id of 16777217 is stored in the float as 16777216. The kept id rounds to the same
        // float and so replaces it; a kept id that belongs to another actor rounds differently and
        // is ignored.
        const uint32_t kept = prim.owner->SecondActorId();
        if (kept != 0 && static_cast<float>(kept) == id) exact = kept;
    }
    // The player is taken from the world directly. If there is none yet, the id goes through the
    // ordinary lookup.
    if (exact == GetGameState().m_identity.accountId && world->player) return world->player->AsActor();
    return world->GetActorByAID(exact);
}

bool ProcessTubeBeam(CEffectPrim& prim) {
    ShapeFollowOwner(prim);
    // Only band 0 is used. points[1] and points[3] are the beam's ends, heights[0] the target's id
    // and heights[4] the variant.
    RingBand& band = prim.bands[0];
    if (!band.enabled) return true;
    tal::BandTick(band.ticks);
    band.points[1] = {prim.pos[0], prim.pos[1] - 8.0f, prim.pos[2]};
    const float variant = band.heights[4];
    // Variant 2 rises before tick 20, holds, and fades after tick 40. Variant 3 rises until tick
    // 80 and then stays. The others flicker, gaining 2 for five ticks and losing 2 for the next
    // five, so ten ticks leave alpha unchanged.
    if (variant == 2.0f) {
        if (band.ticks > 40) band.alpha = ShapeFaded(band.alpha - 3);
        if (band.ticks < 20) band.alpha += 6;
    } else if (variant == 3.0f) {
        if (band.ticks <= 80) band.alpha += 1;
        // The width breathes: the steps add up to about 0.57 over the first 180 ticks, and the
        // negative half of the sine takes that back by tick 360.
        band.amplitude += GetSin(band.ticks % 360) * 0.005f;
    } else if (band.ticks % 10 < 5) {
        band.alpha += 2;
    } else {
        band.alpha -= 2;
    }
    // The target is looked up again each tick, so the beam follows it as it moves. Once it can't
    // be found the band is switched off, and nothing here switches it on again.
    if (const CGameActor* target = ShapeBeamTarget(prim, band.heights[0])) {
        band.points[3] = {target->pos[0], target->pos[1] - 8.0f, target->pos[2]};
    } else {
        band.enabled = 0;
        band.alpha = 0;
    }
    return true;
}

// The look of one of the beam's two nested tubes. Alpha is a full int because it may be twice the
// band's own.
struct ShapeBeamPass {
    uint8_t red, green, blue;
    int16_t blendMode;
    int alpha;
};

void RenderTubeBeam(CEffectPrim& prim, const Matrix& view) {
    RingBand& band = prim.bands[0];
    if (!band.enabled || band.alpha < 1) return;
    // s is the fixed end and e the target's. The drawn end f runs from s to e on a quarter sine of
    // 6 degrees a tick: tick 5 is half way, tick 14 nearly there, and from tick 15 f is e itself.
    const Vector3 s = band.points[1], e = band.points[3];
    uint16_t g = 180;
    FloatVectorAngle(s.x - e.x, s.z - e.z, g);
    // A quarter turn from the beam's heading gives the horizontal axis of its cross section. The
    // other axis is the vertical, so the rings stay upright even when the beam slopes.
    const int p = tal::WrapDegrees(g + 90);
    // The beam reaches its target within 15 ticks.
    const Vector3 f = band.ticks > 14 ? e : s + (e - s) * GetSin(static_cast<int>(6 * (int64_t{band.ticks} % 360)));
    const int a = band.alpha;
    const float variant = band.heights[4];
    // These are the colours for any variant not named below. Apart from variant 4, the wider
    // second tube gets twice the alpha of the first.
    ShapeBeamPass passes[2] = {{255, 255, 0, 0, a}, {0, 0, 255, 0, 2 * a}};
    if (variant == 2.0f) {
        passes[0] = {0, 100, 150, 0, a};
        passes[1] = {255, 50, 0, 0, 2 * a};
    } else if (variant == 3.0f) {
        passes[0] = {255, 89, 182, 0, a};
        passes[1] = {255, 89, 182, 0, 2 * a};
    } else if (variant == 4.0f) {
        passes[0] = {50, 50, 50, 1, a / 2};
        passes[1] = {50, 50, 50, 1, a / 2};
    }
    int faceCounter = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // The second tube has twice the radius of the first, around the same axis.
        const float r = band.amplitude * static_cast<float>(pass + 1);
        Vector3 ring[11];
        // Eleven points 36 degrees apart make ten sides; the last one, at 360 degrees, falls on
        // the first and closes the tube.
        for (int k = 0; k <= 10; ++k) {
            const float cphi = GetCos(36 * k);
            ring[k] = {GetCos(p) * cphi * r, GetSin(36 * k) * r, GetSin(p) * cphi * r};
        }
        const ShapeBeamPass& look = passes[pass];
        for (int k = 1; k <= 10; ++k) {
            ShapeQuad(prim, faceCounter, look.alpha, s + ring[k - 1], s + ring[k], f + ring[k], f + ring[k - 1], view,
                      look.blendMode, true, look.red, look.green, look.blue);
        }
    }
}

// ---- Kind 43: square on a tilted orbit ---------------------------------------

bool ProcessOrbitSquare(CEffectPrim& prim) {
    // The angles are refreshed before the loop because the render step turns style 2 by the tags
    // of bands 0 and 1.
    prim.UpdateViewAngles();
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        // size is the distance from the orbit's centre. It changes by heights[0] a tick, but only
        // once the band's delay has run out.
        if (band.ticks > 0) band.size += band.heights[0];
        const int style = band.reached[0];
        // Ten ticks add 250, or 150 for style 0. After tick 25 the loss is 7 a tick, so 250 is
        // gone in 36 ticks.
        if (band.ticks >= 1 && band.ticks <= 10) band.alpha += style != 0 ? 25 : 15;
        if (band.ticks > 25) band.alpha = ShapeFaded(band.alpha - 7);
        if (style == 2) band.startAngle += 3;
        if (band.startAngle >= 360) band.startAngle -= 360;
        band.heights[2] += style == 2 ? 3.0f : 5.0f;
        // One subtraction is enough for the wrap, as the angle grows by at most 5 a tick.
        if (band.heights[2] >= 360.0f) band.heights[2] -= 360.0f;
    }
    return true;
}

void RenderOrbitSquare(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const int style = band.reached[0];
        // The colour table has eight rows, so a higher style must be turned away before it is used
        // as an index.
        if (style >= 8) continue;
        static constexpr uint8_t kColours[8][3] = {{100, 150, 255}, {250, 250, 155}, {250, 100, 100}, {50, 50, 255},
                                                   {255, 50, 50},   {50, 255, 50},   {250, 100, 100}, {5, 5, 255}};
        const float r = band.size;
        const float ca = GetCos(band.arc);
        // arc is the angle on an upright circle and tilt the heading of that circle's plane. With
        // both at 0 and r at 10 the square sits 10 along x; with arc at 90 it sits 10 lower, since
        // y points down.
        const Vector3 centre =
            band.points[0] + Vector3{r * ca * GetCos(band.tilt), r * GetSin(band.arc), r * ca * GetSin(band.tilt)};
        const float s = band.heights[1];
        const int h = PrimToInt(band.heights[2]);
        Vector3 corner[4];
        // The corners lie at distance s from the middle, so s is half the diagonal: 10 gives sides
        // of about 14.
        for (int k = 0; k < 4; ++k) {
            const int theta = tal::WrapDegrees(band.startAngle + 90 * k);
            if (style == 2) {
                corner[k] = {GetCos(theta) * s, 0.0f, GetSin(theta) * s};
            } else {
                // h turns the upright square about the vertical axis, while startAngle turns it
                // within its own plane.
                corner[k] = {GetCos(h) * GetCos(theta) * s, GetSin(theta) * s, GetSin(h) * GetCos(theta) * s};
            }
        }
        // Style 2 is built lying flat and then turned by angles shared by all bands. Those come
        // from bands 0 and 1 even when these are disabled.
        if (style == 2) {
            CEffectPrim::RotateCorners(corner[0], corner[1], corner[2], corner[3], prim.bands[0].tag,
                                       prim.bands[1].tag);
        }
        // The centre is added last. Added before the rotation, it would swing the square's place
        // on the orbit as well.
        for (Vector3& c : corner) c += centre;
        // Style 6 has the same colour as style 2 but keeps the upright spin and is drawn with
        // depth mode 1.
        const uint8_t* rgb = kColours[style];
        ShapeQuad(prim, faceCounter, band.alpha, corner[0], corner[1], corner[2], corner[3], view, 0, true, rgb[0],
                  rgb[1], rgb[2], style >= 6 ? 1 : 0);
    }
}

// ---- Kind 44: blade ----------------------------------------------------------

bool ProcessBlade(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        if (band.ticks > 0) band.size += band.heights[0];
        // Alpha rises only in these ten ticks, by 150 in all or by 80 for the reduced form, and
        // loses 5 in any other tick. A band that starts at 0 thus stays invisible until tick 11.
        if (band.ticks >= 11 && band.ticks <= 20) {
            const bool light = static_cast<int8_t>(band.reached[1]) == 24 && tal::GetGameStateHost().IsMinEffectOn();
            band.alpha += light ? 8 : 15;
        } else {
            band.alpha = ShapeFaded(band.alpha - 5);
        }
    }
    return true;
}

void RenderBlade(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const float ca = GetCos(band.arc), sa = GetSin(band.arc);
        const float ct = GetCos(band.tilt), st = GetSin(band.tilt);
        const float e = band.heights[1];
        // The blade is a rectangle whose middle lies size away along the direction arc. Its half
        // width is e and its half length d times e: with size 10, e 0.5 and d 24 it runs from -2
        // to 22 and is 1 wide. The byte is read as signed, as in ProcessBlade.
        const float d = static_cast<float>(static_cast<int8_t>(band.reached[1]));
        const float m = band.size + d * e, n = band.size - d * e;
        // A point of the blade's plane: u along the direction T, v upward.
        auto plane = [&](float u, float v) { return Vector3{u * ct, v, u * st}; };
        // Each corner is a distance along the blade, m or n, plus or minus e across it. The order
        // a, b, c, dd goes around the rectangle.
        const Vector3 a = plane(m * ca + e * sa, m * sa - e * ca);
        const Vector3 b = plane(m * ca - e * sa, m * sa + e * ca);
        const Vector3 c = plane(n * ca - e * sa, n * sa + e * ca);
        const Vector3 dd = plane(n * ca + e * sa, n * sa - e * ca);
        switch (band.reached[0]) {
            case 0: ShapeQuad(prim, faceCounter, band.alpha, a, b, c, dd, view, 0, false, 225, 225, 80); break;
            case 1: ShapeQuad(prim, faceCounter, band.alpha, a, b, c, dd, view, 0, false, 255, 255, 255); break;
            case 2: ShapeQuad(prim, faceCounter, band.alpha, a, b, c, dd, view, 0, false, 65, 184, 240, 1); break;
            default: ShapeQuad(prim, faceCounter, band.alpha, a, b, c, dd, view, 1, false, 200, 200, 255); break;
        }
    }
}

// ---- Kind 48: pulsing wall ---------------------------------------------------

bool ProcessWall(CEffectPrim& prim) {
    ShapeFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        // arc is the phase of the pulse here, not an angle in space. Variant 1 goes through a full
        // pulse in 90 ticks, the others in 180.
        band.arc = static_cast<int16_t>(tal::WrapDegrees(band.arc + (band.heights[0] == 1.0f ? 4 : 2)));
        // The height swings between 10 and 30 and is set outright, so any earlier amplitude is
        // lost.
        band.amplitude = 20.0f + 10.0f * GetSin(band.arc);
    }
    return true;
}

void RenderWall(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        // Points 0 and 2 are the ends of the wall's foot. Only their x and z count: the foot is
        // put at height 0 and the top above it, which is negative because y points down.
        const Vector3& p0 = band.points[0];
        const Vector3& p2 = band.points[2];
        const float top = -band.amplitude;
        const Vector3 a{p0.x, 0.0f, p0.z}, b{p2.x, 0.0f, p2.z}, c{p2.x, top, p2.z}, d{p0.x, top, p0.z};
        // The variant is a small whole number kept in a float, so exact comparison works. An
        // unknown one falls through to white.
        const float variant = band.heights[0];
        if (variant == 1.0f) {
            ShapeQuad(prim, faceCounter, band.alpha, a, b, c, d, view, 1, false, 255, 155, 155);
        } else if (variant == 2.0f) {
            ShapeQuad(prim, faceCounter, band.alpha, a, b, c, d, view, 1, false, 155, 255, 155);
        } else if (variant == 3.0f) {
            ShapeQuad(prim, faceCounter, band.alpha, a, b, c, d, view, 0, false, 255, 255, 100);
        } else if (variant == 4.0f) {
            ShapeQuad(prim, faceCounter, band.alpha, a, b, c, d, view, 0, false, 255, 150, 150);
        } else {
            ShapeQuad(prim, faceCounter, band.alpha, a, b, c, d, view, 0, false, 255, 255, 255);
        }
    }
}

// ---- Kind 54: rays -----------------------------------------------------------

bool ProcessRays(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        // Ticks 1 to 10 add 180, which holds until tick 20. At 15 a tick it is then gone in twelve
        // ticks, at tick 32.
        if (band.ticks <= 10) band.alpha += 18;
        if (band.ticks > 20) band.alpha = ShapeFaded(band.alpha - 15);
    }
    return true;
}

// A thin wedge from the centre, spread by the given angle either side of t.
void ShapeRayWedge(CEffectPrim& prim, int& faceCounter, const RingBand& band, int spread, int alpha, uint8_t red,
                   uint8_t green, uint8_t blue, const Matrix& view) {
    // Wrapping keeps both angles within the tables: tilt 2 with spread 5 gives 357 and 7.
    const int low = tal::WrapDegrees(band.tilt - spread), high = tal::WrapDegrees(band.tilt + spread);
    const float len = band.size;
    // Both a and d stay at the centre, so the quad closes to a triangle. The rotation leaves them
    // there and turns only the far corners.
    Vector3 a{}, d{};
    Vector3 b{GetCos(low) * len, 0.0f, GetSin(low) * len};
    Vector3 c{GetCos(high) * len, 0.0f, GetSin(high) * len};
    CEffectPrim::RotateCorners(a, b, c, d, prim.bands[0].tag, prim.bands[1].tag);
    ShapeQuad(prim, faceCounter, alpha, a, b, c, d, view, 0, false, red, green, blue);
}

void RenderRays(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        // Each ray is two wedges of equal length: a white core 6 degrees wide at half alpha, and a
        // bluish one 10 degrees wide at full alpha.
        ShapeRayWedge(prim, faceCounter, band, 3, static_cast<int>(band.alpha * 0.5f), 255, 255, 255, view);
        ShapeRayWedge(prim, faceCounter, band, 5, band.alpha, 130, 130, 255, view);
    }
}

}  // namespace

// The kinds read the same band fields differently: heights[0] is a half side for 37, an actor id
// for 38, a speed for 43 and 44 and a variant for 48. A process function must therefore stay
// paired with the render function of its own number.
void RegisterShapeKinds(PrimKindTable& table) {
    table.SetProcess(37, ProcessGlowBox);
    table.SetRender(37, RenderGlowBox);
    table.SetProcess(38, ProcessTubeBeam);
    table.SetRender(38, RenderTubeBeam);
    table.SetProcess(43, ProcessOrbitSquare);
    table.SetRender(43, RenderOrbitSquare);
    table.SetProcess(44, ProcessBlade);
    table.SetRender(44, RenderBlade);
    table.SetProcess(48, ProcessWall);
    table.SetRender(48, RenderWall);
    table.SetProcess(54, ProcessRays);
    table.SetRender(54, RenderRays);
}
