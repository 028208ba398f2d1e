// Solid-looking shapes of textured quads, one per band: a half-dome shield
// before the owner's actor (61), an open box whose height pulses (64), a
// five-sided pillar (66) and tube (69) between two points, and boxes whose
// walls rise out of the ground with a bright segment running round them (90).
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// These two are AddQuad blend modes: 0 adds to the background, 1 covers it by alpha. An owner's
// primDestBlendOverride replaces the destination factor of either.
constexpr int16_t kQuadSolidAdditive = 0;
constexpr int16_t kQuadSolidAlphaBlend = 1;
// Has to equal kQuadDepthFront, the value AddQuad tests for, which is private to its own file.
constexpr uint8_t kQuadSolidInFront = 1;
// Kind 90 counts no further than this.
constexpr int32_t kQuadSolidWallTickCap = 29000;
// Kind 90 starts to sink only while its end tick is still the launcher's far one.
constexpr int kQuadSolidFarEndTick = 2000;

struct QuadSolidColour {
    uint8_t red, green, blue;
};

// A quad of the solids: the whole texture, v0 = 0 and v1 = 1.
void QuadSolidQuad(CEffectPrim& prim, int& faceCounter, int alpha, const Vector3& a, const Vector3& b, const Vector3& c,
               const Vector3& d, const Matrix& view, int16_t blendMode, bool absolute, QuadSolidColour colour,
               int8_t textureIndex = 0, uint8_t depthMode = 0) {
    prim.AddQuad(faceCounter, static_cast<int16_t>(alpha), a, b, c, d, view, blendMode, textureIndex, absolute,
                 colour.red, colour.green, colour.blue, 0.0f, 1.0f, 0.0f, 1.0f, depthMode);
}

// AddQuad keeps only the low byte of alpha, so an unclamped -2 would come out as 254, nearly
// solid, instead of 0.
void QuadSolidAlphaTo(RingBand& band, int alpha) { band.alpha = static_cast<int16_t>(std::clamp(alpha, 0, 255)); }

// The band's own signed test of its switch.
bool QuadSolidSwitchedOn(const RingBand& band) { return static_cast<int8_t>(band.enabled) > 0; }

// ---- Kind 61: shield dome ----------------------------------------------------

// The facing of the actor whose effect owns the primitive; the effect's own
// facing when that actor is not in the world.
float QuadSolidOwnerFacing(const CEffectPrim& prim) {
    if (!prim.owner) return prim.angle;
    if (prim.owner->masterGid != 0)
        if (CWorld* world = tal::CurrentWorld())
            if (const CGameActor* actor = world->GetGameActorByAID(prim.owner->masterGid)) return actor->angle;
    return prim.owner->angle;
}

// A type 1 band starting at tick 0 takes the owner's facing once and then spins 10 degrees per
// call, a full turn in 36; the other types follow the facing on each call. Alpha climbs by 20
// early on, so 0 reaches 100 in five steps. After tick 26 it drops by 6, so 100 is gone in 17
// steps.
bool ProcessShieldDome(CEffectPrim& prim) {
    prim.SetPos(prim.OwnerPos());
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        const int32_t before = band.ticks;
        tal::BandTick(band.ticks);
        if (before >= 1 && band.reached[0] == 1) {
            band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle + 10));
        } else {
            band.startAngle = static_cast<int16_t>(tal::WrapDegrees(PrimToInt(QuadSolidOwnerFacing(prim) + 270.0f)));
        }
        if (band.ticks < 10 && band.alpha < 100) band.alpha = static_cast<int16_t>(band.alpha + 20);
        if (band.ticks > 26) {
            band.heights[0] += 0.1f;
            if (band.alpha > 0) QuadSolidAlphaTo(band, band.alpha - 6);
        }
    }
    return true;
}

struct QuadSolidShell {
    QuadSolidColour colour;
    int8_t texture;
    int16_t blendMode;
};

// Each band is three nested shells of flat panels: three rows at elevations -45, 0 and 45 by five
// columns across 180 degrees, which makes 45 quads or 90 faces. Negative y is up, so the -45 row
// is the top one.
void RenderShieldDome(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        QuadSolidColour c1{205, 255, 205}, c2{155, 255, 155}, c3{225, 255, 225};
        switch (band.reached[0]) {
        case 3: c1 = c2 = c3 = {255, 100, 0}; break;
        case 2: c1 = c2 = c3 = {255, 155, 0}; break;
        case 4: c1 = c2 = c3 = {255, 150, 255}; break;
        case 5: c1 = c2 = c3 = {100, 100, 255}; break;
        default: break;
        }
        const bool plainOuter = band.reached[0] == 5;
        const QuadSolidShell shells[3] = {{c1, 0, kQuadSolidAdditive},
                                      {c2, 0, kQuadSolidAdditive},
                                      {c3, static_cast<int8_t>(plainOuter ? 0 : 1),
                                       plainOuter ? kQuadSolidAdditive : kQuadSolidAlphaBlend}};
        const int a = band.startAngle;
        const float r = band.amplitude;
        // heights[0] widens the third radius alone, so the outer shell lifts away from the other
        // two while the dome fades.
        const float radii[3] = {r, r + 0.2f, r + 0.4f + band.heights[0]};
        for (int k = 0; k < 3; ++k) {
            const int phi = 45 * (k - 1);
            const int psi = phi + 90;
            // Half a panel's edge: 3 in the middle row and 2 in the rows above and below, where
            // the ring round the dome is narrower.
            const int h = 3 - std::abs(k - 1);
            band.size = static_cast<float>(h);
            const float cphi = GetCos(phi), sphi = GetSin(phi);
            for (int e = 0; e <= 180; e += 45) {
                // theta runs from a - 90 to a + 90, so the middle column sits at the band's start
                // angle. lambda lies a quarter turn behind theta and gives the level tangent t.
                const int theta = tal::WrapDegrees(a + e - 90);
                const int lambda = tal::WrapDegrees(a + e - 180);
                const Vector3 t = Vector3{GetCos(lambda), 0.0f, GetSin(lambda)} * static_cast<float>(h);
                // This second tangent is at right angles to both t and the radius, so each panel
                // lies flat against the sphere. In the middle row psi is 90 and it reduces to (0,
                // 3, 0).
                const Vector3 u = Vector3{-GetCos(psi) * GetSin(lambda), GetSin(psi), GetCos(psi) * GetCos(lambda)} *
                                  static_cast<float>(h);
                for (int s = 0; s < 3; ++s) {
                    const float big = radii[s];
                    const float y = s == 0 ? r * sphi - r - 2.0f : big * sphi - r;
                    const Vector3 centre{big * cphi * GetCos(theta), y, big * cphi * GetSin(theta)};
                    const QuadSolidShell& shell = shells[s];
                    QuadSolidQuad(prim, faceCounter, band.alpha, centre + t + u, centre - t + u, centre - t - u,
                              centre + t - u, view, shell.blendMode, false, shell.colour, shell.texture);
                }
            }
        }
    }
}

// ---- Kind 64: pulsing box ----------------------------------------------------

bool ProcessPulseBox(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        band.arc = static_cast<int16_t>(tal::WrapDegrees(band.arc + 1));
        if (band.ticks > band.tag) QuadSolidAlphaTo(band, band.alpha - 2);
        // The height swings between 0.3 and 1.0 of the amplitude: for 10 it is 10 at arc 90 and 3
        // at arc 270. arc moves one degree per call, which makes a cycle of 360 calls.
        band.heights[2] = band.amplitude * 0.65f + band.amplitude * 0.35f * GetSin(band.arc);
        if (band.ticks < 90) band.heights[2] *= GetSin(band.ticks);
        if (band.heights[3] == 4.0f) {
            // heights[6] holds the direction: 0 while the blue share climbs to 200, 1 while it
            // falls to 0. The value is set to the limit together with the turn, so it does not
            // overshoot.
            float& blue = band.heights[5];
            if (band.heights[6] == 0.0f) {
                blue += 1.0f;
                if (blue > 200.0f) blue = 200.0f, band.heights[6] = 1.0f;
            } else {
                blue -= 1.0f;
                if (blue < 0.0f) blue = 0.0f, band.heights[6] = 0.0f;
            }
        }
    }
    return true;
}

void RenderPulseBox(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const float style = band.heights[3];
        QuadSolidColour colour{255, 255, 255};
        int16_t blendMode = kQuadSolidAlphaBlend;
        if (style == 0.0f) {
            blendMode = kQuadSolidAdditive;
        } else if (style == 1.0f) {
            colour = {235, 255, 235};
        } else if (style == 2.0f) {
            colour = {80, 80, 80};
        } else if (style == 4.0f) {
            // The sum has to fit a byte: as heights[5] reaches 200, heights[4] can be 55 at most.
            colour.blue = static_cast<uint8_t>(PrimToInt(band.heights[4] + band.heights[5]));
        } else {
            continue;  // no look of its own
        }
        const float ca = GetCos(band.startAngle), sa = GetSin(band.startAngle);
        const float hx = band.heights[0], hz = band.heights[1];
        auto base = [&](float x, float z) { return Vector3{x * ca - z * sa, -1.0f, x * sa + z * ca}; };
        Vector3* b = band.points;
        b[0] = base(hx, hz);
        b[1] = base(hx, -hz);
        b[2] = base(-hx, -hz);
        b[3] = base(-hx, hz);
        const Vector3 up{0.0f, -band.heights[2], 0.0f};
        for (int i = 0; i < 4; ++i) {
            const Vector3& from = b[i];
            const Vector3& to = b[(i + 1) % 4];
            QuadSolidQuad(prim, faceCounter, band.alpha, from, to, to + up, from + up, view, blendMode, false, colour);
        }
        if (style == 2.0f) {
            // Style 2 adds two walls across the diagonals at double alpha, capped because AddQuad
            // would cut 300 down to 44.
            const int diagonalAlpha = std::min(2 * band.alpha, 255);
            QuadSolidQuad(prim, faceCounter, diagonalAlpha, b[0], b[2], b[2] + up, b[0] + up, view, blendMode, false,
                      colour);
            QuadSolidQuad(prim, faceCounter, diagonalAlpha, b[1], b[3], b[3] + up, b[1] + up, view, blendMode, false,
                      colour);
        }
    }
}

// ---- Kind 66: five-sided pillar ----------------------------------------------

bool ProcessPentaPillar(CEffectPrim& prim) {
    for (int i = 0; i < 4; ++i) {
        RingBand& band = prim.bands[i];
        if (!QuadSolidSwitchedOn(band)) continue;
        tal::BandTick(band.ticks);
        band.startAngle = static_cast<int16_t>(tal::WrapDegrees(band.startAngle));
        const int type = band.reached[0];
        // Types from 11 up gain 1 per tick until tick 40, and all of them but 13 lose 1 per tick
        // after tick 140: from 0 the alpha reaches 40 and is gone by tick 180. Lower types keep
        // the alpha they have.
        if (type >= 11) {
            int alpha = band.alpha;
            if (band.ticks <= 40) alpha += 1;
            if (type != 13 && band.ticks > 140) alpha -= 1;
            QuadSolidAlphaTo(band, alpha);
        }
        // Bands 1 and 3 breathe about their base radius.
        if (i % 2 == 1) band.amplitude = band.heights[0] + 0.5f * GetSin(band.ticks % 720 / 2);
    }
    return true;
}

void RenderPentaPillar(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0) continue;
        const float r = band.amplitude;
        const Vector3 upper = band.points[1], lower = band.points[3];
        const QuadSolidColour colour = band.reached[0] == 13 ? QuadSolidColour{80, 80, 255} : QuadSolidColour{230, 255, 230};
        Vector3 lastUpper, lastLower;
        // Six steps make five walls: step 0 only stores the first edge, and step 5 comes back to
        // the start angle and closes the ring.
        for (int i = 0; i <= 5; ++i) {
            const int g = tal::WrapDegrees(band.startAngle + 72 * i);
            const Vector3 around{r * GetCos(g), 0.0f, r * GetSin(g)};
            const Vector3 nowUpper = upper + around, nowLower = lower + around;
            if (i >= 1)
                QuadSolidQuad(prim, faceCounter, band.alpha, lastUpper, nowUpper, nowLower, lastLower, view,
                          kQuadSolidAdditive, true, colour);
            lastUpper = nowUpper;
            lastLower = nowLower;
        }
    }
}

// ---- Kind 69: five-sided tube ------------------------------------------------

bool ProcessPentaTube(CEffectPrim& prim) {
    for (RingBand& band : prim.bands) {
        if (!QuadSolidSwitchedOn(band)) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        const float style = band.heights[4];
        int alpha = band.alpha;
        // Style 5 gains 8 for 20 ticks, 160 from 0, then loses 2 a tick and lasts to tick 100.
        // Style 2 peaks at 10 on tick 5, the others at 40, and both are gone by tick 15.
        if (style == 5.0f) {
            alpha += band.ticks <= 20 ? 8 : -2;
        } else if (band.ticks <= 5) {
            alpha += style == 2.0f ? 2 : 8;
        } else {
            alpha -= style == 2.0f ? 1 : 4;
        }
        QuadSolidAlphaTo(band, alpha);
        // Only x and z follow the start angle and the length; the far end keeps its own y, so a
        // tube can slope.
        band.points[1].x = band.points[0].x + band.size * GetCos(band.startAngle);
        band.points[1].z = band.points[0].z + band.size * GetSin(band.startAngle);
    }
    return true;
}

struct QuadSolidTubeLayer {
    QuadSolidColour colour;
    uint8_t depthMode;
};

QuadSolidTubeLayer QuadSolidTubeLook(float style, bool outer) {
    if (style == 2.0f) return {{255, 255, 255}, 0};
    if (style == 3.0f) return {{255, 89, 182}, 0};
    if (style == 4.0f) return {{55, 55, 255}, kQuadSolidInFront};
    if (style == 5.0f) return {{55, 55, 55}, kQuadSolidInFront};
    return {{255, 255, static_cast<uint8_t>(outer ? 200 : 55)}, 0};
}

void RenderPentaTube(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1 || band.alpha <= 0) continue;
        // The level direction square to the tube's heading. Together with the vertical it spans
        // the five-sided ring that is placed at both ends.
        const int f = tal::WrapDegrees(band.startAngle + 90);
        const float cf = GetCos(f), sf = GetSin(f);
        const float style = band.heights[4];
        const Vector3 near = band.points[0], far = band.points[1];
        for (int layer = 0; layer < 2; ++layer) {
            const float radius = layer == 0 ? band.amplitude
                                 : style == 3.0f ? 2.0f * band.amplitude
                                                 : band.amplitude + 0.25f;
            const QuadSolidTubeLayer look = QuadSolidTubeLook(style, layer == 1);
            const int16_t blendMode = layer == 0 ? kQuadSolidAlphaBlend : kQuadSolidAdditive;
            Vector3 lastNear, lastFar;
            // g runs to 360 itself to close the ring, so the trig tables are read at 360 as well
            // as at 0.
            for (int g = 0; g <= 360; g += 72) {
                const float cg = GetCos(g);
                const Vector3 around{cf * cg * radius, GetSin(g) * radius - band.heights[0], sf * cg * radius};
                const Vector3 nowNear = near + around, nowFar = far + around;
                if (g > 0)
                    QuadSolidQuad(prim, faceCounter, band.alpha, lastNear, nowNear, nowFar, lastFar, view, blendMode, true,
                              look.colour, 0, look.depthMode);
                lastNear = nowNear;
                lastFar = nowFar;
            }
        }
    }
}

// ---- Kind 90: rising walls ---------------------------------------------------

bool ProcessRisingWalls(CEffectPrim& prim) {
    const Vector3 ownerAt = prim.OwnerPos();
    // Compares with the position stored by the previous call, so SetPos has to stay at the end;
    // done earlier, it would make the owner look still.
    const bool ownerMoved = ownerAt.x != prim.pos[0] || ownerAt.z != prim.pos[2];
    for (int i = 0; i < 4; ++i) {
        RingBand& band = prim.bands[i];
        if (band.enabled != 1) continue;
        // The minimum is taken before adding, so the count stops at 29000 and does not wrap. That
        // value also fits the int16_t cast to band.tag below.
        band.ticks = std::min(band.ticks, kQuadSolidWallTickCap - 1) + 1;
        if (band.ticks <= 0) continue;
        if (i >= 2) {
            // size is the distance run round the outline, which is 8 * hx for a square box. With
            // hx 5 that is 40, so a lap takes 80 ticks.
            const float around = 8.0f * band.heights[0];
            band.size += 0.5f;
            if (band.size > around) band.size -= around;
        }
        const float style = band.heights[4];
        // A step by the owner ends a band of style 20 or more early by making the current tick its
        // end; sinking starts on the next tick.
        if (style >= 20.0f && band.ticks > 200 && ownerMoved && band.tag > kQuadSolidFarEndTick)
            band.tag = static_cast<int16_t>(band.ticks);
        if (band.ticks > band.tag) {
            int q;
            // q counts down to 0, and its sine is the share of the height that is left. Style 20
            // and up drops 5 degrees a tick: 85 on the first, 0 on the 18th. Style 10 and up takes
            // 90 ticks. Below that the tag only opens the branch and the ticks are fixed: style 0
            // stands at full height through tick 2415 and is flat from 2505.
            if (style >= 20.0f) q = 5 * (band.tag - band.ticks + 18);
            else if (style >= 10.0f) q = band.tag - band.ticks + 90;
            else q = (style == 0.0f ? 2505 : 2473) - band.ticks;
            // Without the clamp q would go below 0, the sine would turn negative and the walls
            // would grow downwards.
            band.heights[2] = band.amplitude * GetSin(std::clamp(q, 0, 90));
        } else {
            band.heights[2] = band.ticks < 90 ? band.amplitude * GetSin(band.ticks) : band.amplitude;
        }
    }
    prim.SetPos(ownerAt);
    return true;
}

// A point of the box outline walked from (hx, hz): down side 1 at x = hx,
// across side 2 at z = -hz, up side 3 at x = -hx, back along side 4 at z = hz.
Vector3 QuadSolidOutlinePoint(int side, float along, float hx, float hz, float y) {
    // Masking turns side 4 into side 0, which lets a segment pass the last corner.
    switch (side & 3) {
    case 0: return {hx, y, hz - along};
    case 1: return {hx - along, y, -hz};
    case 2: return {-hx, y, -hz + along};
    default: return {-hx + along, y, hz};
    }
}

void QuadSolidRunningWall(CEffectPrim& prim, int& faceCounter, const RingBand& band, int side, float from, float to,
                      const Matrix& view, QuadSolidColour colour) {
    const float hx = band.heights[0], hz = band.heights[1];
    const float top = -1.0f - band.heights[2];
    QuadSolidQuad(prim, faceCounter, band.alpha, QuadSolidOutlinePoint(side, from, hx, hz, -1.0f),
              QuadSolidOutlinePoint(side, to, hx, hz, -1.0f), QuadSolidOutlinePoint(side, to, hx, hz, top),
              QuadSolidOutlinePoint(side, from, hx, hz, top), view, kQuadSolidAdditive, false, colour);
}

void RenderRisingWalls(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (int i = 0; i < 4; ++i) {
        RingBand& band = prim.bands[i];
        if (!band.enabled || band.alpha <= 0) continue;
        const bool bright = band.heights[4] >= 10.0f;
        const float hx = band.heights[0], hz = band.heights[1];
        // Bands 0 and 1 draw whole boxes; bands 2 and 3 draw only the segment that runs round one.
        if (i < 2) {
            const QuadSolidColour colour = bright ? QuadSolidColour{100, 100, 250} : QuadSolidColour{200, 250, 200};
            const Vector3 base[4] = {{hx, -1.0f, hz}, {hx, -1.0f, -hz}, {-hx, -1.0f, -hz}, {-hx, -1.0f, hz}};
            const Vector3 up{0.0f, -band.heights[2], 0.0f};
            for (int k = 0; k < 4; ++k) {
                const Vector3& from = base[k];
                const Vector3& to = base[(k + 1) % 4];
                QuadSolidQuad(prim, faceCounter, band.alpha, from, to, to + up, from + up, view, kQuadSolidAdditive, false,
                          colour);
            }
            continue;
        }
        const QuadSolidColour colour = bright ? QuadSolidColour{50, 50, 250} : QuadSolidColour{150, 250, 150};
        // Every side counts as 2 hx long: the launcher makes these boxes square.
        const float side = 2.0f * hx;
        const float p = band.size;
        // With hx 5, size 28 and a length of 4, side is 10: the segment starts at 8 on index 2 and
        // would end at 12, so it is split into 8..10 there and 0..2 on the next side. The split
        // passes one corner only, so heights[3] must not exceed a side.
        const int at = p < side ? 0 : p < 2.0f * side ? 1 : p < 3.0f * side ? 2 : 3;
        const float from = p - side * static_cast<float>(at);
        const float to = from + band.heights[3];
        if (to > side) {
            QuadSolidRunningWall(prim, faceCounter, band, at, from, side, view, colour);
            if (to - side > 0.0f) QuadSolidRunningWall(prim, faceCounter, band, at + 1, 0.0f, to - side, view, colour);
        } else {
            QuadSolidRunningWall(prim, faceCounter, band, at, from, to, view, colour);
        }
    }
}

}  // namespace

// Both callbacks of a kind have to come from the same family, because the band fields change
// meaning: heights[3] is the style in kind 64 and the segment length in kind 90, while heights[4]
// is a blue offset in 64 and the style in 69 and 90. Rendering also relies on values the process
// step writes, such as heights[2] in 64 and 90 and points[1] in 69.
void RegisterQuadSolidKinds(PrimKindTable& table) {
    table.SetProcess(61, ProcessShieldDome);
    table.SetRender(61, RenderShieldDome);
    table.SetProcess(64, ProcessPulseBox);
    table.SetRender(64, RenderPulseBox);
    table.SetProcess(66, ProcessPentaPillar);
    table.SetRender(66, RenderPentaPillar);
    table.SetProcess(69, ProcessPentaTube);
    table.SetRender(69, RenderPentaTube);
    table.SetProcess(90, ProcessRisingWalls);
    table.SetRender(90, RenderRisingWalls);
}
