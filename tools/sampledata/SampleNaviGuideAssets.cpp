#include "SampleNaviGuideAssets.h"

#include "SampleMap.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/navigation_interface3/"
const std::string kGuideAssetFolder =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/"
    "navigation_interface3/";
constexpr int kGuideAssetSide = 32;
constexpr float kGuideAssetPi = 3.14159265f;

// The colours of the eight road-icon sets the navigation window offers.
constexpr uint32_t kGuideAssetColours[8] = {0xFFE8C8, 0x7FE0FF, 0xFFB060, 0xA0FF90,
                                            0xFF8FC8, 0xFFFF70, 0xC8A0FF, 0xFFFFFF};

// An arrow pointing along direction code dir (0 = +y on the map, then a
// turn of 45 degrees each), clear around it.
std::vector<uint8_t> GuideAssetArrow(uint32_t rgb, int dir) {
    const float angle = static_cast<float>(dir) * kGuideAssetPi / 4.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    return EncodeTga32(kGuideAssetSide, kGuideAssetSide, [=](int x, int y) -> uint32_t {
        const float fx = (x + 0.5f) / kGuideAssetSide * 2.0f - 1.0f;
        const float fy = 1.0f - (y + 0.5f) / kGuideAssetSide * 2.0f;
        // Into the arrow's own frame: its point along +v.
        const float u = fx * c + fy * s;
        const float v = -fx * s + fy * c;
        // A dark rim keeps the arrow plain on light ground.
        const auto inside = [](float a, float b, float grow) {
            const bool head = b > -0.1f - grow && b < 0.95f + grow && std::fabs(a) < (0.95f - b) * 1.0f + grow;
            const bool shaft = b <= 0.0f && b > -0.95f - grow && std::fabs(a) < 0.32f + grow;
            return head || shaft;
        };
        if (inside(u, v, 0.0f)) return 0xFF000000u | rgb;
        if (inside(u, v, 0.12f)) return 0xFF302010u;
        return 0x00000000;
    });
}

// A ring that narrows frame by frame: the goal's marker.
std::vector<uint8_t> GuideAssetLocation(int frame) {
    const float radius = 0.9f - 0.15f * static_cast<float>(frame - 1);
    return EncodeTga32(kGuideAssetSide, kGuideAssetSide, [=](int x, int y) -> uint32_t {
        const float fx = (x + 0.5f) / kGuideAssetSide * 2.0f - 1.0f;
        const float fy = (y + 0.5f) / kGuideAssetSide * 2.0f - 1.0f;
        const float r = std::sqrt(fx * fx + fy * fy);
        if (r < 0.18f) return 0xFFFF4040;
        if (std::fabs(r - radius) < 0.09f) return 0xE0FFD040;
        return 0x00000000;
    });
}

}  // namespace

void AddSampleNaviGuideAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    for (int icon = 1; icon <= 8; ++icon)
        for (int dir = 0; dir < 8; ++dir)
            files[kGuideAssetFolder + "navi_grid" + std::to_string(icon) + "_" + std::to_string(dir) + ".tga"] =
                GuideAssetArrow(kGuideAssetColours[icon - 1], dir);
    for (int frame = 1; frame <= 4; ++frame)
        files[kGuideAssetFolder + "location" + std::to_string(frame) + ".tga"] = GuideAssetLocation(frame);
}

}  // namespace tal::tools
