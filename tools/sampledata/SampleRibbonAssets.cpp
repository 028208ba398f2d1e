/*
 * Computes effect textures and three short sounds from formulas and stores them through
 * PutEffectFile under backslash paths. The TGA pictures carry their shape in the alpha channel,
 * while the BMP pictures have none and fade to black by scaling the colour instead. Helpers that
 * draw a family of pictures take the colour, point count or frame as parameters, and
 * AddRibbonAndZoneAssets supplies the values for each file.
 */
#include "SampleKindAssets.h"

#include "SampleEffectPixels.h"
#include "SampleMap.h"
#include "WavWriter.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tal::tools {
namespace {

// A band across v, soft at both edges, in one colour: the rings' ribbons.
std::vector<uint8_t> RibbonBand(float red, float green, float blue) {
    constexpr int kWidth = 64, kHeight = 16;
    return EncodeTga32(kWidth, kHeight, [=](int x, int y) {
        // The half pixel samples row centres, which makes the band symmetrical: rows 0 and 15 both
        // get about 0.1, rows 7 and 8 almost 1.
        const float band = std::sin(kFxPi * (y + 0.5f) / kHeight);
        // Three whole waves fit the width, so the pattern joins up when the ribbon repeats. It
        // varies between 0.6 and 1.
        const float shimmer = 0.8f + 0.2f * std::sin(2.0f * kFxPi * 3.0f * x / kWidth);
        return FxArgb(band * shimmer, red, green, blue);
    });
}

// The funnel's swirl: curved arms fading outwards.
std::vector<uint8_t> StormSwirl() {
    constexpr int kSide = 64;
    return EncodeTga32(kSide, kSide, [](int x, int y) {
        const float r = FxRadius(x, y, kSide) / 31.0f;
        // The factor 4 gives four arms. Adding 6 * r shifts the phase with distance, which bends
        // them by 1.5 radians between centre and rim.
        const float arms = 0.5f + 0.5f * std::cos(4.0f * FxAngle(x, y, kSide) + 6.0f * r);
        // Beyond radius 31 the first factor is negative and the clamp makes it fully transparent,
        // so the corners stay empty.
        const float v = FxClamp01((1.0f - r) * arms * 1.5f);
        return FxArgb(v, 0.8f, 0.85f, 1.0f);
    });
}

// A glow, round and soft, black outside (drawn additively or as a bitmap).
std::vector<uint8_t> GlowBmp(float red, float green, float blue) {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [=](int x, int y) {
        // The clamp has to come before pow: a negative base with the exponent 1.5 would give NaN
        // in the corners.
        const float v = std::pow(FxClamp01(1.0f - FxRadius(x, y, kSide) / 15.0f), 1.5f);
        return FxRgb(red * v, green * v, blue * v);
    });
}

// Same falloff as GlowBmp, but put into alpha with the colour left at full strength, so blending
// does not darken the edge.
std::vector<uint8_t> GlowTga(float red, float green, float blue) {
    constexpr int kSide = 32;
    return EncodeTga32(kSide, kSide, [=](int x, int y) {
        const float v = std::pow(FxClamp01(1.0f - FxRadius(x, y, kSide) / 15.0f), 1.5f);
        return FxArgb(v, red, green, blue);
    });
}

// The zone's floor circle: rings and a star of `points` lines.
std::vector<uint8_t> ZoneCircle(int points, float red, float green, float blue) {
    constexpr int kSide = 64;
    return EncodeTga32(kSide, kSide, [=](int x, int y) {
        const float r = FxRadius(x, y, kSide);
        // Two rings, at radius 29 and 22, fading to nothing 1.5 and 1 pixels from their middle
        // line.
        float v = FxClamp01(1.0f - std::abs(r - 29.0f) / 1.5f) + FxClamp01(1.0f - std::abs(r - 22.0f) / 1.0f);
        // The angle between neighbouring spokes, 60 degrees for 6 points; points must not be zero.
        const float step = 2.0f * kFxPi / static_cast<float>(points);
        const float nearest = std::round(FxAngle(x, y, kSide) / step) * step;
        // The sine of the angle to the nearest spoke times r is the distance from that spoke in
        // pixels, so the line keeps its width from centre to ring. Spokes end at the inner ring.
        if (r < 22.0f) v += FxClamp01(1.0f - std::abs(std::sin(FxAngle(x, y, kSide) - nearest)) * r / 1.0f);
        // Rings and spokes add up where they meet, hence the clamp.
        return FxArgb(FxClamp01(v), red, green, blue);
    });
}

// A twinkling star in the frame's phase of six.
std::vector<uint8_t> TwinkleStar(int frame) {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [frame](int x, int y) {
        const float r = FxRadius(x, y, kSide) / 15.0f;
        // The cosine of twice the angle peaks four times a turn, along the axes; the tenth power
        // narrows the peaks to thin rays.
        const float sharp = std::pow(std::abs(std::cos(2.0f * FxAngle(x, y, kSide))), 10.0f);
        // Runs from 0.63 in frame 1 to 1.03 in frame 6, so the star grows through the series.
        const float reach = 0.55f + 0.08f * static_cast<float>(frame);
        const float v = FxClamp01((reach - r) / reach * (0.3f + 0.7f * sharp) * 1.6f);
        // Blue falls slightly behind red and green at middling brightness (0.46 at v = 0.5) and
        // catches up at 1: a white core with a yellowish fringe.
        return FxRgb(v, v, 0.85f * v + 0.15f * v * v);
    });
}

// An ivy of ribbons: leaves along a vine.
std::vector<uint8_t> Ivy(float red, float green, float blue) {
    constexpr int kWidth = 64, kHeight = 16;
    return EncodeBmp24(kWidth, kHeight, [=](int x, int y) {
        const float band = std::sin(kFxPi * (y + 0.5f) / kHeight);
        // Six leaves across the width, slanted because the phase also moves with y.
        const float leaves = 0.5f + 0.5f * std::sin(2.0f * kFxPi * 6.0f * x / kWidth + y * 0.4f);
        // The floor of 0.4 keeps the vine joined between the leaves.
        const float v = FxClamp01(band * (0.4f + 0.6f * leaves));
        return FxRgb(red * v, green * v, blue * v);
    });
}

// A shard of ice: a narrow pale diamond.
std::vector<uint8_t> IceShard() {
    constexpr int kSide = 32;
    return EncodeTga32(kSide, kSide, [](int x, int y) {
        const float c = (kSide - 1) / 2.0f;
        // Reaches 1 at 6 pixels sideways or 15 up and down, which makes the diamond narrow.
        const float d = std::abs(x - c) / 6.0f + std::abs(y - c) / 15.0f;
        const float v = FxClamp01(1.0f - d);
        return FxArgb(v, 0.75f + 0.25f * v, 0.9f, 1.0f);
    });
}

// A short tone: a gust (falling pitch with noise-like wobble) or a chime.
std::vector<uint8_t> Tone(float startHz, float endHz, float seconds, float wobble) {
    constexpr uint32_t kRate = 22050;
    // Half a second gives 11025 samples. A count of zero skips the loop, and with it the division
    // by count.
    const auto count = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> samples(count);
    float phase = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float hz = startHz + (endHz - startHz) * t;
        // The phase is summed step by step because the pitch changes; each sample advances by its
        // own frequency and the wave stays continuous.
        phase += 2.0f * kFxPi * hz / kRate;
        // Starts at zero and returns close to it, so the sound neither begins nor ends with a
        // click.
        const float envelope = std::sin(kFxPi * t);
        // The half keeps the peak near 16383, well within 16 bits. With a wobble of 0 this is a
        // plain sine sweep.
        const float v = std::sin(phase + wobble * std::sin(phase * 0.37f)) * envelope * 0.5f;
        samples[i] = static_cast<int16_t>(v * 32767.0f);
    }
    return BuildWav(PcmWav(1, kRate, samples));
}

}  // namespace

void AddRibbonAndZoneAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    PutEffectFile(files, "texture\\effect\\storm2.tga", StormSwirl());
    // The names go into the file names as they stand; "magic_green" is drawn as the same band as
    // the rings.
    const struct {
        const char* name;
        float red, green, blue;
    } rings[] = {{"ring_blue", 0.4f, 0.55f, 1.0f},   {"ring_red", 1.0f, 0.3f, 0.25f},   {"ring_white", 1.0f, 1.0f, 1.0f},
                 {"ring_yellow", 1.0f, 0.9f, 0.4f},  {"ring_black", 0.15f, 0.1f, 0.2f}, {"ring_purple", 0.7f, 0.35f, 1.0f},
                 {"ring_brown", 0.6f, 0.4f, 0.2f},   {"magic_green", 0.4f, 1.0f, 0.5f}};
    for (const auto& ring : rings)
        PutEffectFile(files, std::string("texture\\effect\\") + ring.name + ".tga",
                      RibbonBand(ring.red, ring.green, ring.blue));
    PutEffectFile(files, "texture\\effect\\mjin2.tga", ZoneCircle(6, 0.5f, 0.75f, 1.0f));
    PutEffectFile(files, "texture\\effect\\mjin.tga", ZoneCircle(8, 1.0f, 1.0f, 1.0f));
    PutEffectFile(files, "texture\\effect\\pikapika2.bmp", GlowBmp(1.0f, 1.0f, 0.9f));
    PutEffectFile(files, "texture\\effect\\alpha_center.tga", RibbonBand(1.0f, 1.0f, 1.0f));
    PutEffectFile(files, "texture\\effect\\pok1.tga", GlowTga(1.0f, 1.0f, 1.0f));
    PutEffectFile(files, "texture\\effect\\pok2.tga", GlowTga(1.0f, 1.0f, 0.7f));
    PutEffectFile(files, "texture\\effect\\pok3.tga", GlowTga(0.8f, 0.9f, 1.0f));
    PutEffectFile(files, "texture\\effect\\fire_ivy.bmp", Ivy(1.0f, 0.5f, 0.3f));
    PutEffectFile(files, "texture\\effect\\blue_ivy.bmp", Ivy(0.4f, 0.6f, 1.0f));
    // Counts from 1 because the names do, star01 to star06, and TwinkleStar takes the same number
    // for its reach.
    for (int frame = 1; frame <= 6; ++frame) {
        char name[48];
        std::snprintf(name, sizeof name, "texture\\effect\\star%02d.bmp", frame);
        PutEffectFile(files, name, TwinkleStar(frame));
    }
    PutEffectFile(files, "texture\\effect\\ice.tga", IceShard());
    // File names on disk are UTF-8: "T_회오리차기.wav".
    PutEffectFile(files, "wav\\effect\\T_\xed\x9a\x8c\xec\x98\xa4\xeb\xa6\xac\xec\xb0\xa8\xea\xb8\xb0.wav",
                  Tone(220.0f, 90.0f, 0.6f, 3.0f));
    PutEffectFile(files, "wav\\effect\\EF_BeginSpell.wav", Tone(440.0f, 660.0f, 0.5f, 0.0f));
    PutEffectFile(files, "wav\\effect\\EF_Blessing.wav", Tone(520.0f, 880.0f, 0.8f, 0.5f));
}

}  // namespace tal::tools
