#include "SampleKindAssets.h"

#include "SampleEffectPixels.h"
#include "SampleMap.h"
#include "WavWriter.h"

#include <cmath>

namespace tal::tools {
namespace {

// A violet torch flame, black outside (drawn additively).
std::vector<uint8_t> MarkerTorch() {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [](int x, int y) {
        const float dx = (x - 15.5f) / 9.0f, dy = (y - 20.0f) / 13.0f;
        const float v = FxClamp01(1.0f - std::hypot(dx, dy));
        return FxRgb(0.7f * v, 0.3f * v, v);
    });
}

// A caltrop: four spikes on a dark ground cell, drawn over the ground.
std::vector<uint8_t> MarkerCaltrop() {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [](int x, int y) {
        const float r = FxRadius(x, y, kSide), a = FxAngle(x, y, kSide);
        const float spike = FxClamp01(1.0f - std::abs(std::sin(2.0f * a)) * r / 2.5f) * FxClamp01(1.0f - r / 14.0f);
        const float v = 0.25f + 0.75f * spike;
        return FxRgb(0.8f * v, 0.8f * v, 0.85f * v);
    });
}

// The frame of a square: bright edges, a faint inside, clear corners out.
std::vector<uint8_t> MarkerSquare() {
    constexpr int kSide = 64;
    return EncodeTga32(kSide, kSide, [](int x, int y) {
        const float edge = static_cast<float>(std::min(std::min(x, y), std::min(kSide - 1 - x, kSide - 1 - y)));
        const float a = edge < 3.0f ? 1.0f : 0.35f;
        return FxArgb(a, 1.0f, 1.0f, 1.0f);
    });
}

// A strip of chain links across the picture, repeated along u.
std::vector<uint8_t> MarkerChain() {
    constexpr int kSide = 64;
    return EncodeTga32(kSide, kSide, [](int x, int y) {
        const float cell = std::fmod(static_cast<float>(x), 8.0f) - 3.5f, v = (y - 31.5f) / 10.0f;
        const float ring = FxClamp01(1.0f - std::abs(std::hypot(cell / 3.5f, v) - 0.8f) / 0.25f);
        return FxArgb(ring, 0.8f, 0.8f, 0.75f);
    });
}

// A rising chime: a sine with a short swell and a long fall.
std::vector<uint8_t> MarkerChime(float fromHz, float toHz, float seconds) {
    constexpr uint32_t kRate = 22050;
    const int count = static_cast<int>(seconds * kRate);
    std::vector<int16_t> samples;
    float phase = 0.0f;
    for (int n = 0; n < count; ++n) {
        const float t = static_cast<float>(n) / static_cast<float>(count);
        phase += 2.0f * kFxPi * (fromHz + (toHz - fromHz) * t) / kRate;
        const float envelope = std::min(1.0f, t * 20.0f) * (1.0f - t) * (1.0f - t);
        samples.push_back(static_cast<int16_t>(9000.0f * envelope * std::sin(phase)));
    }
    return BuildWav(PcmWav(1, kRate, samples));
}

}  // namespace

void AddMarkerAndHealAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // The ground range markers and the chain hoops.
    PutEffectFile(files, "texture\\effect\\torch_violet08.bmp", MarkerTorch());
    PutEffectFile(files, "texture\\effect\\makibishi.bmp", MarkerCaltrop());
    PutEffectFile(files, "texture\\effect\\SquareRange.tga", MarkerSquare());
    PutEffectFile(files, "texture\\effect\\hero_005.tga", MarkerChain());

    // The heal columns' two sounds (file names on disk are UTF-8); their
    // bands and sparkles are the ribbon rings' and the pillar's pictures.
    PutEffectFile(files, "wav\\_heal_effect.wav", MarkerChime(520.0f, 880.0f, 0.8f));
    PutEffectFile(files, "wav\\effect\\\xed\x9d\xa1\xea\xb8\xb0.wav", MarkerChime(300.0f, 180.0f, 0.6f));  // 흡기
}

}  // namespace tal::tools
