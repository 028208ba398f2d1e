// The torch flames and the waterfall curtain of the map's effect sources.
#include "SampleKindAssets.h"

#include "SampleEffectPixels.h"

#include "SampleMap.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tal::tools {
namespace {

constexpr int kTorchFrames = 13;
constexpr int kTorchSide = 32;

// One frame of a red flame (black is clear in bitmaps): a teardrop that
// narrows upward and sways a little from frame to frame.
std::vector<uint8_t> TorchFlame(int frame) {
    const float phase = static_cast<float>(frame) / kTorchFrames * 2.0f * kFxPi;
    return EncodeBmp24(kTorchSide, kTorchSide, [phase](int x, int y) {
        const float u = (static_cast<float>(x) + 0.5f) / kTorchSide * 2.0f - 1.0f;
        const float v = (static_cast<float>(y) + 0.5f) / kTorchSide;  // 0 at the top
        const float sway = 0.12f * std::sin(phase + v * 5.0f) * (1.0f - v);
        const float width = 0.15f + 0.55f * v * v * (1.0f - 0.3f * std::sin(phase * 2.0f));
        const float across = FxClamp01(1.0f - std::abs(u - sway) / width);
        const float along = FxClamp01(std::min(v * 1.6f, (1.0f - v) * 4.0f));
        const float k = across * along;
        const float core = FxClamp01(k * 1.6f - 0.5f);
        return FxRgb(k, 0.45f * k + 0.5f * core, 0.15f * core);
    });
}

// One of the three curtain pictures: falling streaks of pale blue water,
// each picture a third of the way further down.
std::vector<uint8_t> WaterfallSheet(int index) {
    constexpr int kSide = 32;
    const float shift = static_cast<float>(index) / 3.0f;
    return EncodeTga32(kSide, kSide, [shift](int x, int y) {
        const float u = static_cast<float>(x) / kSide, v = static_cast<float>(y) / kSide;
        const float streak = 0.5f + 0.5f * std::sin(u * 37.0f + std::sin(u * 11.0f) * 2.0f);
        const float ripple = 0.5f + 0.5f * std::sin((v + shift) * 2.0f * kFxPi * 2.0f + u * 9.0f);
        const float a = 0.35f + 0.45f * streak * (0.6f + 0.4f * ripple);
        return FxArgb(a, 0.7f + 0.3f * ripple, 0.85f + 0.15f * streak, 1.0f);
    });
}

}  // namespace

void AddTorchAndWaterfallAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    for (int i = 0; i < kTorchFrames; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "texture\\effect\\torch_red%02d.bmp", i + 1);
        PutEffectFile(files, name, TorchFlame(i));
    }
    for (int i = 0; i < 3; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "texture\\effect\\waterfall1%d.tga", i + 1);
        PutEffectFile(files, name, WaterfallSheet(i));
    }
}

}  // namespace tal::tools
