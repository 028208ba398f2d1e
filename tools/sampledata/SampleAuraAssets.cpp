#include "SampleKindAssets.h"

#include "SampleEffectPixels.h"
#include "SampleMap.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tal::tools {
namespace {

// A soft round glow in a colour, black outside (the orbs' pictures are
// drawn additively or over their own black).
std::vector<uint8_t> AuraGlowBmp(float red, float green, float blue, float core) {
    constexpr int kSide = 32;
    return EncodeBmp24(kSide, kSide, [=](int x, int y) {
        const float r = FxRadius(x, y, kSide) / 15.5f;
        const float v = std::pow(FxClamp01(1.0f - r), 1.6f);
        const float white = FxClamp01(1.0f - r / core);
        return FxRgb(red * v + white, green * v + white, blue * v + white);
    });
}

// The same glow as transparency over a flat colour.
std::vector<uint8_t> AuraGlowTga(float red, float green, float blue, float softness) {
    constexpr int kSide = 32;
    return EncodeTga32(kSide, kSide, [=](int x, int y) {
        const float v = std::pow(FxClamp01(1.0f - FxRadius(x, y, kSide) / 15.5f), softness);
        return FxArgb(v, red, green, blue);
    });
}

// A frame of the bubble ribbon: small bubbles drifting up the band, further
// in each of the 27 frames.
std::vector<uint8_t> AuraBubbles(int frame) {
    constexpr int kSide = 32;
    return EncodeTga32(kSide, kSide, [frame](int x, int y) {
        float v = 0.25f * std::sin(kFxPi * (y + 0.5f) / kSide);
        for (int b = 0; b < 3; ++b) {
            const float bx = 6.0f + 10.0f * b;
            const float by = std::fmod(30.0f - frame * 1.1f - b * 9.0f + 64.0f, 32.0f);
            const float d = std::hypot(x - bx, y - by);
            v += FxClamp01(1.0f - std::abs(d - 3.0f) / 1.2f);
        }
        return FxArgb(FxClamp01(v), 1.0f, 1.0f, 1.0f);
    });
}

// A thin ring, the shock wave and the ground disc of the level-150 aura.
std::vector<uint8_t> AuraRing(float radius, float width, bool inner) {
    constexpr int kSide = 64;
    return EncodeTga32(kSide, kSide, [=](int x, int y) {
        const float r = FxRadius(x, y, kSide) / 31.5f;
        float v = FxClamp01(1.0f - std::abs(r - radius) / width);
        if (inner) v += 0.6f * FxClamp01(1.0f - std::abs(r - radius * 0.6f) / (width * 0.6f));
        return FxArgb(FxClamp01(v), 1.0f, 1.0f, 1.0f);
    });
}

// Forked lines of light for the lightning aura.
std::vector<uint8_t> AuraLightning() {
    constexpr int kSide = 64;
    return EncodeBmp24(kSide, kSide, [](int x, int y) {
        float v = 0.0f;
        for (int bolt = 0; bolt < 3; ++bolt) {
            const float path = 32.0f + 14.0f * std::sin(y * 0.31f + bolt * 2.1f) + 6.0f * std::sin(y * 0.9f + bolt);
            v += FxClamp01(1.0f - std::abs(x - path) / 1.6f);
        }
        v = FxClamp01(v);
        return FxRgb(0.7f * v, 0.8f * v, v);
    });
}

void AuraPut(std::map<std::string, std::vector<uint8_t>>& files, const char* name, std::vector<uint8_t> bytes) {
    PutEffectFile(files, std::string("texture\\effect\\") + name, std::move(bytes));
}

}  // namespace

void AddAuraAndOrbAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // Level auras (the sparkle and the blue band are the ribbon painter's).
    AuraPut(files, "whitelight.tga", AuraGlowTga(1.0f, 1.0f, 1.0f, 2.0f));
    AuraPut(files, "freezing_circle.bmp", AuraGlowBmp(0.5f, 0.75f, 1.0f, 0.2f));
    for (int frame = 1; frame <= 27; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "W_bubble%02d.tga", frame);
        AuraPut(files, name, AuraBubbles(frame - 1));
    }
    AuraPut(files, "emp shock.tga", AuraRing(0.75f, 0.12f, false));
    AuraPut(files, "cir0002.tga", AuraRing(0.9f, 0.06f, true));
    AuraPut(files, "번개3.bmp", AuraLightning());

    // Energy orbs (the thunder core is the light sphere's).
    AuraPut(files, "FireOrb.bmp", AuraGlowBmp(1.0f, 0.4f, 0.1f, 0.3f));
    AuraPut(files, "LightningOrb.bmp", AuraGlowBmp(0.95f, 0.9f, 0.3f, 0.3f));
    AuraPut(files, "WaterOrb.bmp", AuraGlowBmp(0.2f, 0.5f, 1.0f, 0.3f));
    AuraPut(files, "StoneOrb.bmp", AuraGlowBmp(0.6f, 0.5f, 0.35f, 0.25f));
    AuraPut(files, "fog1.tga", AuraGlowTga(0.85f, 0.85f, 0.88f, 1.3f));
}

}  // namespace tal::tools
