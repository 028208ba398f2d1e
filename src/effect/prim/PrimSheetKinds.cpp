// Flat sheets turned to face the camera, one sheet or stack per ring band: a
// stack of ten nested glowing squares, a dark veil around the owner, a grid
// of small tiles, a spinning square with a table of colour styles, and a
// square thrown along an arc.
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimKindFamilies.h"
#include "effect/prim/PrimKindTable.h"

#include <algorithm>
#include <cstdint>

namespace {

// dir(theta) scaled, in the horizontal plane.
Vector3 SheetDir(int degrees, float length) { return {GetCos(degrees) * length, 0.0f, GetSin(degrees) * length}; }

// Turns four corners about the origin toward the camera (the view angles in
// the first two bands' tags).
void SheetFace(const CEffectPrim& prim, Vector3& a, Vector3& b, Vector3& c, Vector3& d) {
    // The corners are rotated in place, so callers that need the flat shape again have to keep a
    // copy. The angles are those of the last process step, which is why each step calls
    // UpdateViewAngles.
    CEffectPrim::RotateCorners(a, b, c, d, prim.bands[0].tag, prim.bands[1].tag);
}

// A camera-facing quad with the whole texture.
void SheetQuad(CEffectPrim& prim, int& faceCounter, int alpha, const Vector3& a, const Vector3& b, const Vector3& c,
               const Vector3& d, const Matrix& view, int16_t blendMode, int textureIndex, bool absolute, uint8_t red,
               uint8_t green, uint8_t blue, uint8_t depthMode = 0) {
    // An index the signed byte cannot hold names no texture.
    const int8_t index = static_cast<int8_t>(textureIndex >= 0 && textureIndex <= 127 ? textureIndex : -1);
    prim.AddQuad(faceCounter, static_cast<int16_t>(alpha), a, b, c, d, view, blendMode, index, absolute, red, green,
                 blue, 0.0f, 1.0f, 0.0f, 1.0f, depthMode);
}

void SheetFollowOwner(CEffectPrim& prim) { prim.SetPos(prim.OwnerPos()); }

// ---- Kind 68: layered glow --------------------------------------------------

constexpr int kSheetLayers = 10;

// A layer alpha that fades by step, not below 0.
void SheetFadeLayer(float& layerAlpha, float step) { layerAlpha = std::max(layerAlpha - step, 0.0f); }

// The outer layers' late fade: the sheet widens by growth while the layer still shows.
void SheetFadeOuter(float& layerAlpha, float& size, float growth) {
    // From alpha 12 the calls give 7, 2 and then 0, so size grows twice and then stands still.
    // Further calls leave both unchanged.
    layerAlpha -= 5.0f;
    if (layerAlpha > 0.0f) {
        size *= growth;
    } else if (layerAlpha < 0.0f) {
        layerAlpha = 0.0f;
    }
}

// Steps ten alphas held in heights[1] to heights[10], which RenderLayeredGlow reads by level;
// heights[0] is left alone because the renderer uses it as a sideways offset. The mode in
// reached[4] picks the caps and the fade times. Level 10 is the smallest square and has the
// highest cap.
bool ProcessLayeredGlow(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    // The first band's mode alone decides whether the whole primitive follows its owner.
    if (prim.bands[0].reached[4] == 1) SheetFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        tal::BandTick(band.ticks);
        // A band whose tick is still zero or below waits without changing, so bands can start
        // staggered.
        if (band.ticks <= 0) continue;
        const int mode = band.reached[4];
        float* layer = &band.heights[1];
        // The layers blink in, the inner ones dimmer.
        const float capBase = mode == 2 ? 33.0f : 70.0f, capStep = mode == 2 ? 23.0f : 20.0f;
        if (band.ticks < 20) {
            for (int j = 0; j < kSheetLayers; ++j) {
                const float cap = capBase + capStep * static_cast<float>(j);
                // Ticks 1 to 19 add at most 247. In mode 2 the caps run from 33 to 240 and are all
                // reached from zero; otherwise they run from 70 to 250, and the last layer stops
                // at 247.
                layer[j] = std::min(layer[j] + 13.0f, cap);
            }
        }
        if (mode != 2) {
            if (band.ticks >= 20) {
                for (int j = 0; j < 9; ++j) SheetFadeLayer(layer[j], 5.0f);
                // The last layer holds its alpha until tick 140, or 25 in mode 4. From 247 it then
                // needs 50 ticks to vanish, with size growing by 1 % on 49 of them.
                if (band.ticks > (mode == 4 ? 25 : 140)) SheetFadeOuter(layer[9], band.size, 1.01f);
            }
            // Takes 4.9 off size over ticks 1 to 49.
            if (band.ticks < 50 && mode != 4) band.size -= 0.1f;
        } else if (band.ticks >= 20) {
            for (int j = 0; j < 8; ++j) SheetFadeLayer(layer[j], 2.0f);
            if (band.ticks > 100) {
                // Both calls scale the same size, so it grows by about 1 % a tick while both
                // layers show and by 0.5 % once layer 8 is gone.
                SheetFadeOuter(layer[8], band.size, 1.005f);
                SheetFadeOuter(layer[9], band.size, 1.005f);
            }
        }
    }
    return true;
}

// Also draws kind 147, whose step has to keep the same layout: offset in heights[0], alphas in
// heights[1] to heights[10], type in reached[4] and texture in reached[0].
void RenderLayeredGlow(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (band.enabled != 1) continue;
        const int type = band.reached[4];
        const bool tight = type == 2 || type == 4 || type == 5;
        const bool rhombus = type == 6 || type == 7;
        const float lift = (type == 2 || type == 4 || rhombus) ? 40.0f : 30.0f;
        // Despite the name, the second set of angles makes a rectangle: corners at 35, 145, 215
        // and 325 degrees lie 0.82 l out along x and 0.57 l along z. The 45 degree set makes a
        // square.
        const int angles[4] = {rhombus ? 35 : 45, rhombus ? 145 : 135, rhombus ? 215 : 225, rhombus ? 325 : 315};
        const int textureIndex = band.reached[0];
        for (int level = kSheetLayers; level >= 1; --level) {
            // Alphas are launcher values: the colour byte takes at most 255.
            const int alpha = std::min(PrimToInt(band.heights[level]), 255);
            if (alpha <= 0) continue;
            // Level 10 lies at size itself and each lower level further out, so level 1 is 27
            // units larger, or 9 when tight.
            const float l = band.size + static_cast<float>((tight ? 1 : 3) * (kSheetLayers - level));
            Vector3 flat[4];
            for (int k = 0; k < 4; ++k) flat[k] = Vector3{band.heights[0], 0.0f, 0.0f} + SheetDir(angles[k], l);
            Vector3 q[4] = {flat[0], flat[1], flat[2], flat[3]};
            SheetFace(prim, q[0], q[1], q[2], q[3]);
            // Applied after the turn so that the lift stays vertical whatever the camera angle.
            // Smaller y is higher.
            for (Vector3& corner : q) corner.y -= lift;
            auto draw = [&](int a, uint8_t r, uint8_t g, uint8_t b, int16_t blend) {
                SheetQuad(prim, faceCounter, a, q[0], q[1], q[2], q[3], view, blend, textureIndex, false, r, g, b);
            };
            switch (type) {
                case 0: draw(alpha, 0, 0, 0, 1); break;
                case 3:
                    // The smallest square gets an extra pass at half alpha, which darkens the
                    // centre: 240 is drawn as 120 and then 240.
                    if (level == kSheetLayers) draw(alpha / 2, 10, 10, 10, 1);
                    draw(alpha, 10, 10, 10, 1);
                    break;
                case 6:
                case 7: draw(alpha, 255, 255, 255, 0); break;
                default: draw(alpha, 255, 255, 255, 1); break;
            }
            if (type == 5 || rhombus) {
                Vector3 outer[4];
                // The halo starts from the unturned corners, since q has already been turned and
                // lifted. Scaling also stretches the heights[0] offset by a tenth. The lift below
                // has to match the inner sheet's: 30 for type 5, 40 for types 6 and 7.
                for (int k = 0; k < 4; ++k) outer[k] = flat[k] * 1.1f;
                SheetFace(prim, outer[0], outer[1], outer[2], outer[3]);
                for (Vector3& corner : outer) corner.y -= type == 5 ? 30.0f : 40.0f;
                const bool red = type == 7;
                // Type 7 gets a red halo, types 5 and 6 a blue one.
                SheetQuad(prim, faceCounter, alpha, outer[0], outer[1], outer[2], outer[3], view, 0, textureIndex,
                          false, red ? 255 : 5, 5, red ? 5 : 255);
            }
        }
    }
}

// ---- Kind 71: dark veil -------------------------------------------------------

bool ProcessDarkVeil(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    SheetFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        // From 0 the veil takes 255 ticks to reach full alpha, and this step never lowers it.
        if (band.alpha < 255) band.alpha += 1;
    }
    return true;
}

void RenderDarkVeil(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    constexpr float kFrameWidth = 100.0f;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha <= 0) continue;
        const float s = band.size, S = s + kFrameWidth;
        const uint8_t shade = band.reached[0] == 1 ? 30 : 10;
        auto draw = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, int textureIndex) {
            // The corners come in by value because the turn overwrites them.
            SheetFace(prim, a, b, c, d);
            SheetQuad(prim, faceCounter, band.alpha, a, b, c, d, view, 1, textureIndex, false, shade, shade, shade);
        };
        // Four mirrored quarters, the texture's (u0, v1) corner at the centre of each.
        const float quarters[4][2] = {{s, s}, {s, -s}, {-s, s}, {-s, -s}};
        for (const auto& [p, q] : quarters) draw({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, q}, {p, 0.0f, q}, {p, 0.0f, 0.0f}, 0);
        // The four frame strips run round like a pinwheel, each covering one outer corner, so none
        // overlap and no corner is darkened twice. With size 50 each strip is 100 wide and 200
        // long.
        draw({s, 0.0f, -s}, {S, 0.0f, -s}, {S, 0.0f, S}, {s, 0.0f, S}, 1);
        draw({s, 0.0f, s}, {s, 0.0f, S}, {-S, 0.0f, S}, {-S, 0.0f, s}, 1);
        draw({-s, 0.0f, s}, {-S, 0.0f, s}, {-S, 0.0f, -S}, {-s, 0.0f, -S}, 1);
        draw({-s, 0.0f, -s}, {-s, 0.0f, -S}, {S, 0.0f, -S}, {S, 0.0f, -s}, 1);
    }
}

// ---- Kind 72: tile grid (kind 172 steps the same way) ---------------------------

bool ProcessTileGrid(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    SheetFollowOwner(prim);
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        const int n = band.ticks;
        // The grid slides in by 30 a tick and keeps the remainder: 100 goes to 70, 40 and then
        // stays at 10.
        if (band.amplitude >= 30.0f) band.amplitude -= 30.0f;
        // From 0 this variant reaches 50 in five ticks, holds, and is back at 0 five ticks after
        // tick 65. The others climb to 50 by fives and stay there.
        if (band.reached[10] == 1) {
            if (n < 10 && band.alpha <= 45) band.alpha += 10;
            if (n > 65 && band.alpha >= 10) band.alpha -= 10;
        } else if (band.alpha <= 45) {
            band.alpha += 5;
        }
    }
    return true;
}

void RenderTileGrid(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha < 1) continue;
        const float f = band.amplitude, c = band.size;
        const int colour = band.reached[10];
        const bool white = colour == 0 || colour == 3;
        // Colours 0 and 3 are white, 1 is red and anything else is blue.
        const uint8_t red = white || colour == 1 ? 255 : 0;
        const uint8_t green = white ? 255 : 0;
        const uint8_t blue = white || colour != 1 ? 255 : 0;
        // Ten rows of six tiles, 60 quads a band. The pitch is fixed at 30, so a size below 30
        // leaves gaps between the tiles.
        for (int row = -150; row <= 120; row += 30) {
            for (int column = -90; column <= 60; column += 30) {
                const float x = f + static_cast<float>(row), z = f + static_cast<float>(column);
                Vector3 a{x, -10.0f, z}, b{x + c, -10.0f, z}, cc{x + c, -10.0f, z + c}, d{x, -10.0f, z + c};
                // Each tile turns about the primitive's origin, not its own centre, which keeps
                // the grid one flat sheet.
                SheetFace(prim, a, b, cc, d);
                SheetQuad(prim, faceCounter, band.alpha, a, b, cc, d, view, 1, 0, false, red, green, blue);
            }
        }
    }
}

// ---- Kind 82: shape billboard (its render draws 95, 128 and 140 too) -----------

// The alpha of a style while the billboard is young (n < 300).
void ShapeBillboardYoungAlpha(int16_t& alpha, int style, int n) {
    auto rise = [&](int step, int cap) {
        // An alpha already above the cap is left as it is, not pulled down.
        if (alpha < cap) alpha = static_cast<int16_t>(std::min(alpha + step, cap));
    };
    if (style == 1 || style == 3) {
        if (n < 200) {
            rise(10, 220);
        } else {
            // From 220 at tick 199 this reaches 0 at tick 243.
            alpha = static_cast<int16_t>(std::max(alpha - 5, 0));
        }
    } else if (style == 22) {
        rise(10, 220);
    } else if (style == 0) {
        alpha += 1;
    } else if (style == 20) {
        rise(5, 200);
    } else if (style >= 16 && style <= 18) {
        alpha = 100;
    } else if (style >= 10 && style <= 12) {
        alpha = 150;
    } else if (style == 14) {
        alpha = 50;
    } else if (style >= 10) {
        alpha = 250;
    }
}

// Steps the first band only, although the renderer goes through all of them. The behaviour here
// follows reached[4], while the renderer picks its colours by reached[2], so the two can be set
// independently.
bool ProcessShapeBillboard(CEffectPrim& prim) {
    SheetFollowOwner(prim);
    prim.UpdateViewAngles();
    RingBand& band = prim.bands[0];
    if (!band.enabled) return true;
    tal::BandTick(band.ticks);
    const int n = band.ticks;
    // Read as signed: a stored 255 becomes -1 and falls under the tests for small styles.
    const int t = static_cast<int8_t>(band.reached[4]);
    if (n < 300) ShapeBillboardYoungAlpha(band.alpha, t, n);
    if (t == 2 && n > 40) {
        // From 0, ticks 41 to 61 bring alpha to 168 and it is back at 0 on tick 82. Size grows on
        // the 41 ticks where alpha shows, 28.7 in all. The clamp further down stops alpha from
        // going negative afterwards.
        band.alpha += n < 62 ? 8 : -8;
        if (band.alpha > 0) band.size += 0.7f;
    }
    const bool even = n % 2 == 0;
    if (t == 11 || t == 12 || t == 16 || t == 17) {
        // One degree every second tick, so a full turn takes 720 ticks.
        if (even) band.arc = static_cast<int16_t>(tal::WrapDegrees(band.arc - 1));
    } else if (t == 10 || t == 13 || t == 14 || t == 15 || t == 19) {
        if (even) band.arc = static_cast<int16_t>(tal::WrapDegrees(band.arc + 1));
    }
    if (t < 10 && n > 300 && band.alpha > 0) band.alpha -= 1;
    band.alpha = std::clamp<int16_t>(band.alpha, 0, 255);
    // The phase of the size pulse in degrees: at 2 a tick one pulse lasts 180 ticks.
    if (t < 30) band.heights[8] += 2.0f;
    if (band.heights[8] >= 360.0f) band.heights[8] -= 360.0f;
    // Follows the primitive across the ground but keeps the height held in points[2].
    band.points[0] = {prim.pos[0], band.points[2].y, prim.pos[2]};
    return true;
}

// The colour passes of a style: up to two quads.
struct ShapeBillboardPass {
    uint8_t red, green, blue;
};
// A style number without a row, such as 1, 11 or 14, draws nothing. With two passes the same quad
// is drawn twice, first in the strong colour and then in the paler one.
struct ShapeBillboardStyle {
    int style;
    int16_t blendMode;
    uint8_t depthMode;
    int passCount;
    ShapeBillboardPass passes[2];
};
constexpr ShapeBillboardStyle kShapeBillboardStyles[] = {
    {0, 1, 0, 1, {{255, 255, 255}}},
    {2, 0, 0, 1, {{130, 130, 250}}},
    {3, 1, 0, 1, {{255, 255, 255}}},
    {4, 0, 0, 1, {{255, 255, 255}}},
    {5, 0, 0, 1, {{125, 255, 125}}},
    {10, 0, 0, 1, {{150, 150, 150}}},
    {12, 0, 0, 1, {{50, 50, 50}}},
    {15, 0, 0, 1, {{51, 153, 153}}},
    {16, 1, 3, 1, {{255, 255, 255}}},
    {17, 0, 0, 1, {{255, 255, 255}}},
    {18, 0, 0, 2, {{5, 5, 255}, {155, 155, 255}}},
    {19, 0, 0, 2, {{5, 255, 5}, {155, 255, 155}}},
    {20, 0, 0, 2, {{255, 5, 5}, {255, 155, 155}}},
    {32, 0, 0, 1, {{255, 5, 5}}},
};

void RenderShapeBillboard(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled || band.alpha < 1) continue;
        const int styleNumber = band.reached[2];
        const ShapeBillboardStyle* style = nullptr;
        for (const ShapeBillboardStyle& s : kShapeBillboardStyles)
            if (s.style == styleNumber) style = &s;
        if (!style) continue;
        // A 5 % pulse.
        const float l = band.size + band.size * 0.05f * GetSin(PrimToInt(band.heights[8]));
        const int a = band.arc;
        int angles[4] = {a, a, a, a};
        const float shape = band.heights[10];
        // Compared exactly, so heights[10] must hold 0, 1 or 2; with any other value all four
        // corners coincide and the quad has no area. Shape 0 is a square, shape 1 a rectangle with
        // sides l and 1.73 l, shape 2 a longer one with sides 0.85 l and 1.81 l.
        if (shape == 0.0f) {
            angles[1] = a - 90, angles[2] = a - 180, angles[3] = a - 270;
        } else if (shape == 1.0f) {
            angles[1] = a - 60, angles[2] = a - 180, angles[3] = a - 240;
        } else if (shape == 2.0f) {
            angles[1] = a - 130, angles[2] = a - 180, angles[3] = a - 310;
        }
        Vector3 q[4];
        for (int k = 0; k < 4; ++k) q[k] = SheetDir(tal::WrapDegrees(angles[k]), l);
        for (Vector3& corner : q) {
            // These shifts come before the turn, so they move the quad within its own plane as
            // seen by the camera.
            if (styleNumber == 3) corner.x += 3.1f;
            if (styleNumber == 3 || (styleNumber >= 17 && styleNumber <= 31)) corner.z += 6.0f;
        }
        SheetFace(prim, q[0], q[1], q[2], q[3]);
        // points[0] is already a world position, hence absolute is true in the call below.
        for (Vector3& corner : q) corner += band.points[0];
        for (int pass = 0; pass < style->passCount; ++pass) {
            const ShapeBillboardPass& rgb = style->passes[pass];
            SheetQuad(prim, faceCounter, band.alpha, q[0], q[1], q[2], q[3], view, style->blendMode, band.reached[0],
                      true, rgb.red, rgb.green, rgb.blue, style->depthMode);
        }
    }
}

// ---- Kind 94: hop billboard ---------------------------------------------------------

bool ProcessHopBillboard(CEffectPrim& prim) {
    prim.UpdateViewAngles();
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        tal::BandTick(band.ticks);
        if (band.ticks <= 0) continue;
        if (band.ticks <= 90) {
            // Half a sine over 90 ticks: the apex at tick 45, down again at 90.
            Vector3& at = band.points[2];
            // x and z add up tick by tick while y is computed afresh from the start height. With
            // amplitude 2 the hop covers 180 units and peaks 100 above points[0].
            at.x += GetCos(band.tilt) * band.amplitude;
            at.z += GetSin(band.tilt) * band.amplitude;
            at.y = band.points[0].y - GetSin(2 * band.ticks) * band.amplitude * 50.0f;
        }
        // From 0 alpha reaches 50 at tick 25, holds until 70 and is gone at tick 120, so the sheet
        // lies still for its last 30 ticks.
        if (band.ticks <= 25) band.alpha += 2;
        if (band.ticks > 70) band.alpha -= 1;
        if (band.alpha < 0) band.alpha = 0;
    }
    return true;
}

void RenderHopBillboard(CEffectPrim& prim, const Matrix& view) {
    int faceCounter = 0;
    for (RingBand& band : prim.bands) {
        if (!band.enabled) continue;
        Vector3 q[4] = {SheetDir(45, band.size), SheetDir(135, band.size), SheetDir(225, band.size),
                        SheetDir(315, band.size)};
        SheetFace(prim, q[0], q[1], q[2], q[3]);
        // Added after the turn, so the hop's path does not swing with the camera.
        for (Vector3& corner : q) corner += band.points[2];
        SheetQuad(prim, faceCounter, band.alpha, q[0], q[1], q[2], q[3], view, 1, 0, false, 255, 255, 255);
    }
}

}  // namespace

// A kind's step and render meet only in the band fields, so a changed layout has to be changed for
// each kind sharing a renderer. Kinds 140 and 147 get just their render here and kind 172 just its
// step.
void RegisterSheetKinds(PrimKindTable& table) {
    table.SetProcess(68, ProcessLayeredGlow);
    table.SetRender({68, 147}, RenderLayeredGlow);
    table.SetProcess(71, ProcessDarkVeil);
    table.SetRender(71, RenderDarkVeil);
    table.SetProcess(72, ProcessTileGrid);
    table.SetProcess(172, ProcessTileGrid);
    table.SetRender(72, RenderTileGrid);
    table.SetProcess(82, ProcessShapeBillboard);
    table.SetRender({82, 95, 128, 140}, RenderShapeBillboard);
    table.SetProcess(94, ProcessHopBillboard);
    table.SetRender(94, RenderHopBillboard);
}
