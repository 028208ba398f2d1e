// Squares that always face the camera, kept in the four ring bands: rising
// sparks, flashes about a band, motes that call hits, drifting and flying
// motes, flashing motes, a stacked glow, a vortex of growing sprites,
// travelling halos, a glowing billboard and one large plane.
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "effect/prim/PrimRandom.h"
#include "effect/prim/PrimTrig.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The effect a hit mote calls on its target while it flies.
constexpr int kBandSpriteHitEffectId = 506;
// Render flags that RenderGlowBillboard sets on the primitive before drawing the glow; the next
// constant serves the core in the same way.
constexpr int kBandSpriteGlowFlags = 5;
constexpr int kBandSpriteCoreFlags = 0x101;
// Depth argument for the quads of RenderFlashLayers; the other draws in this file leave it at 0.
constexpr uint8_t kBandSpriteDepthPulled = 2;

struct BandSpriteColour {
    uint8_t red, green, blue;
};

constexpr BandSpriteColour kBandSpriteWhite = {255, 255, 255};

// Exactly 1 means on; any other nonzero value is off here.
bool BandSpriteOn(const RingBand& band) { return band.enabled == 1; }

// Without an owner the primitive stays where it was last placed.
void BandSpriteFollowOwner(CEffectPrim& prim) {
    if (prim.owner) prim.SetPos(prim.OwnerPos());
}

// A raised alpha stops at 255 (past it the low byte would wrap to a faint colour).
void BandSpriteAlphaUp(int16_t& alpha, int by, int top = 255) { alpha = static_cast<int16_t>(std::min(alpha + by, top)); }
// The 16-bit versions serve band.alpha. The float versions below serve kinds that keep an alpha
// per mote or layer in the band's heights.
void BandSpriteAlphaDown(int16_t& alpha, int by) { alpha = static_cast<int16_t>(std::max(alpha - by, 0)); }
void BandSpriteAlphaUp(float& alpha, float by) { alpha = std::min(alpha + by, 255.0f); }
void BandSpriteAlphaDown(float& alpha, float by) { alpha = std::max(alpha - by, 0.0f); }

// A float alpha as the quads take it: 0..255, NaN as 0.
int16_t BandSpriteAlpha(float alpha) { return static_cast<int16_t>(std::clamp(PrimToInt(alpha), 0, 255)); }

// Four corners on a circle of radius r at the given angles, turned toward the camera.
struct BandSpriteQuad {
    Vector3 c[4];
};

// The corners are laid out flat around the origin and turned before any centre is added, so the
// turn changes only the way the sprite faces and not its place. The two view angles come from the
// tags of bands 0 and 1, which therefore cannot hold a mode in these kinds.
BandSpriteQuad BandSpriteFaced(const CEffectPrim& prim, float r, const int (&angles)[4]) {
    BandSpriteQuad q;
    for (int k = 0; k < 4; ++k) q.c[k] = {GetCos(angles[k]) * r, 0.0f, GetSin(angles[k]) * r};
    CEffectPrim::RotateCorners(q.c[0], q.c[1], q.c[2], q.c[3], prim.bands[0].tag, prim.bands[1].tag);
    return q;
}

// Corner angles in degrees. Since the radius reaches to the corners, a radius of 10 gives a square
// with sides of about 14.1.
constexpr int kBandSpriteSquare[4] = {45, 135, 225, 315};

// The camera-facing square of radius r about centre.
BandSpriteQuad BandSpriteSquare(const CEffectPrim& prim, float r, const Vector3& centre) {
    BandSpriteQuad q = BandSpriteFaced(prim, r, kBandSpriteSquare);
    for (Vector3& c : q.c) c += centre;
    return q;
}

// Pass absolute as true when the corners already include prim.pos, as those built with
// BandSpriteAlongTilt do, and false when they are relative to it.
void BandSpriteDraw(CEffectPrim& prim, int& faces, const BandSpriteQuad& q, int16_t alpha, const Matrix& view,
                    int16_t blend, int texture, bool absolute, BandSpriteColour colour, uint8_t depth = 0) {
    // An index beyond a char names no texture.
    if (texture < 0 || texture > 127) return;
    prim.AddQuad(faces, alpha, q.c[0], q.c[1], q.c[2], q.c[3], view, blend, static_cast<int8_t>(texture), absolute,
                 colour.red, colour.green, colour.blue, 0.0f, 1.0f, 0.0f, 1.0f, depth);
}

// Corner angles from the first at `first`, each next one less by the pattern:
// 0 a square, 1 and 2 two rhombs; another pattern folds to a line.
void BandSpriteCornerAngles(int first, float pattern, int (&out)[4]) {
    static constexpr int kSteps[3][3] = {{90, 90, 90}, {60, 120, 60}, {130, 50, 130}};
    // The pattern is a float that must match exactly. With first = 45, pattern 1 gives 45, 345,
    // 225 and 165, and pattern 2 gives 45, 275, 225 and 95. An unknown pattern steps by 0, so all
    // four corners coincide and nothing shows.
    const int p = pattern == 0.0f ? 0 : pattern == 1.0f ? 1 : pattern == 2.0f ? 2 : -1;
    out[0] = tal::WrapDegrees(first);
    for (int k = 1; k < 4; ++k) out[k] = tal::WrapDegrees(out[k - 1] - (p < 0 ? 0 : kSteps[p][k - 1]));
}

// The xz distance from pos to a band's first point.
float BandSpriteReach(const CEffectPrim& prim, const RingBand& band) {
    // The first point is a world position in the kinds that use this, hence the subtraction of
    // pos. Height is left out of the distance.
    const float dx = band.points[0].x - prim.pos[0], dz = band.points[0].z - prim.pos[2];
    return std::sqrt(dx * dx + dz * dz);
}

// A point on the line from pos along the band's tilt, 12 units up.
Vector3 BandSpriteAlongTilt(const CEffectPrim& prim, const RingBand& band, float distance) {
    return {prim.pos[0] + GetCos(band.tilt) * distance, prim.pos[1] - 12.0f, prim.pos[2] + GetSin(band.tilt) * distance};
}

// ---- 96: rising sparks ----------------------------------------------------------

bool ProcessDriftSparks(CEffectPrim& prim) {
    // The view angles are refreshed before the sprites are next drawn, as each camera-facing
    // square depends on them.
    prim.UpdateViewAngles();
    for (RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        const int32_t old = band.ticks;
        tal::BandTick(band.ticks);
        // A spark starting at tick 0 gains 5 on 29 ticks and reaches 145, then loses 2 a tick and
        // is dark after 73 more.
        if (old < 29) BandSpriteAlphaUp(band.alpha, 5);
        else BandSpriteAlphaDown(band.alpha, 2);
        // The first value of each pair is the angle read by the sway below; the second is the
        // pair's own stepping state.
        tal::StepWanderPair(band.heights[0], band.heights[1], 3.0f, 2.0f);
        tal::StepWanderPair(band.heights[2], band.heights[3], 3.0f, 2.0f);
        Vector3& p = band.points[2];
        // Up is negative y, so a spark sways sideways only once it is above the base level, by at
        // most 0.03 a tick on each axis. It climbs by amplitude either way.
        if (p.y < 0.0f) {
            p.x += PrimSin(band.heights[0]) * 0.03f;
            p.z += PrimSin(band.heights[2]) * 0.03f;
        }
        p.y -= band.amplitude;
    }
    return true;
}

void RenderDriftSparks(CEffectPrim& prim, const Matrix& view) {
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        const BandSpriteQuad q = BandSpriteSquare(prim, band.size, band.points[2]);
        // Skips a spark whose first corner is still below the base level. Written as a negated
        // test, it also drops a corner that is not a number.
        if (!(q.c[0].y <= 0.0f)) continue;
        // Only the values 2 and 3 of reached[0] tint the spark; the rest leave it white.
        const BandSpriteColour colour = band.reached[0] == 2   ? BandSpriteColour{105, 105, 225}
                                        : band.reached[0] == 3 ? BandSpriteColour{55, 55, 55}
                                                               : kBandSpriteWhite;
        BandSpriteDraw(prim, faces, q, band.alpha, view, 0, 0, false, colour);
    }
}

// ---- 99: flashes about a band ------------------------------------------------------

// The point of each flash of kinds 35 and 99.
constexpr int kBandSpriteFlashPoint[4] = {2, 0, 3, 1};

void RenderFlashLayers(CEffectPrim& prim, const Matrix& view) {
    // Each flash is drawn three times, the later layers larger than the first, with the colours
    // taken from one row of kLayers.
    static constexpr float kScales[3] = {1.0f, 1.2f, 2.0f};
    static constexpr BandSpriteColour kLayers[3][3] = {
        {{100, 100, 255}, {0, 0, 120}, {0, 0, 120}},
        {{90, 90, 80}, {60, 60, 50}, {30, 30, 20}},
        {{255, 100, 100}, {120, 0, 0}, {120, 0, 0}},
    };
    int faces = 0;
    for (RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        // Any value other than 0 and 1 picks the third row, so the index stays within the table.
        const int palette = band.reached[4] == 0 ? 0 : band.reached[4] == 1 ? 1 : 2;
        for (int layer = 0; layer < 3; ++layer) {
            for (int k = 0; k < 4; ++k) {
                // Heights are read in groups of four per flash: [1] is the highest alpha, [2] the
                // texture and [3] the angle about the owner. heights[20] lies beyond the four
                // groups and lifts all of them alike.
                const float* flash = &band.heights[4 * k];
                const float angle = flash[3];
                Vector3& point = band.points[kBandSpriteFlashPoint[k]];
                // Render writes the flash's place back into the band's point, on a circle of
                // radius 4. The height of the point is left as it was.
                point.x = PrimCos(angle) * 4.0f;
                point.z = PrimSin(angle) * 4.0f;
                BandSpriteQuad q = BandSpriteSquare(prim, band.size * kScales[layer], point);
                for (Vector3& c : q.c) c.y -= band.heights[20];
                const int texture = PrimToInt(flash[2]);
                // The angle is compared with the view angle without wrapping, so the test also
                // takes differences beyond 270 either way. An angle of 350 against a view of 10
                // gives 340, which is really 20 degrees off and so counts as front; 200 against 10
                // gives 190 and counts as back.
                const int delta = PrimToInt(angle - static_cast<float>(prim.bands[0].tag));
                const bool front = (delta > -80 && delta < 70) || delta > 270 || delta < -270;
                // The two texture groups show their faces on opposite sides of the owner.
                if (front != (texture == 0 || texture == 2)) {
                    // Swapping both pairs mirrors the quad and reverses the order its corners run
                    // in, so it shows its other side.
                    std::swap(q.c[0], q.c[1]);
                    std::swap(q.c[2], q.c[3]);
                }
                // The alpha cannot exceed the tick count, which fades the flash in: at tick 40 a
                // flash with a limit of 200 is drawn at 40.
                const int16_t alpha = static_cast<int16_t>(std::clamp(std::min(band.ticks, PrimToInt(flash[1])), 0, 255));
                BandSpriteDraw(prim, faces, q, alpha, view, 0, texture, false, kLayers[palette][layer],
                               kBandSpriteDepthPulled);
            }
        }
    }
}

// ---- 109: rising motes that call hits ------------------------------------------------

bool ProcessHitMotes(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    BandSpriteFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        tal::BandTick(band.ticks);
        // This kind keeps its alpha in heights[13], not in band.alpha. Ten ticks of 20 bring it
        // from 0 to 200, and after tick 170 it takes 40 ticks to go dark.
        float& alpha = band.heights[13];
        if (band.ticks <= 10) BandSpriteAlphaUp(alpha, 20.0f);
        if (band.ticks > 170) BandSpriteAlphaDown(alpha, 5.0f);
        // points[1].x serves as a stored angle, not a coordinate.
        float& orbit = band.points[1].x;
        // Both divisions are whole, so the angle rests until tick 30 and then moves by 1 a tick,
        // by 2 from tick 60, by 3 from tick 90 and so on. Starting from 0 it reaches its stop at
        // 359 around tick 161.
        orbit = std::min(orbit + static_cast<float>(band.ticks / 10 / 3), 359.0f);
        const int c = PrimToInt(orbit);
        // As the angle runs from 0 to 359, x goes from -30 to 29 while the mote traces one wave
        // about a height of 40: 60 up at 90 degrees and 20 up at 270. The place is rebuilt from
        // the angle each tick, so no error adds up.
        band.points[2] = {static_cast<float>(c / 6 - 30), -(GetSin(c) * 20.0f) - 40.0f, 0.0f};
    }
    return true;
}

// The actor of an id kept as a float; null for none or an id no actor can have.
CGameActor* BandSpriteActorOf(float id) {
    CWorld* world = tal::CurrentWorld();
    // The range test comes before the cast because converting a float outside the range of
    // uint32_t is undefined. A value that is not a number fails both comparisons and is turned
    // away too.
    if (!world || !(id >= 0.0f && id < 4294967296.0f)) return nullptr;
    return world->GetGameActorByAID(static_cast<uint32_t>(id));
}

void RenderHitMotes(CEffectPrim& prim, const Matrix& view) {
    int faces = 0;
    for (RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        const Vector3 mote = band.points[2];
        // The mote is drawn before the hit is considered, so it shows even when it has no target.
        BandSpriteDraw(prim, faces, BandSpriteSquare(prim, band.size, mote), BandSpriteAlpha(band.heights[13]), view,
                       0, 0, false, {125, 125, 255});
        if (!(mote.y <= 0.0f) || band.ticks >= 180) continue;
        // The target is looked up again from its id on each draw instead of being kept as a
        // pointer, so an actor that has left the world is simply not found.
        CGameActor* target = BandSpriteActorOf(band.heights[10]);
        // This runs in the render step: each draw before tick 180 launches another effect on the
        // target, so the number of hits follows the number of draws.
        CGameObject* effect = target ? target->LaunchEffect(kBandSpriteHitEffectId) : nullptr;
        if (!effect) continue;
        // The array lives only until the end of this loop pass, so the receiver must take the
        // three values during SendMsg and not keep the pointer.
        float at[3] = {mote.x, mote.y, mote.z};
        effect->SendMsg(&prim, CTalEffectBase::kMsgTarget, reinterpret_cast<intptr_t>(at));
    }
}

// ---- 111 and 115: three motes per band -------------------------------------------------

bool ProcessThreeMotes(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    BandSpriteFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        tal::BandTick(band.ticks);
        float* h = band.heights;
        // Six pairs fill heights 0 to 11, two for each mote. Heights 12 to 14 hold the motes'
        // alphas and height 15 the colour style, so the pairs must not run further.
        for (int pair = 0; pair < 6; ++pair) tal::StepWanderPair(h[2 * pair], h[2 * pair + 1], 3.0f, 2.0f);
        for (int m = 12; m <= 14; ++m) {
            // Ticks 1 to 9 raise each alpha by 20 to 180; after tick 30 it falls by 3 a tick and
            // is gone 60 ticks later.
            if (band.ticks < 10) BandSpriteAlphaUp(h[m], 20.0f);
            if (band.ticks > 30) BandSpriteAlphaDown(h[m], 3.0f);
        }
        const float e = band.amplitude;
        // Points 2, 0 and 3 are used in the order of kBandSpriteFlashPoint, so that
        // RenderThreeMotes pairs each one with the right alpha.
        Vector3& rising = band.points[2];
        if (rising.y < 0.0f) {
            rising.x += PrimSin(h[0]) * e;
            rising.z += PrimSin(h[2]) * e;
        }
        rising.y -= e;
        // This mote sinks at the rate the first one climbs and sways the opposite way. Once it is
        // down to the base level the sway stops.
        Vector3& sinking = band.points[0];
        if (sinking.y < 0.0f) {
            sinking.x -= PrimSin(h[4]) * e;
            sinking.z -= PrimSin(h[6]) * e;
        }
        sinking.y += e;
        // The third mote keeps its height and drifts only sideways, by up to 1.2 times amplitude.
        Vector3& level = band.points[3];
        if (level.y < 0.0f) {
            level.x += PrimSin(h[8]) * 1.2f * e;
            level.z -= PrimSin(h[10]) * 1.2f * e;
        }
    }
    return true;
}

bool ProcessFlyingMotes(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    BandSpriteFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        tal::BandTick(band.ticks);
        const float d = band.amplitude;
        for (int m = 0; m < 3; ++m) {
            // Each mote has a fixed heading, two angles kept four heights apart, and is carried
            // along it by amplitude units a tick.
            const float azimuth = band.heights[4 * m], elevation = band.heights[4 * m + 2];
            Vector3& p = band.points[kBandSpriteFlashPoint[m]];
            // The step is split by elevation: at 0 all of it goes along the ground, at 90 all of
            // it goes up. An azimuth of 0 heads along positive z, because sine drives x and cosine
            // drives z.
            const float ground = PrimCos(elevation) * d;
            p.y -= PrimSin(elevation) * d;
            p.x += PrimSin(azimuth) * ground;
            p.z += PrimCos(azimuth) * ground;
        }
        if (band.ticks > 25) {
            // Losing a tenth of the speed each tick lets the motes glide to a halt: from tick 26
            // on they cover at most ten more times the amplitude they flew with.
            band.amplitude *= 0.9f;
            for (int m = 12; m <= 14; ++m) BandSpriteAlphaDown(band.heights[m], 6.0f);
        }
    }
    return true;
}

void RenderThreeMotes(CEffectPrim& prim, const Matrix& view) {
    static constexpr BandSpriteColour kStyles[4] = {{80, 80, 255}, {255, 200, 200}, {255, 160, 160}, {255, 120, 120}};
    static constexpr BandSpriteColour kMixed[3] = {{40, 40, 255}, {10, 10, 255}, {70, 70, 255}};
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        const float style = band.heights[15];
        // The style is matched exactly. Styles 0 to 3 colour all three motes alike, style 4 gives
        // each its own blue from kMixed, and a band with any other value draws nothing.
        const int s = style == 0.0f ? 0 : style == 1.0f ? 1 : style == 2.0f ? 2 : style == 3.0f ? 3 : style == 4.0f ? 4 : -1;
        if (s < 0) continue;
        for (int m = 0; m < 3; ++m) {
            const BandSpriteQuad q = BandSpriteSquare(prim, band.size, band.points[kBandSpriteFlashPoint[m]]);
            // A mote whose first corner has dropped below the base level is left out, which hides
            // the sinking mote once it is down.
            if (!(q.c[0].y <= 0.0f)) continue;
            BandSpriteDraw(prim, faces, q, BandSpriteAlpha(band.heights[12 + m]), view, 0, 0, false,
                           s == 4 ? kMixed[m] : kStyles[s]);
        }
    }
}

// ---- 130: floating motes with flashes -----------------------------------------------------

// One mote's brightness and flash counter are signed bytes kept in reached.
int8_t BandSpriteByte(uint8_t value) { return static_cast<int8_t>(value); }

// Fades a mote that drifted beyond the limit and restarts it once dark (a
// centred one at the centre, the others at random); one within reach may flash.
void BandSpriteMoteStep(RingBand& band, Vector3& p, uint8_t& brightness, uint8_t& flash, bool centred, int limit,
                        int chance) {
    // The clamp keeps the value within a range where std::abs cannot overflow.
    const int x = std::abs(std::clamp(PrimToInt(p.x), -1000000, 1000000));
    const int z = std::abs(std::clamp(PrimToInt(p.z), -1000000, 1000000));
    // While x is below 30 only z is tested, since such an x is within either limit used here; from
    // 30 on, x alone decides. With x = 10 and z = 35 the test value is 35, beyond a limit of 29,
    // and the mote fades.
    const int test = x < 30 ? z : x;
    // A centred mote moves only up and down, so its age is what ends its round.
    if (test > limit || (centred && band.ticks > 3000)) {
        // ProcessFlashMotes has already added 1 in the same tick, so the net loss is 1 a tick: a
        // mote at the full 120 needs 118 ticks before it restarts.
        const int dimmed = BandSpriteByte(brightness) - 2;
        brightness = static_cast<uint8_t>(std::max(dimmed, -128));
        if (dimmed <= 1) {
            if (centred) {
                p = {};
                // Without this reset the band would still count as too old, and the mote would
                // never brighten again.
                band.ticks = 0;
            } else {
                // New places fall on whole units from -15 to 15 on each axis, well within reach,
                // so the mote brightens again from the next tick.
                p.x = static_cast<float>(tal::PrimRandMod(31) - 15);
                p.z = static_cast<float>(tal::PrimRandMod(31) - 15);
            }
        }
        return;
    }
    // On average one tick in `chance` starts a flash, provided the mote is brighter than 100 and
    // has none running. The random number is drawn first, so the random sequence moves on whether
    // or not the other conditions hold.
    if (tal::PrimRandMod(chance) == 0 && BandSpriteByte(brightness) > 100 && flash == 0) flash = 1;
    const int c = BandSpriteByte(flash);
    if (c <= 0) return;
    flash = static_cast<uint8_t>(c + 1);
    const int b = BandSpriteByte(brightness);
    // The counter times the flash: 1 to 89 dims by 6 a tick down to 0, 90 to 118 brightens by 4 up
    // to 120, and 119 clears the counter so a new flash may start. The steady gain of 1 in
    // ProcessFlashMotes comes on top of both.
    if (c <= 89 || c >= 127) brightness = static_cast<uint8_t>(std::max(b - 6, 0));
    else if (c >= 119) flash = 0;
    else brightness = static_cast<uint8_t>(std::min(b + 4, 120));
}

bool ProcessFlashMotes(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    BandSpriteFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        // Ticks advance before the test, so here a band that is off goes on counting.
        tal::BandTick(band.ticks);
        if (!BandSpriteOn(band)) continue;
        const bool centred = band.reached[0] == 1;
        for (int m = 0; m < 4; ++m) {
            // A centred band has a single mote, so only its first brightness is raised.
            if (m > 0 && centred) break;
            uint8_t& b = band.reached[11 + m];
            b = static_cast<uint8_t>(std::min(BandSpriteByte(b) + 1, 120));
        }
        const float d = centred ? 0.03f : 0.05f;
        float* h = band.heights;
        // Eight pairs fill heights 0 to 15, two for each of the four motes; the even heights are
        // the angles read below.
        for (int pair = 0; pair < 8; ++pair) tal::StepWanderPair(h[2 * pair], h[2 * pair + 1], 3.0f, 2.0f);
        Vector3& first = band.points[2];
        if (centred) {
            first.y += PrimSin(h[0]) * d;
        } else {
            first.x += PrimSin(h[0]) * d;
            first.z += PrimSin(h[2]) * d;
        }
        // Brightness is kept in reached[11] to [14] and the flash counters in reached[7] to [10],
        // in the order the motes are stepped. A centred mote flashes far more often, at 1 in 20
        // against 1 in 125.
        BandSpriteMoteStep(band, first, band.reached[11], band.reached[7], centred, 29, centred ? 20 : 125);
        // A centred mote ends the step for this and every later band.
        if (centred) return true;
        Vector3& second = band.points[0];
        second.x -= PrimSin(h[4]) * d;
        second.z -= PrimSin(h[6]) * d;
        BandSpriteMoteStep(band, second, band.reached[12], band.reached[8], false, 29, 125);
        Vector3& third = band.points[3];
        third.x += PrimSin(h[8]) * d;
        third.z -= PrimSin(h[10]) * d;
        BandSpriteMoteStep(band, third, band.reached[13], band.reached[9], false, 30, 125);
        Vector3& fourth = band.points[1];
        fourth.x -= PrimSin(h[12]) * d;
        fourth.z += PrimSin(h[14]) * d;
        BandSpriteMoteStep(band, fourth, band.reached[14], band.reached[10], false, 30, 125);
    }
    return true;
}

void RenderFlashMotes(CEffectPrim& prim, const Matrix& view) {
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        // The value in reached[5] only picks a colour; values other than 7, 8 and 10 share the
        // last one.
        const BandSpriteColour colour = band.reached[5] == 7    ? BandSpriteColour{250, 70, 100}
                                        : band.reached[5] == 8  ? BandSpriteColour{250, 250, 10}
                                        : band.reached[5] == 10 ? BandSpriteColour{250, 250, 250}
                                                                : BandSpriteColour{70, 120, 100};
        for (int m = 0; m < 4; ++m) {
            // Read as a signed byte, the brightness can be below 0 after fading, and is then taken
            // as dark.
            const int brightness = std::max<int>(BandSpriteByte(band.reached[11 + m]), 0);
            const BandSpriteQuad q = BandSpriteSquare(prim, band.size, band.points[kBandSpriteFlashPoint[m]]);
            // Brightness stops at 120, so doubling it gives an alpha of at most 240.
            BandSpriteDraw(prim, faces, q, static_cast<int16_t>(2 * brightness), view, 0, 0, false, colour);
        }
    }
}

// ---- 131: stacked glow ------------------------------------------------------------------------

bool ProcessStackedGlow(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    // Only the setting of band 0 is read, and it decides for the whole primitive whether it moves
    // with its owner.
    if (prim.bands[0].reached[4] == 1) BandSpriteFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        tal::BandTick(band.ticks);
        float* layer = band.heights;
        if (band.ticks < 20) {
            // Layer i rises by 13 a tick to a top of 50 + 20 * i: layer 1 stops at 70 after six
            // ticks, while layer 10 climbs through all 19 ticks to 247.
            for (int i = 1; i <= 10; ++i) layer[i] = std::min(layer[i] + 13.0f, 50.0f + 20.0f * static_cast<float>(i));
        } else {
            // Layer 10 is left out, so it shines on alone after the others have faded and begins
            // to fade itself only after tick 100.
            for (int i = 1; i <= 9; ++i) BandSpriteAlphaDown(layer[i], 5.0f);
        }
        if (band.ticks > 100) {
            BandSpriteAlphaDown(layer[10], 5.0f);
            // While the last layer fades, this growth adds to the one below, making about 2% a
            // tick.
            if (layer[10] > 0.0f) band.size *= 1.01f;
        }
        band.size *= 1.01f;
    }
    return true;
}

void RenderStackedGlow(CEffectPrim& prim, const Matrix& view) {
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        const bool tight = band.reached[4] == 2;
        // heights[0] is the sideways offset of the glow, not a layer, which is why the layers
        // count from 1.
        const Vector3 centre(band.heights[0], tight ? -40.0f : -30.0f, 0.0f);
        // Layer 10 is drawn first and is the smallest, at the band's plain size. The rings widen
        // towards layer 1, which is 9 units larger when tight and 27 units larger otherwise.
        for (int i = 10; i >= 1; --i) {
            const int alpha = std::min(PrimToInt(band.heights[i]), 255);
            if (alpha <= 0) continue;
            const float fi = static_cast<float>(i);
            const float r = tight ? band.size + 10.0f - fi : band.size + 30.0f - 3.0f * fi;
            const BandSpriteColour colour = i == 10 ? BandSpriteColour{55, 55, 255} : BandSpriteColour{5, 5, 255};
            BandSpriteDraw(prim, faces, BandSpriteSquare(prim, r, centre), static_cast<int16_t>(alpha), view, 0,
                           band.reached[0], false, colour);
        }
    }
}

// ---- 133: vortex of growing sprites ---------------------------------------------------------------

bool ProcessVortexFrames(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    // Only band 0 is advanced here, though RenderVortexLayers draws each band that is on.
    RingBand& band = prim.bands[0];
    if (!BandSpriteOn(band)) return true;
    tal::BandTick(band.ticks);
    // The frame changes every fourth tick. The test uses >=, so a primitive with no textures stays
    // at frame 0.
    if (band.ticks % 4 == 0) {
        ++band.reached[0];
        if (band.reached[0] >= prim.textureCount) band.reached[0] = 0;
    }
    if (band.ticks < 30) BandSpriteAlphaUp(band.alpha, 10);
    // The alpha is full by tick 26, holds until tick 80 and then takes 85 ticks to fade from 255.
    if (band.ticks > 80) BandSpriteAlphaDown(band.alpha, 3);
    band.alpha = std::clamp<int16_t>(band.alpha, 0, 255);
    return true;
}

void RenderVortexLayers(CEffectPrim& prim, const Matrix& view) {
    const uint8_t style = prim.bands[0].reached[2];
    // Styles other than these three draw nothing; 4 has its own branch below, and 0 and 3 are
    // drawn alike.
    if (style != 0 && style != 3 && style != 4) return;
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!BandSpriteOn(band) || band.alpha < 1) continue;
        int angles[4];
        BandSpriteCornerAngles(band.arc, band.heights[10], angles);
        // The sprites stand at i twelfths of the way to the band's first point: the first at a
        // third, i = 12 on the point itself and the last about 1.4 times as far.
        const float reach = BandSpriteReach(prim, band) / 12.0f;
        const float shimmer = PrimSin(band.heights[8]) * band.size * 0.05f;
        for (int i = 4; i <= 17; ++i) {
            const float fi = static_cast<float>(i);
            // Size grows faster than distance, which gives the funnel its flare: about 0.29 of the
            // band's size at i = 4 and 1.53 at i = 17. The shimmer adds up to 5% of the size to
            // each sprite alike.
            const float s = fi * band.size / 14.0f * (fi + 46.0f) / 50.0f + shimmer;
            BandSpriteQuad q = BandSpriteFaced(prim, s, angles);
            const Vector3 centre = BandSpriteAlongTilt(prim, band, reach * fi);
            for (Vector3& c : q.c) c += centre;
            if (style == 4) {
                // Adding i gives neighbouring sprites successive frames, so the animation runs
                // along the funnel. With no textures the index becomes -1, which avoids a
                // remainder by zero and makes BandSpriteDraw skip the quad.
                const int texture = prim.textureCount > 0 ? (band.reached[0] + i) % prim.textureCount : -1;
                BandSpriteDraw(prim, faces, q, band.alpha, view, 0, texture, true, {255, 150, 150});
            } else {
                BandSpriteDraw(prim, faces, q, band.alpha, view, 1, band.reached[0], true, kBandSpriteWhite);
            }
        }
    }
}

// ---- 134: travelling halos ------------------------------------------------------------------------

bool ProcessTravelHalos(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    for (RingBand& band : prim.bands) {
        if (!BandSpriteOn(band)) continue;
        tal::BandTick(band.ticks);
        // In this kind arc is the spin of the halo and no sweep: it is passed on as the angle of
        // the first corner.
        band.arc = static_cast<int16_t>(tal::WrapDegrees(band.arc + 1));
        // Ticks 1 to 9 bring the alpha from 0 to 225, and from tick 41 it takes 45 ticks to fade.
        if (band.ticks < 10) BandSpriteAlphaUp(band.alpha, 25);
        if (band.ticks > 40) BandSpriteAlphaDown(band.alpha, 5);
        band.alpha = std::clamp<int16_t>(band.alpha, 0, 255);
    }
    return true;
}

void RenderTravelHalos(CEffectPrim& prim, const Matrix& view) {
    static constexpr BandSpriteColour kStyles[4] = {{55, 55, 255}, {105, 105, 255}, {75, 75, 255}, {85, 85, 255}};
    const uint8_t style = prim.bands[0].reached[2];
    if (style > 3) return;
    int faces = 0;
    for (const RingBand& band : prim.bands) {
        if (!BandSpriteOn(band) || band.alpha <= 0) continue;
        int angles[4];
        BandSpriteCornerAngles(band.arc, band.heights[10], angles);
        const float r = band.size + band.size * 0.05f * PrimSin(band.heights[8]);
        // A travel time of 0 ticks would divide by zero: the halo arrives in one.
        const int travel = std::max<int>(band.reached[5], 1);
        // The distance grows evenly with the ticks: with a reach of 100 and a travel time of 20,
        // tick 10 puts the halo at 50. It is not capped, so the halo flies on past the point until
        // it has faded.
        const float step = BandSpriteReach(prim, band) / static_cast<float>(travel) * static_cast<float>(band.ticks);
        // The five halos differ only in place, so the turned shape is built once and copied.
        const BandSpriteQuad shape = BandSpriteFaced(prim, r, angles);
        for (int k = 0; k < 5; ++k) {
            // Each follower trails the one before by 2 units, and none falls behind the starting
            // point; at the outset all five lie together there.
            const Vector3 centre = BandSpriteAlongTilt(prim, band, std::max(step - 2.0f * static_cast<float>(k), 0.0f));
            BandSpriteQuad q = shape;
            for (Vector3& c : q.c) c += centre;
            // Followers are far dimmer than the leader: at an alpha of 225 the five are drawn at
            // 225, 105, 85, 65 and 45.
            const int alpha = k == 0 ? band.alpha : std::max(band.alpha - 20 * k - 100, 0);
            BandSpriteDraw(prim, faces, q, static_cast<int16_t>(alpha), view, 0, band.reached[0], true, kStyles[style]);
        }
    }
}

// ---- 171: a glowing billboard ------------------------------------------------------------------------

bool ProcessGlowBillboard(CEffectPrim& prim) {
    RingBand& band = prim.bands[0];
    if (!BandSpriteOn(band)) return true;
    prim.UpdateViewAngles();
    BandSpriteFollowOwner(prim);
    tal::BandTick(band.ticks);
    // heights[9] remembers the direction of the pulse: 0 while brightening, anything else while
    // dimming.
    float& falling = band.heights[9];
    if (falling == 0.0f) {
        const int alpha = band.alpha + 4;
        band.alpha = static_cast<int16_t>(std::min(alpha, 255));
        // The turn is decided on the value before it is capped. Rising by 4 from 0, the 64th tick
        // gives 256 and turns the pulse; falling by 2 from 255, the 128th gives -1 and turns it
        // back.
        if (alpha > 255) falling = 1.0f;
    } else {
        const int alpha = band.alpha - 2;
        band.alpha = static_cast<int16_t>(std::max(alpha, 0));
        if (alpha < 0) falling = 0.0f;
    }
    const float* h = band.heights;
    // The centre lies on a circle of radius 15 at the angle in heights[6] and at the height in
    // heights[7], with a sway of at most one unit on each axis from the angles in heights 0, 2 and
    // 4.
    band.points[0] = {PrimSin(h[0]) + 15.0f * PrimSin(h[6]), PrimSin(h[4]) + h[7],
                      PrimSin(h[2]) + 15.0f * PrimCos(h[6])};
    return true;
}

void RenderGlowBillboard(CEffectPrim& prim, const Matrix& view) {
    const RingBand& band = prim.bands[0];
    if (!BandSpriteOn(band)) return;
    int faces = 0;
    const float shimmer = band.size * 0.05f * PrimSin(band.heights[8]);
    // The glow swells with its alpha, from the band's own size at 0 to 1.2 times that size at 255,
    // and shares the core's shimmer so the two move together.
    const float glow = band.size * (1.0f + 0.2f * static_cast<float>(band.alpha) / 255.0f) + shimmer;
    // The glow sits a hair behind the core.
    Matrix behind = view;
    behind.AppendTranslation({0.0f, 0.0f, 0.01f});
    // The flags belong to the primitive, not to the quad, so they have to be set before each of
    // the two draws; the core's flags remain set afterwards.
    prim.renderFlags = kBandSpriteGlowFlags;
    BandSpriteDraw(prim, faces, BandSpriteSquare(prim, glow, band.points[0]), band.alpha, behind, 0, 0, false,
                   {180, 180, 180});
    prim.renderFlags = kBandSpriteCoreFlags;
    // The core is drawn at full alpha throughout; the pulse shows in the glow alone.
    BandSpriteDraw(prim, faces, BandSpriteSquare(prim, band.size + shimmer, band.points[0]), 255, view, 0, 0, false,
                   kBandSpriteWhite);
}

// ---- 172: a large camera-facing plane ---------------------------------------------------------------------

void RenderGiantPlane(CEffectPrim& prim, const Matrix& view) {
    const RingBand& band = prim.bands[0];
    if (!BandSpriteOn(band) || band.alpha < 1) return;
    // A square of 400 by 400 units. Its offset of 10 up is part of the corners when they are
    // turned, so unlike the sprites above it swings round with the view.
    BandSpriteQuad q{{{-200.0f, -10.0f, -200.0f}, {200.0f, -10.0f, -200.0f}, {200.0f, -10.0f, 200.0f},
                      {-200.0f, -10.0f, 200.0f}}};
    CEffectPrim::RotateCorners(q.c[0], q.c[1], q.c[2], q.c[3], prim.bands[0].tag, prim.bands[1].tag);
    // The packed colour's bytes are read from the lowest up as red, green, blue.
    const uint32_t packed = prim.packedColor;
    // A packed value of 0x336699 gives red 153, green 102 and blue 51. The top byte is not used,
    // as transparency comes from the band's alpha.
    const BandSpriteColour colour = {static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
                                     static_cast<uint8_t>((packed >> 16) & 0xFF)};
    int faces = 0;
    BandSpriteDraw(prim, faces, q, band.alpha, view, 1, 0, false, colour);
}

}  // namespace

// Kinds 111 and 115 move in their own ways but keep alphas, points and style in the same places,
// so one renderer serves both. Kinds 99 and 172 are given only a render step here.
void RegisterBandSpriteKinds(PrimKindTable& table) {
    table.SetProcess(96, ProcessDriftSparks);
    table.SetProcess(109, ProcessHitMotes);
    table.SetProcess(111, ProcessThreeMotes);
    table.SetProcess(115, ProcessFlyingMotes);
    table.SetProcess(130, ProcessFlashMotes);
    table.SetProcess(131, ProcessStackedGlow);
    table.SetProcess(133, ProcessVortexFrames);
    table.SetProcess(134, ProcessTravelHalos);
    table.SetProcess(171, ProcessGlowBillboard);
    table.SetRender(96, RenderDriftSparks);
    table.SetRender(99, RenderFlashLayers);
    table.SetRender(109, RenderHitMotes);
    table.SetRender({111, 115}, RenderThreeMotes);
    table.SetRender(130, RenderFlashMotes);
    table.SetRender(131, RenderStackedGlow);
    table.SetRender(133, RenderVortexLayers);
    table.SetRender(134, RenderTravelHalos);
    table.SetRender(171, RenderGlowBillboard);
    table.SetRender(172, RenderGiantPlane);
}
