#include "SampleEffects.h"

#include "SampleData.h"
#include "SampleEffectPixels.h"
#include "SampleGlyphs.h"
#include "SampleKindAssets.h"

#include "SampleMap.h"
#include "StrWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace tal::tools {
namespace {

// The fountain's puff: a soft round cloud, black outside (drawn additively).
std::vector<uint8_t> Puff() {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [](int x, int y) {
        const float v = std::pow(FxClamp01(1.0f - FxRadius(x, y, kSide) / 15.0f), 1.5f);
        return FxRgb(0.95f * v, 0.92f * v, 0.85f * v);
    });
}

// A ring that widens from frame to frame.
std::vector<uint8_t> Shockwave(int frame) {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [frame](int x, int y) {
        const float ring = 3.0f + 3.0f * frame;
        const float v = FxClamp01(1.0f - std::abs(FxRadius(x, y, kSide) - ring) / 2.5f) * (1.0f - 0.12f * frame);
        return FxRgb(0.55f * v, 0.9f * v, v);
    });
}

// A three-armed swirl turned a little further in each frame.
std::vector<uint8_t> Swirl(int frame) {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [frame](int x, int y) {
        const float r = FxRadius(x, y, kSide);
        const float arms = 0.6f + 0.4f * std::cos(3.0f * (FxAngle(x, y, kSide) + r * 0.25f) + frame * 2.1f);
        const float v = FxClamp01(1.0f - r / 15.0f) * arms;
        return FxRgb(v, 0.45f * v, 0.95f * v);
    });
}

// A rune disc: an outer and an inner ring, `spokes` spokes between them and
// a mark at the end of each, in the given colour.
std::vector<uint8_t> Rune(int spokes, float red, float green, float blue) {
    constexpr int kSide = 64;
    return EncodeTga32(kSide, kSide, [=](int x, int y) {
        const float r = FxRadius(x, y, kSide);
        const float a = FxAngle(x, y, kSide);
        float v = FxClamp01(1.0f - std::abs(r - 29.0f) / 1.8f) + FxClamp01(1.0f - std::abs(r - 18.0f) / 1.2f);
        const float step = 2.0f * kFxPi / static_cast<float>(spokes);
        const float nearest = std::round(a / step) * step;
        const float across = std::abs(std::sin(a - nearest)) * r;  // distance from the spoke
        if (r > 18.0f && r < 29.0f) v += FxClamp01(1.0f - across / 1.1f);
        const float markX = 23.5f * std::cos(nearest + step / 2), markY = 23.5f * std::sin(nearest + step / 2);
        const float c = (kSide - 1) / 2.0f;
        if (std::abs(x - c - markX) < 2.5f && std::abs(y - c - markY) < 2.5f) v += 1.0f;
        v = FxClamp01(v);
        return FxArgb(v, red * (0.6f + 0.4f * v), green * (0.6f + 0.4f * v), blue * (0.6f + 0.4f * v));
    });
}

// The rune circle's cloud ribbon: across u its 21 pieces, across v a soft band.
std::vector<uint8_t> Ribbon() {
    constexpr int kWidth = 64, kHeight = 16;
    return EncodeTga32(kWidth, kHeight, [](int x, int y) {
        const float band = std::sin(kFxPi * (y + 0.5f) / kHeight);
        const float wisps = 0.7f + 0.3f * std::sin(2.0f * kFxPi * 5.0f * x / kWidth);
        return FxArgb(band * wisps, 1.0f, 1.0f, 1.0f);
    });
}

// One of the twenty frames of the cycling picture: a glowing orb with a
// bright crescent that goes once round in the twenty frames.
std::vector<uint8_t> Orb(int frame) {
    constexpr int kSide = 32;
    return EncodeTga32(kSide, kSide, [frame](int x, int y) {
        const float r = FxRadius(x, y, kSide);
        const float turn = frame * 2.0f * kFxPi / 20.0f;
        const float facing = 0.5f + 0.5f * std::cos(FxAngle(x, y, kSide) - turn);
        const float disc = FxClamp01(1.0f - r / 12.0f);
        const float crescent = FxClamp01(1.0f - std::abs(r - 11.0f) / 2.0f) * std::pow(facing, 4.0f);
        const float v = FxClamp01(0.6f * disc + crescent);
        return FxArgb(v, 0.7f + 0.3f * crescent, 1.0f, 0.6f + 0.4f * disc);
    });
}

// A star of `points` points, for the animations' layers.
std::vector<uint8_t> Star(int points, float red, float green, float blue) {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [=](int x, int y) {
        const float r = FxRadius(x, y, kSide) / 15.0f;
        const float sharp = std::pow(std::abs(std::cos(points * FxAngle(x, y, kSide) / 2.0f)), 8.0f);
        const float v = FxClamp01((1.0f - r) * (0.35f + 0.65f * sharp) * 1.4f);
        return FxRgb(red * v, green * v, blue * v);
    });
}

std::vector<uint8_t> Halo(float red, float green, float blue) {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [=](int x, int y) {
        const float v = FxClamp01(1.0f - std::abs(FxRadius(x, y, kSide) - 12.0f) / 3.0f);
        return FxRgb(red * v, green * v, blue * v);
    });
}

// A jagged bolt across the picture; each variant bends elsewhere.
std::vector<uint8_t> Bolt(int variant) {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [variant](int x, int y) {
        const float path = 15.5f + 6.0f * std::sin(x * 0.55f + variant * 2.3f) + 2.5f * std::sin(x * 1.7f + variant);
        const float v = FxClamp01(1.0f - std::abs(y - path) / 2.2f) * FxClamp01(std::min(x, kSide - 1 - x) / 4.0f);
        return FxRgb(0.6f * v, 0.8f * v, v);
    });
}

// ---- Animations ----------------------------------------------------------------

// One looping layer: fades in over half the period while it turns and
// grows, then fades out the same way, cycling through its textures.
struct LoopLayer {
    std::vector<std::string> textures;
    float x = 320, y = 240;   // on the 640 x 480 design screen
    float half = 40;          // half the side at the start
    float grow = 0;           // added to the half side per frame
    float spin = 0;           // angle units (1024 a turn) per frame
    float cycle = 0;          // texture frames per frame (looped)
    float colour[3] = {255, 255, 255};
    float peak = 220;         // alpha at mid-period
    int period = 40;
};

StrKey LoopBaseKey(const LoopLayer& look, int frame) {
    StrKey k;
    k.frame = frame;
    k.x = look.x;
    k.y = look.y;
    const float half = look.half + look.grow * frame;
    for (int i = 0; i < 4; ++i) {
        k.xOffsets[i] = i % 3 ? half : -half;
        k.yOffsets[i] = i < 2 ? -half : half;
    }
    k.rotation = look.spin * frame;
    const int textures = static_cast<int>(look.textures.size());
    k.textureIndex = textures ? std::fmod(look.cycle * frame, static_cast<float>(textures)) : 0;
    const float rising = 2.0f * frame / look.period;
    k.colour[0] = look.colour[0];
    k.colour[1] = look.colour[1];
    k.colour[2] = look.colour[2];
    k.colour[3] = look.peak * (rising <= 1.0f ? rising : 2.0f - rising);
    return k;
}

// Applied every frame after the base key of the same frame.
StrKey LoopDeltaKey(const LoopLayer& look, int frame, float alphaStep) {
    StrKey k;
    k.frame = frame;
    k.type = 1;
    for (float& v : k.uv) v = 0;
    for (int i = 0; i < 4; ++i) {
        k.xOffsets[i] = i % 3 ? look.grow : -look.grow;
        k.yOffsets[i] = i < 2 ? -look.grow : look.grow;
    }
    k.rotation = look.spin;
    k.animationMode = 3;
    k.animationStep = look.cycle;
    k.colour[0] = k.colour[1] = k.colour[2] = 0;
    k.colour[3] = alphaStep;
    return k;
}

// Layer 0 stays empty (it is never drawn); the others follow their looks.
StrFile LoopAnimation(const std::vector<LoopLayer>& looks) {
    StrFile str;
    str.layers.resize(1);
    for (const LoopLayer& look : looks) {
        const int middle = look.period / 2;
        const float step = look.peak / static_cast<float>(middle);
        StrLayerFile layer;
        layer.textures = look.textures;
        layer.keys = {LoopBaseKey(look, 0), LoopDeltaKey(look, 0, step), LoopBaseKey(look, middle),
                      LoopDeltaKey(look, middle, -step), LoopBaseKey(look, look.period)};
        str.frameCount = std::max(str.frameCount, look.period + 1);
        str.layers.push_back(layer);
    }
    return str;
}

LoopLayer LoopLook(std::vector<std::string> textures, float half, float grow, float spin, float cycle,
               std::initializer_list<float> colour, int period) {
    LoopLayer look;
    look.textures = std::move(textures);
    look.half = half;
    look.grow = grow;
    look.spin = spin;
    look.cycle = cycle;
    std::copy(colour.begin(), colour.end(), look.colour);
    look.period = period;
    return look;
}


// The poison ground's glow: a green mist fading towards its edge.
std::vector<uint8_t> PoisonMist() {
    constexpr int kSide = 64;
    return EncodeBmp24(kSide, kSide, [](int x, int y) {
        const float k = FxClamp01(1.0f - FxRadius(x, y, kSide) / (kSide / 2.0f));
        return FxRgb(0.25f * k, 0.8f * k, 0.3f * k);
    });
}

// The lock-on mark: a ring with four ticks pointing at its centre.
std::vector<uint8_t> LockOnMark() {
    constexpr int kSide = 128;
    return EncodeTga32(kSide, kSide, [](int x, int y) {
        const float ring = FxClamp01(1.0f - std::abs(FxRadius(x, y, kSide) - 52.0f) / 4.0f);
        const float dx = std::abs(x - 63.5f), dy = std::abs(y - 63.5f);
        const bool tick = (dx < 2.5f && dy > 24.0f && dy < 48.0f) || (dy < 2.5f && dx > 24.0f && dx < 48.0f);
        return FxArgb(std::max(ring, tick ? 1.0f : 0.0f), 1.0f, 0.35f, 0.25f);
    });
}

// The written word's glyph sheet: 8 x 8 cells of 32 pixels holding A-Z,
// a-z (drawn as capitals), '!', '?' and 0-9, white on black.
std::vector<uint8_t> GlyphSheet() {
    constexpr int kCell = 32, kScale = 5;
    const auto glyph = [](int cell) -> char {
        if (cell < 26) return static_cast<char>('A' + cell);
        if (cell < 52) return static_cast<char>('A' + cell - 26);
        if (cell == 52) return '!';
        if (cell == 53) return '?';
        return static_cast<char>('0' + cell - 54);
    };
    const auto row = [](char c, int r) -> uint8_t {
        if (c == '!') return std::array<uint8_t, 5>{2, 2, 2, 0, 2}[static_cast<size_t>(r)];
        if (c == '?') return std::array<uint8_t, 5>{6, 1, 2, 0, 2}[static_cast<size_t>(r)];
        return GlyphRow(c, r);
    };
    return EncodeBmp24(8 * kCell, 8 * kCell, [&](int x, int y) -> uint32_t {
        const char c = glyph(y / kCell * 8 + x / kCell);
        const int gx = (x % kCell - (kCell - 3 * kScale) / 2) / kScale;
        const int gy = (y % kCell - (kCell - 5 * kScale) / 2) / kScale;
        if (x % kCell < (kCell - 3 * kScale) / 2 || gx > 2 || y % kCell < (kCell - 5 * kScale) / 2 || gy > 4) return 0;
        return (row(c, gy) >> (2 - gx) & 1) != 0 ? 0xFFFFFF : 0;
    });
}

}  // namespace

SampleFiles BuildSampleEffects(std::vector<std::string>& clashes) {
    SampleFiles files;

    // The fountain's default texture and the spark fountain's two frame lists.
    PutEffectFile(files, "texture\\smoke2.bmp", Puff());
    for (int frame = 0; frame < 5; ++frame)
        PutEffectFile(files, std::string("texture\\effect\\shockwave_") + char('a' + frame) + ".bmp", Shockwave(frame));
    for (int frame = 0; frame < 3; ++frame)
        PutEffectFile(files, std::string("texture\\effect\\plazma_") + char('a' + frame) + ".bmp", Swirl(frame));

    // The rune circle: six discs, each with its own spokes and hue, and the
    // cloud ribbon.
    const struct {
        const char* name;
        int spokes;
        float red, green, blue;
    } runes[] = {{"hero_011", 6, 1.0f, 0.85f, 0.45f}, {"hero_001", 5, 1.0f, 0.7f, 0.35f},
                 {"hero_021", 8, 0.55f, 0.85f, 1.0f}, {"hero_002", 4, 0.7f, 0.6f, 1.0f},
                 {"hero_031", 7, 0.6f, 1.0f, 0.65f},  {"hero_003", 3, 1.0f, 0.55f, 0.75f}};
    for (const auto& rune : runes)
        PutEffectFile(files, std::string("texture\\effect\\") + rune.name + ".tga",
                      Rune(rune.spokes, rune.red, rune.green, rune.blue));
    PutEffectFile(files, "texture\\effect\\cloud11.tga", Ribbon());
    // The poisoned ground, the lock-on mark and the glyphs of a word written on the ground.
    PutEffectFile(files, "texture\\effect\\poison_f.bmp", PoisonMist());
    PutEffectFile(files, "texture\\effect\\LockOn128.tga", LockOnMark());
    PutEffectFile(files, "texture\\effect\\alpabet.bmp", GlyphSheet());

    // The cycling picture's twenty frames, "1-1" to "1-10", then "2-1" to "2-10".
    for (int frame = 0; frame < 20; ++frame) {
        char name[48];
        std::snprintf(name, sizeof name, "texture\\effect\\%d-%d.tga", frame / 10 + 1, frame % 10 + 1);
        PutEffectFile(files, name, Orb(frame));
    }

    // The placed animations. A twinkling star inside a turning halo.
    PutEffectFile(files, "texture\\effect\\sample_halo.bmp", Halo(1.0f, 0.55f, 0.45f));
    PutEffectFile(files, "texture\\effect\\sample_star.bmp", Star(4, 1.0f, 0.9f, 0.8f));
    PutEffectFile(files, "texture\\effect\\red_cross.str",
        BuildStr(LoopAnimation({LoopLook({"sample_halo.bmp"}, 80, 0.3f, 6, 0, {255, 150, 130}, 60),
                                LoopLook({"sample_star.bmp"}, 48, 0, -10, 0, {255, 240, 220}, 30)})));
    // Three bolts in turn.
    for (int variant = 1; variant <= 3; ++variant)
        PutEffectFile(files, "texture\\effect\\blue_wave\\bolt_" + std::to_string(variant) + ".bmp", Bolt(variant));
    PutEffectFile(files, "texture\\effect\\blue_wave\\ef_mon_electric.str",
        BuildStr(LoopAnimation(
            {LoopLook({"bolt_1.bmp", "bolt_2.bmp", "bolt_3.bmp"}, 80, 0, 3, 0.25f, {200, 230, 255}, 48)})));
    // The character window's ring.
    PutEffectFile(files, "texture\\effect\\Arrows_Effect_finish\\sample_ring.bmp", Halo(0.6f, 0.9f, 1.0f));
    PutEffectFile(files, "texture\\effect\\Arrows_Effect_finish\\pol.str",
        BuildStr(LoopAnimation({LoopLook({"sample_ring.bmp"}, 60, 0.4f, 4, 0, {180, 230, 255}, 50)})));
    // The ring around a player who completes an achievement.
    PutEffectFile(files, "texture\\effect\\ach_complete\\sample_ring.bmp", Halo(1.0f, 0.85f, 0.4f));
    PutEffectFile(files, "texture\\effect\\ach_complete\\ppring3.str",
        BuildStr(LoopAnimation({LoopLook({"sample_ring.bmp"}, 60, 0.4f, 4, 0, {255, 220, 120}, 50)})));

    // The level-up's rising light and the fall's dark ring (effects 371 and 372),
    // the strike's two lens flares and the ward's violet circle.
    PutEffectFile(files, "texture\\effect\\angel_light.bmp", Halo(1.0f, 0.95f, 0.7f));
    PutEffectFile(files, "texture\\effect\\angel.str",
        BuildStr(LoopAnimation({LoopLook({"angel_light.bmp"}, 70, 0.5f, 3, 0, {255, 245, 200}, 60)})));
    PutEffectFile(files, "texture\\effect\\devil_shade.bmp", Halo(0.45f, 0.25f, 0.55f));
    PutEffectFile(files, "texture\\effect\\devil.str",
        BuildStr(LoopAnimation({LoopLook({"devil_shade.bmp"}, 70, -0.3f, -4, 0, {150, 90, 170}, 60)})));
    PutEffectFile(files, "texture\\effect\\lens1.tga", Rune(4, 1.0f, 0.95f, 0.8f));
    PutEffectFile(files, "texture\\effect\\lens2.tga", Rune(8, 0.8f, 0.9f, 1.0f));
    PutEffectFile(files, "texture\\effect\\magic_violet.tga", Rune(6, 0.7f, 0.45f, 1.0f));
    // The readied arrows' status icon ("!quiver").
    PutEffectFile(files, "texture\\effect\\ArrowN.tga", Rune(3, 0.85f, 0.7f, 0.45f));

    // The hat effects: embers over the head, and slow motes.
    PutEffectFile(files, "texture\\effect\\hat_effect\\ember.bmp", Star(6, 1.0f, 0.6f, 0.25f));
    PutEffectFile(files, "texture\\effect\\hat_effect\\mote.bmp", Halo(0.8f, 1.0f, 0.7f));
    PutEffectFile(files, std::string("texture\\effect\\") + kSampleHatFiles[0],
        BuildStr(LoopAnimation({LoopLook({"ember.bmp"}, 28, 0, 12, 0, {255, 200, 140}, 40)})));
    PutEffectFile(files, std::string("texture\\effect\\") + kSampleHatFiles[1],
        BuildStr(LoopAnimation({LoopLook({"mote.bmp"}, 20, 0.15f, 0, 0, {220, 255, 200}, 70)})));

    // The pictures, animations and sounds of the effect kinds by id. Each
    // family draws apart, so that two writing one name differently show up.
    for (void (*painter)(SampleFiles&) :
         {AddAuraAndOrbAssets, AddItemAndBurstAssets, AddMarkerAndHealAssets, AddSphereDecalAndWallAssets,
          AddCloudProjectileAndSpriteAssets, AddSmokePoisonAndStrAssets, AddOrbitAndSphereAssets,
          AddRibbonAndZoneAssets, AddSkillEffectAssets, AddTorchAndWaterfallAssets}) {
        SampleFiles own;
        painter(own);
        MergeSampleFiles(files, std::move(own), clashes);
    }
    AddMissingSkillKeyframes(files);
    return files;
}

}  // namespace tal::tools
