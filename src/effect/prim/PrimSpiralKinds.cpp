// Points moved each tick with small camera-facing squares drawn at them: a
// rising spiral (136), bubbles that rise and come back (150), pairs of
// wandering sparks (155, 170), streaks that fly in and then circle (159),
// and a point circling its owner that launches effects where it passes (151).
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimParticleKinds.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimTrig.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Animates bands of points inside a primitive and draws most of them as squares turned to the
// camera. Each step walks the primitive's RingBand array and keeps positions, angles, alphas and
// states in the band's generic fields, whose meaning depends on the kind; the render functions
// read the same fields and send quads through SpiralQuad. Kinds that use camera squares refresh
// the view angles in their step. The orbiting spawner reverses the flow: its render function draws
// nothing but marks bands in stage, and its next step launches effects for them.
struct SpiralColour {
    uint8_t red, green, blue;
};

// Band alphas may start anywhere a launcher put them; AddQuad keeps only the low byte.
int16_t SpiralAlpha(int alpha) { return static_cast<int16_t>(std::clamp(alpha, 0, 255)); }
// The value is limited while still a float, so a huge alpha never reaches the integer conversion.
int16_t SpiralAlpha(float alpha) { return SpiralAlpha(PrimToInt(std::clamp(alpha, 0.0f, 255.0f))); }

// A float angle brought into 0..360; one that is not a number becomes 0.
float SpiralWrapDegrees(float degrees) {
    // Infinity has to be caught before fmod, which would turn it into a value that is not a
    // number.
    if (!std::isfinite(degrees)) return 0.0f;
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here. A tiny negative
    // value plus 360 can round to exactly 360, which the last line turns into 0 to keep the upper
    // end excluded.
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped < 360.0f ? wrapped : 0.0f;
}

// The camera square of radius r with its corners from firstAngle on, moved to a point.
void SpiralSquareAt(const CEffectPrim& prim, float radius, int firstAngle, const Vector3& at, Vector3 (&corner)[4]) {
    // The square is made around the origin and then shifted, so its corners are offsets in the
    // band's own space plus the point.
    tal::MakeCameraSquare(prim, radius, firstAngle, corner);
    for (Vector3& c : corner) c += at;
}

// Wraps AddQuad with the full texture range. faceCounter is passed on by reference, so all quads
// of one draw must share the same counter or later ones would reuse earlier face records.
void SpiralQuad(CEffectPrim& prim, int& faceCounter, int16_t alpha, const Vector3 (&c)[4], const Matrix& view,
                int16_t blendMode, int textureIndex, bool world, SpiralColour colour, uint8_t depthMode = 0) {
    // An index that does not fit the 8-bit parameter becomes -1 instead of wrapping to some other
    // number: 127 passes, 200 gives -1.
    const int8_t texture = textureIndex >= 0 && textureIndex <= INT8_MAX ? static_cast<int8_t>(textureIndex) : -1;
    prim.AddQuad(faceCounter, alpha, c[0], c[1], c[2], c[3], view, blendMode, texture, world, colour.red, colour.green,
                 colour.blue, 0.0f, 1.0f, 0.0f, 1.0f, depthMode);
}

// ---- Kind 136: rising spiral ----------------------------------------------------------------

constexpr int kSpiralSteps = 36;

bool ProcessRisingSpiral(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    tal::FollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        // A tick count of zero or less keeps the band waiting: it neither turns nor brightens yet.
        if (band.ticks <= 0) continue;
        // arc is the first corner angle of the squares, so each one spins by 10 degrees per tick
        // in its own plane.
        band.arc = static_cast<int16_t>(tal::WrapDegrees(band.arc - 10));
        if (band.ticks == 1) band.startAngle = static_cast<int16_t>(tal::PrimRandMod(360));
        // Ticks 1 to 10 add 10 each, so a band that starts at 0 reaches 100 and holds it up to
        // tick 100. It then loses 1 per tick, is at 0 on tick 200 and is disabled on tick 201,
        // when the alpha would have become negative.
        if (band.ticks < 11) {
            band.alpha = SpiralAlpha(band.alpha + 10);
        } else if (band.ticks > 100) {
            const int faded = band.alpha - 1;
            band.alpha = static_cast<int16_t>(std::max(faded, 0));
            if (faded < 0) band.enabled = 0;
        }
    }
    return true;
}

// 36 squares stepping up 2 units and round 45 degrees each, from the band's
// base point; the tick turns the whole spiral a degree at a time.
void RenderSpiralStack(CEffectPrim& prim, const RingBand& band, int& faceCounter, const Matrix& view, float radius,
                       int16_t blendMode, SpiralColour colour) {
    Vector3 square[4];
    // One square serves all 36 places, since they share radius and camera angles; the loop only
    // shifts copies of it.
    SpiralSquareAt(prim, radius, band.arc, band.points[0], square);
    const int16_t alpha = SpiralAlpha(static_cast<int>(band.alpha));
    // 36 steps of 45 degrees make four and a half turns on a circle of radius 10, rising to 70
    // units. At tick 0, step 2 stands at 90 degrees and is shifted by (0, -4, 10).
    for (int k = 0; k < kSpiralSteps; ++k) {
        // The turn is kept in 16 bits, as a long-lived spiral wraps it.
        const auto turn = static_cast<int16_t>(static_cast<uint32_t>(45 * k) + static_cast<uint32_t>(band.ticks));
        const int o = turn % 360;
        const Vector3 step{10.0f * GetCos(o), -2.0f * static_cast<float>(k), 10.0f * GetSin(o)};
        const Vector3 copy[4] = {square[0] + step, square[1] + step, square[2] + step, square[3] + step};
        SpiralQuad(prim, faceCounter, alpha, copy, view, blendMode, band.reached[0], true, colour);
    }
}

void RenderRisingSpiral(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        // heights[8] is the phase of a slow swelling. It is put back to 0 when outside 0..359 or
        // not a number, and the reset is kept in the band because spin is a reference.
        float& spin = band.heights[8];
        if (!(spin >= 0.0f && spin <= 359.0f)) spin = 0.0f;
        const float breath = 0.05f * band.size * PrimSin(spin);
        // Two spirals lie on top of each other with different blend modes. With size 10 and a
        // phase of 90 degrees the breath is 0.5, giving radii of 10.5 and 20.5.
        RenderSpiralStack(prim, band, faceCounter, view, band.size + breath, 1, {55, 55, 255});
        RenderSpiralStack(prim, band, faceCounter, view, breath + 2.0f * band.size, 0, {25, 25, 255});
    }
}

// ---- Kind 150: rising drops -------------------------------------------------------------------

// The four drops in the order they move and draw: their point, and the signs
// with which the sines of their wander pairs push x and z.
struct SpiralDrop {
    // An index into band.points.
    int point;
    float signX, signZ;
};
// The order carries meaning: the position d in this table also selects the wander values
// heights[4d] and heights[4d + 2], and entry 0 alone can get the narrower range on its return.
// Reordering the rows would give the drops other paths.
constexpr SpiralDrop kSpiralDrops[4] = {{2, 1.0f, 1.0f}, {0, -1.0f, -1.0f}, {3, 1.0f, -1.0f}, {1, -1.0f, 1.0f}};
constexpr int kSpiralWanderPairs = 8;

bool ProcessRisingDrops(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        // tilt holds the spread in tenths, so 10 means a factor of 1. It scales both the height at
        // which drops turn back and the area where they reappear.
        const float spread = static_cast<float>(band.tilt) / 10.0f;
        const float turnCos = GetCos(band.arc), turnSin = GetSin(band.arc);
        // Eight pairs fill heights[0] to heights[15]. All are advanced before the drops move, and
        // only the first value of each pair is read below.
        for (int j = 0; j < kSpiralWanderPairs; ++j)
            tal::StepWanderPair(band.heights[2 * j], band.heights[2 * j + 1], 1.0f, 1.0f);
        for (int d = 0; d < 4; ++d) {
            const SpiralDrop& drop = kSpiralDrops[d];
            Vector3& p = band.points[drop.point];
            // Below the ground, where y is positive, a drop rises straight; the sideways drift of
            // at most 0.01 per axis and tick begins once it is above.
            if (p.y < 0.0f) {
                p.x += drop.signX * 0.01f * PrimSin(band.heights[4 * d]);
                p.z += drop.signZ * 0.01f * PrimSin(band.heights[4 * d + 2]);
            }
            if (p.y < -8.0f * spread) {
                // With range 45 the draw gives -22 to 22, with 25 it gives -12 to 12, both before
                // scaling. reached[12] serves twice: it narrows the range of the first drop here
                // and is the blue part of the colour when drawing.
                const int range = d == 0 && band.reached[12] != 0 ? 25 : 45;
                const float x0 = static_cast<float>(tal::PrimRandMod(range) - range / 2) * spread;
                // The new height is zero or positive, so at or below the ground; the random depth
                // makes the drops come up at different times.
                const float y0 = static_cast<float>(tal::PrimRandMod(30)) * spread;
                const float z0 = static_cast<float>(tal::PrimRandMod(11) - 5) * spread;
                // Turns the long, narrow starting area by the band's arc about the vertical axis,
                // so its long side follows that angle.
                p = {x0 * turnCos - z0 * turnSin, y0, z0 * turnCos + x0 * turnSin};
            }
            // amplitude is the rise per tick. It also applies to a drop that has just been put
            // back.
            p.y -= band.amplitude;
        }
    }
    return true;
}

// A drop shows from the ground up to 4 units high, fading at both ends.
float SpiralDropAlpha(float height) {
    // Heights are negative upward. Between -4 and -0.5 the alpha stays 50; at -5 it is 35, and it
    // reaches 0 a little above 7 units. Near the ground -0.2 gives 20, and -0.5 gives 50, so the
    // pieces join without a jump.
    float alpha = 50.0f;
    if (height < -4.0f) alpha = (height + 4.0f) * 15.0f + 50.0f;
    else if (height > -0.5f) alpha = -100.0f * height;
    return alpha;
}

void RenderRisingDrops(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        const SpiralColour colour{band.reached[10], band.reached[11], band.reached[12]};
        for (const SpiralDrop& drop : kSpiralDrops) {
            Vector3 square[4];
            SpiralSquareAt(prim, band.size, 45, band.points[drop.point], square);
            // The first corner, not the centre, decides both visibility and alpha, so the size of
            // the square plays a part.
            const float height = square[0].y;
            // The negated form also drops a height that is not a number.
            if (!(height <= 0.0f)) continue;
            SpiralQuad(prim, faceCounter, SpiralAlpha(SpiralDropAlpha(height)), square, view, 0, 0, false, colour);
        }
    }
}

// ---- Kinds 155 and 170: wandering sparks ----------------------------------------------------

struct SparkRule {
    int targetFrom;   // a new heading target is base + targetFrom + rand() % targetRange
    int targetRange;
    // Ticks below this brighten the sparks, ticks above fadeAfter dim them; between the two the
    // alpha stands still.
    int brightenBefore;
    int fadeAfter;
};
// New headings stay within 45 degrees on either side of the base: -45 plus 0 to 90.
constexpr SparkRule kSparkNarrow{-45, 91, 10, 20};
constexpr SparkRule kSparkFree{0, 360, 50, 60};

// One step of a wander pair the short way round the circle; true when the
// target is reached (the caller draws a new one).
bool SpiralSparkTurn(float& current, float target, float step) {
    // The sign and size of the difference choose the direction. From 50 towards 20 with step 2, d
    // is 30, so the angle falls 48, 46 and so on, and the fifteenth step lands on 20 and returns
    // true.
    const float d = current - target;
    if (d >= 0.0f && d < 180.0f) {
        current -= step;
        return current <= target;
    }
    if ((d >= -180.0f && d < 0.0f) || d >= 180.0f) {
        current += step;
        return current >= target;
    }
    // From 10 towards 350 the short way leads down through zero. The angle falls to 0 and then -2,
    // the caller's wrap makes that 358, and from there the first case finishes the turn.
    if (d < -180.0f) {
        current -= step;
        return current <= target - 360.0f;
    }
    return false;  // not a number: it stays until the wrap resets it
}

// Each spark owns five values in heights: a base heading, a target and current heading, and a
// target and current climb angle. The first five steer points[2], the next five points[0];
// heights[12] and heights[13] are their alphas. The rule alone separates kinds 155 and 170.
bool SpiralStepSparks(CEffectPrim& prim, const SparkRule& rule) {
    prim.UpdateViewAngles();
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        float* s = band.heights;
        for (int g = 0; g < 2; ++g) {
            const float base = s[5 * g];
            if (SpiralSparkTurn(s[5 * g + 2], s[5 * g + 1], 2.0f))
                s[5 * g + 1] = base + static_cast<float>(rule.targetFrom + tal::PrimRandMod(rule.targetRange));
            // The climb target stays between 175 and 185 degrees, where the sine is small, so the
            // sparks drift up and down only slightly.
            if (SpiralSparkTurn(s[5 * g + 4], s[5 * g + 3], 1.0f))
                s[5 * g + 3] = static_cast<float>(175 + tal::PrimRandMod(11));
        }
        // This must follow the drawing of new targets, which can leave the circle: base 10 with
        // -45 gives -35, stored as 325. SpiralSparkTurn compares angles on the understanding that
        // both lie in one turn.
        for (int i = 0; i < 10; ++i) s[i] = SpiralWrapDegrees(s[i]);
        for (int k : {12, 13}) {
            float& alpha = s[k];
            if (band.ticks < rule.brightenBefore) alpha = std::min(alpha + 25.0f, 255.0f);
            if (band.ticks > rule.fadeAfter) {
                // From 255 the alpha takes 85 steps to reach 0, and the next one switches the band
                // off. That ends both sparks, whichever alpha ran out first.
                alpha -= 3.0f;
                if (alpha < 0.0f) {
                    alpha = 0.0f;
                    band.enabled = 0;
                }
            }
        }
        const float v = band.amplitude;
        // The climb has opposite signs for the two points, so equal climb angles send one up and
        // the other down. The horizontal part always has the full length v, whatever the climb.
        band.points[2] += Vector3{PrimCos(s[2]) * v, -PrimSin(s[4]) * v, PrimSin(s[2]) * v};
        band.points[0] += Vector3{PrimCos(s[7]) * v, PrimSin(s[9]) * v, PrimSin(s[7]) * v};
    }
    return true;
}

bool ProcessNarrowSparks(CEffectPrim& prim) { return SpiralStepSparks(prim, kSparkNarrow); }
bool ProcessFreeSparks(CEffectPrim& prim) { return SpiralStepSparks(prim, kSparkFree); }

constexpr SpiralColour kSparkWhite{255, 255, 255};
constexpr uint8_t kSparkInFront = 1;

void RenderWanderingSparks(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        const uint8_t style = band.reached[0];
        for (int spark = 0; spark < 2; ++spark) {
            // Style 3 shows a single spark, the one at points[2].
            if (style == 3 && spark == 1) break;
            const int16_t alpha = SpiralAlpha(PrimToInt(band.heights[12 + spark]));
            Vector3 c[4];
            SpiralSquareAt(prim, band.size, 45, band.points[spark == 0 ? 2 : 0], c);
            if (style == 2 || style == 3) {
                // The texture coordinates belong to the corner slots, so swapping the corners in
                // pairs mirrors the picture without touching the coordinates.
                const Vector3 mirrored[4] = {c[1], c[0], c[3], c[2]};
                SpiralQuad(prim, faceCounter, alpha, mirrored, view, 0, 0, false, kSparkWhite, kSparkInFront);
                continue;
            }
            const SpiralColour tint = style == 1 ? SpiralColour{255, 50, 50} : SpiralColour{50, 50, 255};
            // The other styles take two layers: a white one at a third of the alpha, so 85 for a
            // full 255, in blend mode 1, then the red or blue one over it at full alpha.
            SpiralQuad(prim, faceCounter, static_cast<int16_t>(alpha / 3), c, view, 1, 0, false, kSparkWhite,
                       kSparkInFront);
            SpiralQuad(prim, faceCounter, alpha, c, view, 0, 0, false, tint, kSparkInFront);
        }
    }
}

// ---- Kind 159: incoming streaks ---------------------------------------------------------------

// The states of a streak (reached[0]).
constexpr uint8_t kStreakFlyingIn = 0;
constexpr uint8_t kStreakSwinging = 1;
constexpr uint8_t kStreakCircling = 2;
// Measured from the origin of the band's points, the centre the streaks fly towards.
constexpr float kStreakArrival = 12.0f;

// Moves each streak through three states by changing only its angles; the shared move at the end
// then carries it along them. The states run in one direction, and an unknown state simply flies
// straight on.
bool ProcessIncomingStreaks(CEffectPrim& prim) {
    tal::FollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        // Ticks 1 to 19 add 5 each, up to 95 for a streak that started at 0.
        if (band.ticks < 20) band.alpha = SpiralAlpha(band.alpha + 5);
        uint8_t& state = band.reached[0];
        uint8_t& swung = band.reached[1];
        const Vector3& p = band.points[0];
        switch (state) {
        case kStreakFlyingIn:
            // p refers to the point before this tick's move, so the new state first changes the
            // angles on the following tick.
            if (std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) < kStreakArrival) {
                state = kStreakSwinging;
                swung = 0;
            }
            break;
        case kStreakSwinging:
            band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt + 9));
            // The swing takes ten ticks of 9 degrees, a quarter turn that bends the inward flight
            // into the circle. swung reaches 10 on the last of them, while the size shrinks to
            // about nine tenths.
            if (++swung > 9) state = kStreakCircling;
            band.alpha = static_cast<int16_t>(std::max(band.alpha - 2, 0));
            band.size *= 0.99f;
            break;
        case kStreakCircling:
            // Turning 3 degrees per tick with an even speed closes a circle in 120 ticks. The slow
            // change of startAngle tilts the plane of that circle meanwhile.
            band.tilt = static_cast<int16_t>(tal::WrapDegrees(band.tilt - 3));
            band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + 1));
            if (band.ticks > 300) {
                // The fade stops at 0 and leaves the band enabled; drawing skips it from then on.
                band.alpha = static_cast<int16_t>(std::max(band.alpha - 1, 0));
                band.size *= 0.99f;
            }
            break;
        default:
            break;
        }
        // The two angles form a unit vector, so each tick covers exactly heights[1] units. It is
        // subtracted: with both angles 0 and heights[1] = 2 the point moves by (-2, 0, 0).
        const float along = GetCos(band.tilt) * band.heights[1];
        band.points[0] = band.points[0] - Vector3{GetCos(band.startAngle) * along, GetSin(band.startAngle) * along,
                                                  GetSin(band.tilt) * band.heights[1]};
    }
    return true;
}

// Both colour tables are indexed by reached[2], and the draw skips bands with a value above 3. A
// new entry has to be added to both, and that limit raised.
constexpr SpiralColour kStreakCore[4] = {{0, 250, 250}, {250, 250, 250}, {250, 100, 100}, {200, 200, 255}};
constexpr SpiralColour kStreakGlow[4] = {{250, 0, 0}, {250, 250, 0}, {255, 166, 210}, {5, 5, 255}};

void RenderIncomingStreaks(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (const RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0 || band.reached[2] > 3) continue;
        const int a = band.tilt;
        const float length = band.size, rise = band.heights[0];
        const float tiltCos = GetCos(band.startAngle), tiltSin = GetSin(band.startAngle);
        // Uses the same two angles as the move, so the streak lies along its own path. The angle c
        // runs round a circle of radius length in that plane, and rise lifts the whole figure
        // along y.
        auto corner = [&](int c) {
            const float across = GetCos(c) * length;
            return band.points[0] + Vector3{tiltCos * across, tiltSin * across + rise, GetSin(c) * length};
        };
        const int16_t alpha = SpiralAlpha(static_cast<int>(band.alpha));
        // Four points near the two ends of a diameter form a thin strip. With size 10 the strip is
        // about 20 long; an opening of 2 degrees makes the core about 0.7 wide, and 8 degrees the
        // glow about 2.8.
        const Vector3 core[4] = {corner(a - 2), corner(a + 2), corner(a + 178), corner(a + 182)};
        const Vector3 glow[4] = {corner(a - 8), corner(a + 8), corner(a + 172), corner(a + 188)};
        SpiralQuad(prim, faceCounter, alpha, core, view, 0, 0, false, kStreakCore[band.reached[2]]);
        SpiralQuad(prim, faceCounter, alpha, glow, view, 0, 0, false, kStreakGlow[band.reached[2]]);
    }
}

// ---- Kind 151: orbiting spawner ----------------------------------------------------------------

constexpr int kSpawnerEffect = 850;
constexpr int kSpawnerOtherEffect = 932;
// The orbit's launches stop after this many ticks.
constexpr int kSpawnerLaunchTicks = 300;
// Ids a float holds exactly: above this, neighbouring ids share one float.
constexpr float kSpawnerExactIds = 16777216.0f;

// The actor id the launcher carried in a float, as the integer it stands
// for; none (0) for a value that is no whole id a float can hold.
uint32_t SpawnerActorId(float id) {
    // The range test comes before the cast because converting a negative or too large float to an
    // unsigned integer is undefined. The negated form also turns a value that is not a number into
    // 0.
    if (!(id >= 0.0f && id < kSpawnerExactIds)) return 0;
    return static_cast<uint32_t>(id);
}

// The render step sees where the point stands for the camera, but frames
// come at any rate: it only marks its band in stage (bit per band), and the
// next tick launches once for each band marked.
void SpawnerLaunchMarked(CEffectPrim& prim) {
    const int32_t marked = prim.stage;
    // The marks are cleared before the world is looked up, so they do not pile up and go off
    // together later.
    prim.stage = 0;
    CWorld* world = tal::CurrentWorld();
    if (!world) return;
    for (int b = 0; b < 4; ++b) {
        if (!(marked & (1 << b))) continue;
        const RingBand& band = prim.bands[b];
        const uint32_t id = SpawnerActorId(band.heights[10]);
        CGameActor* actor = id ? world->GetGameActorByAID(id) : nullptr;
        CAbleToMakeEffect* maker = actor ? actor->AsEffectMaker() : nullptr;
        if (!maker) continue;
        CGameObject* effect = maker->LaunchEffect(band.reached[0] == 0 ? kSpawnerEffect : kSpawnerOtherEffect);
        if (!effect) continue;
        // The array exists only for this pass of the loop, so the pointer in the message is valid
        // during the SendMsg call and no longer.
        float at[3] = {band.points[2].x, band.points[2].y, band.points[2].z};
        effect->SendMsg(&prim, CTalEffectBase::kMsgTarget, reinterpret_cast<intptr_t>(at));
    }
}

bool ProcessOrbitSpawner(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    // Launching comes before the points move, so each effect gets the position that was current
    // when the band was marked.
    SpawnerLaunchMarked(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        float& strength = band.heights[13];
        // Ten ticks of 20 bring a strength that began at 0 to 200. Losing 5 per tick after tick
        // 270 or 90 empties it in 40 more, so a band with a nonzero reached[0] stops launching by
        // tick 130.
        if (band.ticks < 11) strength += 20.0f;
        else if (band.ticks > (band.reached[0] == 0 ? 270 : 90)) strength = std::max(strength - 5.0f, 0.0f);
        band.points[1].x += 0.05f;
        // The radius grows by 0.05 per tick but is used as a whole number, so the orbit widens by
        // one unit about every 20 ticks.
        const auto radius = static_cast<float>(PrimToInt(band.points[1].x));
        // One turn takes 60 ticks of 6 degrees. Tick 15 puts the point at (radius, -25, 0), which
        // is 25 units up; with reached[0] = 1 the index is 45 and the point is on the other side
        // at (-radius, -25, 0), so the orbit runs backwards.
        const int i = band.reached[0] == 1 ? 60 - band.ticks % 60 : band.ticks % 60;
        band.points[2] = {GetSin(6 * i) * radius, -25.0f, GetCos(6 * i) * radius};
    }
    return true;
}

void RenderOrbitSpawner(CEffectPrim& prim, const Matrix& /*view*/) {
    for (int b = 0; b < 4; ++b) {
        const RingBand& band = prim.bands[b];
        if (!band.enabled) continue;
        Vector3 square[4];
        SpiralSquareAt(prim, band.size, 45, band.points[2], square);
        // Setting a bit that is already set changes nothing, so several frames between two ticks
        // still lead to one launch. The strength has no visible effect; it only has to be at least
        // 1 here.
        if (square[0].y <= 0.0f && band.ticks < kSpawnerLaunchTicks && PrimToInt(band.heights[13]) > 0)
            prim.stage |= 1 << b;
    }
}

}  // namespace

// Kinds 155 and 170 share one drawing and differ only in the rule their steps pass on. Kind 151
// needs both of its entries, as the step launches only what the render function has marked.
void RegisterSpiralKinds(PrimKindTable& table) {
    table.SetProcess(136, ProcessRisingSpiral);
    table.SetRender(136, RenderRisingSpiral);
    table.SetProcess(150, ProcessRisingDrops);
    table.SetRender(150, RenderRisingDrops);
    table.SetProcess(155, ProcessNarrowSparks);
    table.SetProcess(170, ProcessFreeSparks);
    table.SetRender({155, 170}, RenderWanderingSparks);
    table.SetProcess(159, ProcessIncomingStreaks);
    table.SetRender(159, RenderIncomingStreaks);
    table.SetProcess(151, ProcessOrbitSpawner);
    table.SetRender(151, RenderOrbitSpawner);
}
