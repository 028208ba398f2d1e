#include "SampleKindAssets.h"

#include "SampleEffectPixels.h"
#include "SampleMap.h"
#include "StrWriter.h"
#include "WavWriter.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {
namespace {

constexpr int kDecalAssetSide = 64;

// A soft round glow, white at the middle, the colour toward the rim.
std::vector<uint8_t> DecalAssetGlow(float red, float green, float blue) {
    return EncodeBmp24(kDecalAssetSide, kDecalAssetSide, [=](int x, int y) {
        const float r = FxRadius(x, y, kDecalAssetSide) / (kDecalAssetSide / 2.0f);
        const float k = FxClamp01(1.0f - r);
        const float core = k * k * k;
        return FxRgb(k * red + core, k * green + core, k * blue + core);
    });
}

// A five-lobed blossom in pink, dark around it (additive: dark is clear).
std::vector<uint8_t> DecalAssetPetal() {
    return EncodeBmp24(kDecalAssetSide, kDecalAssetSide, [](int x, int y) {
        const float r = FxRadius(x, y, kDecalAssetSide) / (kDecalAssetSide / 2.0f);
        const float lobe = 0.7f + 0.25f * std::cos(5.0f * FxAngle(x, y, kDecalAssetSide));
        const float k = FxClamp01((lobe - r) * 4.0f);
        const float heart = FxClamp01(1.0f - r * 4.0f);
        return FxRgb(k * 1.0f, k * 0.55f + heart * 0.4f, k * 0.75f);
    });
}

// A flat white square with a faint rim, for thin rays and tubes.
std::vector<uint8_t> DecalAssetWhite() {
    return EncodeBmp24(16, 16, [](int x, int y) {
        const bool rim = x == 0 || y == 0 || x == 15 || y == 15;
        return rim ? FxRgb(0.7f, 0.7f, 0.7f) : FxRgb(1.0f, 1.0f, 1.0f);
    });
}

// A ring of eight rune ticks, clear elsewhere.
std::vector<uint8_t> DecalAssetRuneRing(float red, float green, float blue) {
    return EncodeTga32(kDecalAssetSide, kDecalAssetSide, [=](int x, int y) {
        const float r = FxRadius(x, y, kDecalAssetSide) / (kDecalAssetSide / 2.0f);
        const float turn = FxAngle(x, y, kDecalAssetSide) / (2.0f * kFxPi) * 8.0f;
        const bool ring = std::fabs(r - 0.85f) < 0.07f || std::fabs(r - 0.55f) < 0.04f;
        const bool tick = r > 0.58f && r < 0.8f && std::fabs(turn - std::round(turn)) < 0.12f;
        return ring || tick ? FxArgb(1.0f, red, green, blue) : 0u;
    });
}

// Cracked dark-red ground, and a mask that lets it show through in patches.
std::vector<uint8_t> DecalAssetCrackedGround() {
    return EncodeTga32(kDecalAssetSide, kDecalAssetSide, [](int x, int y) {
        const float crack = std::fabs(std::sin(x * 0.31f + std::sin(y * 0.17f) * 2.0f)) *
                            std::fabs(std::sin(y * 0.23f + std::sin(x * 0.13f) * 2.0f));
        const float dark = crack < 0.08f ? 1.0f : 0.35f;
        return FxArgb(1.0f, 0.6f * dark + 0.15f, 0.08f * dark, 0.1f * dark);
    });
}
std::vector<uint8_t> DecalAssetPatchMask() {
    return EncodeTga32(kDecalAssetSide, kDecalAssetSide, [](int x, int y) {
        const float r = FxRadius(x, y, kDecalAssetSide) / (kDecalAssetSide / 2.0f);
        return FxArgb(FxClamp01(1.2f - r), 1.0f, 1.0f, 1.0f);
    });
}

// A tuft of three blades.
std::vector<uint8_t> DecalAssetGrassTuft() {
    return EncodeBmp24(32, 32, [](int x, int y) {
        const float h = 1.0f - static_cast<float>(y) / 31.0f;
        bool blade = false;
        for (int b = -1; b <= 1; ++b) {
            const float centre = 16.0f + static_cast<float>(b) * (4.0f + 6.0f * h);
            blade = blade || (std::fabs(static_cast<float>(x) - centre) < 2.0f * (1.0f - h) + 0.6f && h < 0.9f);
        }
        return blade ? FxRgb(0.25f + 0.3f * h, 0.6f + 0.35f * h, 0.2f) : 0u;
    });
}

// A tuft that sways left and right over 40 frames, for ever when looped.
StrFile DecalAssetGrassAnimation() {
    StrFile str;
    str.frameCount = 41;
    str.layers.resize(1);
    StrLayerFile layer;
    layer.textures = {"grass_tuft.bmp"};
    StrKey rest = SquareKey(0, 0);
    StrKey lean = SquareKey(0, 1);
    lean.xOffsets[0] = lean.xOffsets[1] = 0.3f;  // the top corners lean
    StrKey middle = SquareKey(20, 0);
    middle.xOffsets[0] += 6.0f;
    middle.xOffsets[1] += 6.0f;
    StrKey back = SquareKey(20, 1);
    back.xOffsets[0] = back.xOffsets[1] = -0.3f;
    layer.keys = {rest, lean, middle, back, SquareKey(40, 0)};
    str.layers.push_back(layer);
    return str;
}

// A short rising roar of noise.
std::vector<uint8_t> DecalAssetFireWallSound() {
    std::vector<int16_t> samples;
    uint32_t noise = 12345u;
    const int count = 22050 / 2;
    for (int i = 0; i < count; ++i) {
        noise = noise * 1103515245u + 12345u;
        const float white = static_cast<float>((noise >> 16) & 0x7FFF) / 16384.0f - 1.0f;
        const float envelope = std::sin(static_cast<float>(i) / count * kFxPi);
        samples.push_back(static_cast<int16_t>(white * envelope * 9000.0f));
    }
    return BuildWav(PcmWav(1, 22050, samples));
}

}  // namespace

void AddSphereDecalAndWallAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // The light sphere: its cores (also the thunder orb's), and the rays
    // (also the bending lines' tubes).
    PutEffectFile(files, "texture\\effect\\thunder_center.bmp", DecalAssetGlow(0.8f, 0.8f, 0.8f));
    PutEffectFile(files, "texture\\effect\\white02.bmp", DecalAssetWhite());
    PutEffectFile(files, "texture\\effect\\cherry_circle.bmp", DecalAssetPetal());
    // The floor circles (the trap sign's picture comes with the rune circle's).
    PutEffectFile(files, "texture\\effect\\ra_unlimit.tga", DecalAssetRuneRing(0.55f, 0.8f, 1.0f));
    PutEffectFile(files, "texture\\effect\\EVILLAND\\demonground.tga", DecalAssetCrackedGround());
    PutEffectFile(files, "texture\\effect\\EVILLAND\\demonground_alpha_translucent.tga", DecalAssetPatchMask());
    PutEffectFile(files, "texture\\effect\\su_meowgrass\\grass_tuft.bmp", DecalAssetGrassTuft());
    PutEffectFile(files, "texture\\effect\\su_meowgrass\\su_meowgrass.str", BuildStr(DecalAssetGrassAnimation()));
    // The walls (their bands are the ribbon rings' pictures).
    PutEffectFile(files, "wav\\effect\\EF_FireWall.wav", DecalAssetFireWallSound());
}

}  // namespace tal::tools
