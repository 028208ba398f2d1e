// Small shapes moved around by their bands, and light drawn along a path: the
// glowing trail of a ball bouncing away in ever smaller hops, radial fins,
// feather wings behind the player, falling tumbling squares, a column of
// scrolling cells, two crossed swinging rays, ground sparks and a bundle of
// narrow light rays.
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// (cos t, 0, sin t): a horizontal direction in whole degrees.
Vector3 RayDir(int degrees) { return {GetCos(degrees), 0.0f, GetSin(degrees)}; }

// A band's alpha lowered by the given amount, not below 0.
void RayFade(int16_t& alpha, int by) { alpha = static_cast<int16_t>(std::max(alpha - by, 0)); }

// A band's alpha lowered by the given amount; true when it ran out (then it is 0).
bool RayRunsOut(int16_t& alpha, int by) {
    // The sum is kept as an int so the sign survives the clamp. Landing exactly on 0 does not
    // count as running out: alpha 5 lowered by 5 gives 0 and false, and only the next call returns
    // true.
    const int next = alpha - by;
    alpha = static_cast<int16_t>(std::max(next, 0));
    return next < 0;
}

// A band's alpha raised, never past the opaque 255 (the colour keeps only its low byte).
void RayRaise(int16_t& alpha, int by) { alpha = static_cast<int16_t>(std::min(alpha + by, 255)); }

// Counts the band's tick; false when the band is off or not yet due.
bool RayBandDue(RingBand& band) {
    // Only an enabled value of exactly 1 steps the band, while the render functions accept any
    // nonzero one. A tick count that starts below 0 acts as a launch delay, since nothing moves
    // until it has climbed above 0.
    if (band.enabled != 1) return false;
    tal::BandTick(band.ticks);
    return band.ticks > 0;
}

// Without an owner the effect stays at its last position.
void RayFollowOwner(CEffectPrim& prim) {
    if (!prim.owner) return;
    prim.pos[0] = prim.owner->pos[0];
    prim.pos[1] = prim.owner->pos[1];
    prim.pos[2] = prim.owner->pos[2];
}

// A channel of a band's float colour field: its integer value's low byte.
uint8_t RayChannel(float value) { return static_cast<uint8_t>(PrimToInt(value)); }

// A quad of this family: texture 0 unless given, the whole texture.
void RayQuad(CEffectPrim& prim, int& faceCounter, int alpha, const Vector3& a, const Vector3& b, const Vector3& c,
             const Vector3& d, const Matrix& view, int16_t blendMode, bool absolute, uint8_t red, uint8_t green,
             uint8_t blue, uint8_t depthMode = 0, int8_t textureIndex = 0, float v0 = 0.0f, float v1 = 1.0f) {
    prim.AddQuad(faceCounter, static_cast<int16_t>(alpha), a, b, c, d, view, blendMode, textureIndex, absolute, red,
                 green, blue, v0, v1, 0.0f, 1.0f, depthMode);
}

// ---- Kind 70: bouncing trail -------------------------------------------------

constexpr int kRayBounceHistory = 21;

// The heights and reached arrays are a history of the ball: slot 0 holds the current hop angle and
// hop count, higher slots hold older ones. The render step rebuilds the path from these pairs, so
// both arrays must be shifted together.
bool ProcessBounceTrail(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!RayBandDue(band)) continue;
        // The trail keeps its launch alpha through tick 35, then loses 5 per tick. The band stays
        // enabled at 0, where the render step skips it.
        if (band.ticks > 35) RayFade(band.alpha, 5);
        band.heights[0] += 8.0f;
        if (band.heights[0] > 180.0f) {
            // The remainder is carried into the next hop instead of being dropped, so the ball
            // keeps an even pace: 176 + 8 = 184 becomes 4, not 0.
            band.heights[0] -= 180.0f;
            // A hop count that wrapped would throw the ball back to its start.
            if (band.reached[0] < 255) ++band.reached[0];
        }
        // The shift runs from the oldest slot down; running upward would copy slot 0 into every
        // slot. As slot 0 has already advanced, slots 0 and 1 are equal afterwards and slot 20
        // lags by 19 ticks.
        for (int k = kRayBounceHistory - 1; k >= 1; --k) {
            band.heights[k] = band.heights[k - 1];
            band.reached[k] = band.reached[k - 1];
        }
    }
    return true;
}

// Where the ball is at hop angle theta of hop n: each hop 0.7 times as long
// and as high as the one before.
Vector3 RayBouncePoint(const RingBand& band, float theta, int hops) {
    // The finished hops are summed first, then the part of the current one. With size 10, two hops
    // done and theta 90, along is 20 + 14 + 4.9 = 38.9 and rise is -1.5 * 10 * 0.49 = -7.35. Up is
    // negative y. At theta 180 the partial term equals a full hop, so the path joins the next hop
    // without a jump.
    const float hop = band.size;
    float along = 0.0f, shrink = 1.0f;
    for (int j = 0; j < hops; ++j) {
        along += 2.0f * hop * shrink;
        shrink *= 0.7f;
    }
    if (theta > 0.0f) along += hop * shrink * theta / 90.0f;
    const float rise = -1.5f * hop * GetSin(PrimToInt(theta)) * shrink;
    return band.points[0] + RayDir(band.tilt) * along + Vector3{0.0f, rise, 0.0f};
}

// A triangle around p in the vertical plane of direction f; the fourth point closes it.
void RayBounceRing(Vector3 (&ring)[4], const Vector3& p, int f, float radius) {
    for (int k = 0; k < 4; ++k) {
        const int angle = 120 * k;
        const float across = GetCos(angle) * radius;
        ring[k] = p + Vector3{GetCos(f) * across, GetSin(angle) * radius, GetSin(f) * across};
    }
}

// The trail is drawn as a three-sided tube: each pair of neighbouring history points gets a
// triangle at both ends, and three quads join the two.
void RenderBounceTrail(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0 || band.ticks <= 0) continue;
        Vector3 path[kRayBounceHistory];
        for (int k = 0; k < kRayBounceHistory; ++k) path[k] = RayBouncePoint(band, band.heights[k], band.reached[k]);
        for (int i = 0; i < kRayBounceHistory - 1; ++i) {
            // Each older segment is 5 fainter, so the tail shortens as the band fades: at alpha 60
            // the loop stops at i = 12 after twelve segments. Stopping is right because later
            // segments could only be fainter still.
            const int alpha = band.alpha - 5 * i;
            if (alpha <= 0) break;
            const Vector3 step = path[i] - path[i + 1];
            uint16_t heading = 180;
            FloatVectorAngle(step.x, step.z, heading);
            // A quarter turn from the direction of travel sets the triangles crosswise to the
            // path, which gives the tube its width.
            const int across = tal::WrapDegrees(heading + 90);
            Vector3 nearRing[4], farRing[4];
            RayBounceRing(nearRing, path[i], across, band.amplitude);
            RayBounceRing(farRing, path[i + 1], across, band.amplitude);
            // The shade climbs from 10 at the ball to 143 at the last segment, so the tail looks
            // paler. With the base of 60 used for tag 2 it ends at 193, still within a byte.
            const auto shade = static_cast<uint8_t>(10 + 7 * i);
            uint8_t rgb[3] = {255, 200, shade};
            if (band.tag == 2) {
                rgb[1] = rgb[2] = static_cast<uint8_t>(60 + 7 * i);
            } else if (band.tag == 8) {
                rgb[0] = rgb[1] = shade;
                rgb[2] = 255;
            }
            // Reading slot k + 1 is valid for the last side because each ring repeats its first
            // point in slot 3.
            for (int k = 0; k < 3; ++k) {
                RayQuad(prim, faceCounter, alpha, nearRing[k], nearRing[k + 1], farRing[k + 1], farRing[k], view, 0,
                        true, rgb[0], rgb[1], rgb[2]);
            }
        }
    }
}

// ---- Kind 75: radial fins ------------------------------------------------------

bool ProcessRadialFins(CEffectPrim& prim) {
    RayFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!RayBandDue(band)) continue;
        // heights[0] is the inner radius of the fin and size its length. Both grow, so the outer
        // end moves 3 units per tick, or 2 for a slow band, while the inner end moves 1.
        band.heights[0] += 1.0f;
        // The second test lowers alpha as a side effect, so its place after the radius test
        // matters: no fading happens until the inner radius has passed 10. The band is switched
        // off on the tick that would take alpha below 0.
        if (band.heights[0] > 10.0f && RayRunsOut(band.alpha, 2)) band.enabled = 0;
        const bool slow = band.reached[0] == 1;
        band.size += slow ? 1.0f : 2.0f;
        if (band.amplitude < (slow ? 2.0f : 4.0f)) band.amplitude += slow ? 0.2f : 0.4f;
        if (band.ticks <= (slow ? 5 : 7)) RayRaise(band.alpha, 5);
    }
    return true;
}

// Each fin is three upright quads one degree apart. The middle one has full height and alpha, its
// neighbours 0.4 of the height and a third of the alpha, which softens the edges. With h = 4 the
// middle quad rises to 0.8 at the inner end and 4 at the outer, the side ones to 0.4 and 1.6.
void RenderRadialFins(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const float inner = band.heights[0], outer = band.heights[0] + band.size, h = band.amplitude;
        for (int i = 0; i < 3; ++i) {
            const Vector3 dir = RayDir(band.startAngle + i - 1);
            const bool centre = i == 1;
            const Vector3 a = dir * inner, b = dir * outer;
            const Vector3 c{b.x, -(centre ? h : 0.4f * h), b.z};
            const Vector3 d{a.x, -(centre ? 0.2f * h : 0.1f * h), a.z};
            RayQuad(prim, faceCounter, centre ? band.alpha : band.alpha / 3, a, b, c, d, view, 0, false, 255, 255,
                    255);
        }
    }
}

// ---- Kind 76: wings --------------------------------------------------------------

// The facing of the current world's player; 0 without one.
float RayPlayerFacing() {
    const CWorld* world = tal::CurrentWorld();
    CGameActor* player = world && world->player ? world->player->AsActor() : nullptr;
    return player ? player->angle : 0.0f;
}

// The facing is read again on every tick, so the wings turn with the player while their position
// follows the owner.
bool ProcessWings(CEffectPrim& prim) {
    RayFollowOwner(prim);
    const float facing = RayPlayerFacing();
    for (int k = 0; k < 4; ++k) {
        RingBand& band = prim.bands[k];
        if (!RayBandDue(band)) continue;
        band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt + 1));
        // All four bands take their root height from the tag of band 1, which keeps them level
        // with each other. A tag of 115 gives -9, and 215 gives -9 - 17 = -26, which is higher up.
        band.heights[0] = -9.0f - static_cast<float>(prim.bands[1].tag - 115) * 0.17f;
        // The flap angle swings between 0 and 40 degrees as tilt goes round, one full beat in 360
        // due ticks.
        band.arc = static_cast<int16_t>(PrimToInt(GetSin(band.tilt) * 20.0f + 20.0f));
        // Even and odd bands sit 45 degrees to either side of facing + 90. Wrapping keeps the sum
        // a valid angle: facing 300 plus 135 is stored as 75.
        const float side = k % 2 == 0 ? 135.0f : 45.0f;
        band.startAngle = static_cast<int16_t>(tal::WrapDegrees(PrimToInt(facing + side)));
    }
    return true;
}

// Each band draws ten feathers in two fans of five. All ten share the root edge r1 to r2 and
// differ only in the tip offset, so a feather is the root edge swept along its own direction.
void RenderWings(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (int k = 0; k < 4; ++k) {
        const RingBand& band = prim.bands[k];
        if (!band.enabled) continue;
        const int b = band.startAngle;
        const Vector3 rootHeight{0.0f, band.heights[0], 0.0f};
        const Vector3 r1 = RayDir(b - 65) * band.size + rootHeight;
        const Vector3 r2 = RayDir(b + 65) * band.size + rootHeight;
        // Band 1 uses its own alpha; bands 0, 2 and 3 all use that of band 0.
        const int fanAlpha = prim.bands[k == 1 ? 1 : 0].alpha;
        for (int j = 0; j < 10; ++j) {
            const float length =
                j < 5 ? band.amplitude : band.amplitude + 0.5f + 0.5f * GetSin(band.tilt);
            // The first fan lies at 0 to 12 degrees plus the flap angle, so it beats. The second
            // has no flap term and stays at 45 to 57 degrees; only its length breathes, by 0 to 1
            // unit.
            const int elevation = (j / 5) * 30 + 3 * j + (j < 5 ? band.arc : 0);
            const float spread = GetCos(elevation) * length;
            const Vector3 tip{GetCos(b) * spread, -GetSin(elevation) * length, GetSin(b) * spread};
            if (j % 5 == 4) {
                RayQuad(prim, faceCounter, fanAlpha, r1, r2, r2 + tip, r1 + tip, view, 1, false, 205, 205, 255);
                continue;
            }
            // Fainter toward the first feather of the fan.
            int alpha = fanAlpha;
            // The product is cut to a whole number at each step, so the order of rounding shows in
            // the result: from 255 the feathers of a fan get 60, 86, 124 and 178, and the fifth,
            // handled above, keeps 255.
            for (int step = 0; step < 4 - j % 5; ++step) alpha = static_cast<int>(alpha * 0.7);
            RayQuad(prim, faceCounter, alpha, r1, r2, r2 + tip, r1 + tip, view, 0, false, 105, 105, 255);
        }
    }
}

// ---- Kind 78: tumbling squares -------------------------------------------------------

constexpr int kRaySquareStarts = 3;

// A square falls, fades near the ground and is then put back at a new random place. The band's arc
// counts the falls that have ended; from a count of 0 the square falls three times in all.
bool ProcessFallingSquares(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!RayBandDue(band)) continue;
        band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt + 2));
        Vector3& centre = band.points[0];
        centre.y += band.size;
        // Alpha is lowered only once the centre is below the height of 10, because the height test
        // comes first. After alpha has run out this stays true on each due tick, so the count goes
        // on rising.
        if (centre.y > -10.0f && RayRunsOut(band.alpha, 10)) {
            // Counted on past the last start without ever wrapping back below it.
            if (band.arc < std::numeric_limits<int16_t>::max()) ++band.arc;
            if (band.arc < kRaySquareStarts) {
                // The new start lies within 50 units either way in x and z, and 110 to 159 units
                // up.
                centre.x = static_cast<float>(tal::PrimRandMod(101) - 50);
                centre.z = static_cast<float>(tal::PrimRandMod(101) - 50);
                centre.y = static_cast<float>(-110 - tal::PrimRandMod(50));
                // Resetting the count opens the 60-tick fade-in below again. Without it a square
                // that had been falling longer would restart with alpha 0 and stay invisible.
                band.ticks = 0;
            }
        }
        if (band.ticks < 60) band.alpha = static_cast<int16_t>(std::min(band.alpha + 5, 250));
    }
    return true;
}

// The corners lie on a circle of radius amplitude. startAngle turns the square within its own
// plane and tilt turns that plane about the x axis: upright at 0, flat at 90. The first three
// heights carry the colour.
void RenderSpinSquare(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        const float c = band.amplitude;
        const float cb = GetCos(band.tilt), sb = GetSin(band.tilt);
        Vector3 corner[4];
        for (int k = 0; k < 4; ++k) {
            const int theta = band.startAngle + 90 * k;
            const float across = c * GetSin(theta);
            corner[k] = band.points[0] + Vector3{c * GetCos(theta), across * cb, across * sb};
        }
        RayQuad(prim, faceCounter, band.alpha, corner[0], corner[1], corner[2], corner[3], view, 0, false,
                RayChannel(band.heights[0]), RayChannel(band.heights[1]), RayChannel(band.heights[2]));
    }
}

// ---- Kind 79: scrolling column ---------------------------------------------------------

bool ProcessTickBands(CEffectPrim& prim) {
    // Only the count changes here; the render step works out the whole scroll position from it.
    for (RingBand& band : prim.bands) {
        if (band.enabled) tal::BandTick(band.ticks);
    }
    return true;
}

constexpr int kRayColumnTextures = 3;
// A cycle long enough for any effect; three of them still fit an int.
constexpr int kRayLongestCycle = 1 << 28;

// The built-in remainder keeps the sign of the value, so the modulus is added and the remainder
// taken again: -1 with modulus 3 gives 2. The modulus must be above 0.
int RayMod(int64_t value, int64_t modulus) { return static_cast<int>((value % modulus + modulus) % modulus); }

void RenderScrollColumn(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        // A cycle of 0 (or below) ticks stands still with the whole first cell shown.
        const int cycle = std::min(PrimToInt(band.amplitude), kRayLongestCycle);
        int offset = 40, phase = 0, cells = 1;
        if (cycle > 0) {
            // The offset runs from 0 up to just below 40 within one cycle, and phase says which of
            // three cycles is running. With a cycle of 20, tick 50 gives 10 * 40 / 20 = 20 and
            // phase 50 / 20 = 2. The product is 64-bit because 40 times the longest cycle does not
            // fit an int.
            offset = static_cast<int>(int64_t{RayMod(band.ticks, cycle)} * 40 / cycle);
            phase = RayMod(band.ticks, int64_t{3} * cycle) / cycle;
            cells = cycle == 1 ? 1 : 5;
        }
        const uint8_t look = band.reached[1];
        const bool reversed = look == 1 || look == 10;
        if (reversed) offset = 40 - offset;
        const float e = static_cast<float>(offset);
        // A value above 10 squeezes the column to fit: 20 halves every height.
        const float stretch = band.reached[2] > 10 ? 10.0f / static_cast<float>(band.reached[2]) : 1.0f;
        const float half = band.size / 2.0f, plane = band.points[0].z;
        const bool turned = band.reached[0] == 1;
        auto at = [&](float across, float y) {
            return turned ? Vector3{plane, y, across} : Vector3{across, y, plane};
        };
        uint8_t rgb[3] = {255, 255, 255};
        int16_t blendMode = 1;
        if (look == 1) {
            rgb[0] = rgb[1] = 55;
            blendMode = 0;
        } else if (look == 10) {
            rgb[1] = 55;
            blendMode = 0;
        }
        for (int i = 0; i < cells; ++i) {
            float first = (e - band.heights[i]) * stretch;
            float second = (e - band.heights[i + 1]) * stretch;
            float v0 = 0.0f, v1 = 1.0f;
            // The first cell is cut at one end and its texture range by the same share, so the
            // picture is clipped and not squashed. At e = 10 a quarter is cut off and v0 is 0.25.
            if (i == 0) {
                first += (second - first) * e / 40.0f;
                v0 = e * 0.025f;
            }
            // The fifth cell shows the share that the first has lost, a quarter at e = 10, so
            // cells seem to enter at one end as they leave at the other.
            if (i == 4) {
                second += (first - second) * (1.0f - e / 40.0f);
                v1 = e * 0.025f;
            }
            // The three textures cycle through the cells, backward when reversed.
            const int texture = reversed ? RayMod(i % kRayColumnTextures - phase, kRayColumnTextures)
                                         : RayMod(phase + i, kRayColumnTextures);
            RayQuad(prim, faceCounter, band.alpha, at(-half, second), at(half, second), at(half, first),
                    at(-half, first), view, blendMode, false, rgb[0], rgb[1], rgb[2], 0,
                    static_cast<int8_t>(texture), v0, v1);
        }
    }
}

// ---- Kind 81: swinging rays ----------------------------------------------------------------

bool ProcessOrbitBeams(CEffectPrim& prim) {
    // These bands do not wait for a positive count: they grow and swing from the first tick they
    // are enabled.
    RayFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        // Growth is by factor, so the starting size must be above 0. From 1 it takes 117 ticks to
        // reach 10.
        if (band.size < 10.0f) band.size *= 1.02f;
        if (band.ticks > 500 && band.alpha > 0) --band.alpha;
        // The angle is stored in whole degrees, so a fraction in amplitude is not carried over to
        // the next tick.
        band.arc = static_cast<int16_t>(tal::WrapDegrees(PrimToInt(static_cast<float>(band.arc) + band.amplitude)));
    }
    return true;
}

void RenderOrbitBeams(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        // The ray's length swings between 0 and twice its size as arc goes round.
        const float reach = band.size * (1.0f + GetSin(band.arc));
        const float level = reach * GetCos(band.tilt);
        const float base = -band.heights[3];
        const Vector3 tip{level * GetCos(band.startAngle), reach * GetSin(band.tilt) + base,
                          level * GetSin(band.startAngle)};
        const uint8_t r = RayChannel(band.heights[0]), g = RayChannel(band.heights[1]),
                      b = RayChannel(band.heights[2]);
        // Giving the tip twice turns the quad into a triangle with a base one unit wide. The
        // second one has its base at right angles to it, so the ray does not vanish when seen
        // edge-on.
        RayQuad(prim, faceCounter, band.alpha, {0.5f, base, 0.0f}, tip, tip, {-0.5f, base, 0.0f}, view, 0, false, r,
                g, b);
        RayQuad(prim, faceCounter, band.alpha, {0.0f, base, 0.5f}, tip, tip, {0.0f, base, -0.5f}, view, 0, false, r,
                g, b);
    }
}

// ---- Kinds 86 and 92: ground sparks ---------------------------------------------------------

void RaySparkStep(CEffectPrim& prim, bool aimFirst) {
    for (RingBand& band : prim.bands) {
        // The count before this tick picks the phase, so it must be read before RayBandDue raises
        // it. Step 0 aims, steps 1 to 9 brighten by 10 each, and later steps speed up and fade by
        // 5 until the band is switched off.
        const int32_t before = band.ticks;
        if (!RayBandDue(band)) continue;
        if (before == 0) {
            if (aimFirst) {
                uint16_t heading = 180;
                FloatVectorAngle(prim.offset.x - prim.pos[0], prim.offset.z - prim.pos[2], heading);
                // The spark is aimed along the line from the effect's position to its offset
                // point, with a random spread of up to 5 degrees either way for look 1 and 15 for
                // the rest.
                const int spread = band.reached[1] == 1 ? tal::PrimRandMod(11) - 5 : tal::PrimRandMod(31) - 15;
                band.startAngle = static_cast<int16_t>(tal::WrapDegrees(heading + spread));
            }
        } else if (before < 10) {
            RayRaise(band.alpha, 10);
            band.heights[1] *= 1.02f;
        } else {
            band.heights[1] *= 1.04f;
            if (RayRunsOut(band.alpha, 5)) band.enabled = 0;
        }
        // heights[1] is the distance moved per tick. The move also happens on the aiming step, so
        // the angle has to be set first.
        band.points[0] += RayDir(band.startAngle) * band.heights[1];
    }
}

bool ProcessGroundSparks(CEffectPrim& prim) {
    RaySparkStep(prim, true);
    return true;
}

// Sparks of this kind are not aimed here; they slide along the startAngle they already have.
bool ProcessSlideSparks(CEffectPrim& prim) {
    RaySparkStep(prim, false);
    return true;
}

void RenderGroundSparks(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        Vector3 corner[4];
        // The square lies flat, with its sides lined up with the direction of travel; size is half
        // its diagonal.
        for (int k = 0; k < 4; ++k) corner[k] = band.points[0] + RayDir(band.startAngle + 45 + 90 * k) * band.size;
        uint8_t rgb[3] = {200, 200, 255};
        int texture = 0;
        if (band.reached[1] == 1) {
            rgb[0] = rgb[1] = 205;
            // Four textures take turns, six ticks each: ticks 6 to 11 show texture 1, and tick 24
            // is back at 0. The guard keeps a negative count from giving a negative index.
            texture = band.ticks > 0 ? band.ticks / 6 % 4 : 0;
        } else if (band.reached[1] == 2) {
            rgb[0] = rgb[2] = 0;
            rgb[1] = 255;
        }
        RayQuad(prim, faceCounter, band.alpha, corner[0], corner[1], corner[2], corner[3], view, 1, true, rgb[0],
                rgb[1], rgb[2], 0, static_cast<int8_t>(texture));
    }
}

// ---- Kind 89: ray bundle --------------------------------------------------------------------

bool ProcessRayBundle(CEffectPrim& prim) {
    RayFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!RayBandDue(band)) continue;
        const float style = band.heights[4];
        // Exact comparison works because the style is a small whole number, which a float holds
        // exactly.
        if (style == 2.0f || style == 6.0f || style == 3.0f) {
            const bool soft = style == 3.0f;
            if (band.ticks <= 10) RayRaise(band.alpha, soft ? 6 : 10);
            if (band.ticks >= 12) RayFade(band.alpha, soft ? 1 : 3);
            band.size += 3.0f;
        } else {
            // From alpha 0 these styles reach 200 at tick 10, hold through tick 12, then lose 15
            // per tick and are gone at tick 26. Their length grows by factor, so it must start
            // above 0.
            if (band.ticks <= 10) RayRaise(band.alpha, 20);
            if (band.ticks >= 13) RayFade(band.alpha, 15);
            band.size *= 1.15f;
        }
    }
    return true;
}

struct RayBundleLook {
    uint8_t rgb[3];
    int16_t blendMode;
    uint8_t depthMode;
};

void RenderRayBundle(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const float style = band.heights[4];
        const float length = band.size, h = band.heights[0];
        const float ca = GetCos(band.startAngle), sa = GetSin(band.startAngle);
        // Gives the point at the ray's full length, turned phi degrees out of the x-y plane.
        // Changing phi alone moves it sideways without changing the length.
        auto tipAt = [&](int phi) {
            const float flat = GetCos(phi) * length;
            return Vector3{ca * flat, sa * flat + h, GetSin(phi) * length};
        };
        const Vector3 origin{0.0f, h, 0.0f};
        // These colours stand for every style not listed below.
        RayBundleLook inner{{0, 250, 250}, 0, 0}, outer{{250, 0, 0}, 0, 0};
        if (style == 2.0f) {
            inner = {{0, 0, 250}, 0, 0};
            outer = {{250, 250, 0}, 0, 0};
        } else if (style == 3.0f) {
            inner = {{250, 250, 250}, 0, 0};
            outer = {{250, 250, 250}, 1, 0};
        } else if (style == 4.0f) {
            inner = {{0, 0, 250}, 0, 0};
            outer = {{250, 250, 0}, 1, 0};
        } else if (style == 5.0f) {
            inner = {{50, 50, 50}, 0, 0};
            outer = {{250, 250, 250}, 1, 0};
        } else if (style == 6.0f) {
            inner = {{0, 0, 255}, 0, 1};
            outer = {{50, 50, 255}, 0, 1};
        }
        const int narrow = style == 2.0f ? 1 : 2, wide = style == 2.0f ? 2 : 5;
        // Each layer is a triangle, as the origin is passed twice, opening by its spread to both
        // sides of tilt: 4 degrees wide inside and 10 outside, or 2 and 4 for style 2.
        for (const auto& [look, spread] : {std::pair{inner, narrow}, std::pair{outer, wide}}) {
            RayQuad(prim, faceCounter, band.alpha, origin, origin, tipAt(band.tilt - spread),
                    tipAt(band.tilt + spread), view, look.blendMode, false, look.rgb[0], look.rgb[1], look.rgb[2],
                    look.depthMode);
        }
    }
}

}  // namespace

void RegisterRayTrailKinds(PrimKindTable& table) {
    table.SetProcess(70, ProcessBounceTrail);
    table.SetRender(70, RenderBounceTrail);
    table.SetProcess(75, ProcessRadialFins);
    table.SetRender(75, RenderRadialFins);
    table.SetProcess(76, ProcessWings);
    table.SetRender(76, RenderWings);
    table.SetProcess(78, ProcessFallingSquares);
    table.SetRender(78, RenderSpinSquare);
    table.SetProcess(79, ProcessTickBands);
    table.SetRender(79, RenderScrollColumn);
    table.SetProcess(81, ProcessOrbitBeams);
    table.SetRender(81, RenderOrbitBeams);
    table.SetProcess(86, ProcessGroundSparks);
    table.SetProcess(92, ProcessSlideSparks);
    // Kinds 86 and 92 differ only in how they are stepped, so they share one render function.
    table.SetRender({86, 92}, RenderGroundSparks);
    table.SetProcess(89, ProcessRayBundle);
    table.SetRender(89, RenderRayBundle);
}
