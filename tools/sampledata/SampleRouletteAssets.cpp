#include "SampleRouletteAssets.h"

#include "ActWriter.h"
#include "SampleMap.h"
#include "SprWriter.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <tuple>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kRouletteUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
const std::string kRouletteBoard = kRouletteUi + "basic_interface/roullette/";
constexpr uint32_t kRouletteKey = 0xFF00FF;
constexpr int kIcon = 24;

uint32_t RouletteShade(uint32_t rgb, int percent) {
    auto channel = [&](int shift) {
        const int v = static_cast<int>((rgb >> shift) & 0xFF) * percent / 100;
        return static_cast<uint32_t>(v > 255 ? 255 : v) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// A round token of the colour with a lit upper left and a dark rim, keyed around it.
std::vector<uint8_t> RoulettePrizeIcon(uint32_t face, int mark) {
    return EncodeBmp24(kIcon, kIcon, [=](int x, int y) -> uint32_t {
        const int dx = x - 12, dy = y - 12, d = dx * dx + dy * dy;
        if (d > 110) return kRouletteKey;
        if (d > 85) return RouletteShade(face, 45);
        // A small sign of the row so that rows tell apart at a glance.
        if (std::abs(dx) <= 1 && dy >= -mark && dy <= mark) return RouletteShade(face, 55);
        return dx + dy < -6 ? RouletteShade(face, 135) : face;
    });
}

std::vector<uint8_t> RouletteBox(int w, int h, uint32_t face, uint32_t edge) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x <= 1 || y <= 1 || x >= w - 2 || y >= h - 2 ? edge : face;
    });
}

// An animated sprite of two pictures (lit and dim) of the shape, one motion
// each: the hovered Start and Receive-prize faces and the row arrow.
struct RouletteSpriteFiles {
    std::vector<uint8_t> spr, act;
};

RouletteSpriteFiles RouletteSprite(int w, int h, uint32_t face, const std::function<bool(int, int)>& inside) {
    SprFile sprite;
    sprite.version = 0x201;
    Palette palette{};
    palette[0] = 255, palette[2] = 255;  // entry 0: the key
    const uint32_t colours[3] = {face, RouletteShade(face, 140), RouletteShade(face, 60)};
    for (int i = 0; i < 3; ++i) {
        palette[(i + 1) * 4 + 0] = static_cast<uint8_t>(colours[i] >> 16);
        palette[(i + 1) * 4 + 1] = static_cast<uint8_t>(colours[i] >> 8);
        palette[(i + 1) * 4 + 2] = static_cast<uint8_t>(colours[i]);
    }
    sprite.palette = palette;
    ActFile act;
    for (int frame = 0; frame < 2; ++frame) {
        SprIndexedImage image;
        image.width = static_cast<uint16_t>(w);
        image.height = static_cast<uint16_t>(h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool in = inside(x, y);
                const bool rim = in && (!inside(x - 2, y) || !inside(x + 2, y) || !inside(x, y - 2) || !inside(x, y + 2));
                image.indices.push_back(!in ? 0 : rim ? 3 : frame == 0 ? 2 : 1);
            }
        sprite.indexed.push_back(image);
        ActMotionSpec motion;
        ActClipSpec clip;
        clip.spriteIndex = frame;
        clip.width = static_cast<uint32_t>(w);
        clip.height = static_cast<uint32_t>(h);
        motion.clips.push_back(clip);
        if (act.actions.empty()) act.actions.push_back({});
        act.actions[0].push_back(motion);
    }
    act.delays.push_back(6.0f);
    return {BuildSpr(sprite), BuildAct(act)};
}

}  // namespace

std::string SampleRoulettePrizeItemRows() {
    std::string rows;
    for (const SampleRoulettePrize& p : kSampleRoulettePrizes) {
        char line[200];
        std::snprintf(line, sizeof line, "  { AddItem, %d, \"%s\", \"%s\", \"%s\", \"%s\", 0, 0 },\n", p.itemId, p.kind,
                      p.resource, p.name, p.resource);
        rows += line;
    }
    return rows;
}

void AddSampleRouletteAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    int row = 0;
    for (const SampleRoulettePrize& p : kSampleRoulettePrizes)
        files[kRouletteUi + "item/" + p.resource + ".bmp"] = RoulettePrizeIcon(p.colour, ++row);

    // The board: a dark felt with the staircase of slots (row r holds columns
    // r..8, 36 apart, 40 high), a balance panel at the right and the prize
    // frames at the left. The window's title bar lies above it.
    files[kRouletteBoard + "roulletteBG.bmp"] = EncodeBmp24(640, 480, [](int x, int y) -> uint32_t {
        if (x <= 1 || y <= 1 || x >= 638 || y >= 478) return 0x3A2410;
        // The slots, drawn 17 pixels higher than the icons for the title bar.
        for (int r = 0; r < 7; ++r) {
            const int top = 344 - 40 * r - 17 - 3;
            if (y < top || y >= top + 30) continue;
            for (int c = r; c <= 8; ++c) {
                const int left = c * 36 + 159 - 3;
                if (x < left || x >= left + 30) continue;
                const bool edge = x == left || y == top || x == left + 29 || y == top + 29;
                return edge ? 0xC8A050 : (r % 2 ? 0x2E5A3A : 0x285032);
            }
        }
        // The balance panel and its three boxes.
        if (x >= 560 && x < 620 && y >= 90 && y < 310) {
            for (int k = 0; k < 3; ++k) {
                const int top = 134 + 84 * k - 17 - 4;
                if (y >= top && y < top + 20 && x >= 570 && x < 606) return 0xF4EAD0;
            }
            return 0x5A3A1E;
        }
        // The selected prize's and the result's frames.
        if ((x >= 54 && x < 94 && y >= 112 && y < 150) || (x >= 183 && x < 223 && y >= 122 && y < 160))
            return x == 54 || x == 93 || x == 183 || x == 222 ? 0xC8A050 : 0x4A2E16;
        return (x / 4 + y / 4) % 2 ? 0x1E3A26 : 0x1C3624;
    });
    files[kRouletteBoard + "stageArrow.bmp"] = EncodeBmp24(35, 40, [](int x, int y) -> uint32_t {
        // A left-pointing arrow towards the row.
        const int half = std::abs(y - 12);
        if (y < 25 && x >= half && x < 24) return x < half + 2 ? 0xFFE070 : 0xE8A020;
        return kRouletteKey;
    });
    files[kRouletteBoard + "StartRoullette_a.bmp"] = RouletteBox(96, 40, 0x3C8A3C, 0xE8F0D0);
    files[kRouletteBoard + "StartRoullette_b.bmp"] = RouletteBox(96, 40, 0x2A6A2A, 0xE8F0D0);
    files[kRouletteBoard + "GetWinPrize_a.bmp"] = RouletteBox(96, 40, 0xB8862A, 0xFFF0C0);
    files[kRouletteBoard + "GetWinPrize_b.bmp"] = RouletteBox(96, 40, 0x8A6418, 0xFFF0C0);
    const std::string sprites = "data/sprite/roullette/";
    const auto disc = [](int x, int y) { return (x - 49) * (x - 49) + (y - 49) * (y - 49) <= 46 * 46; };
    const auto arrow = [](int x, int y) { return y >= 8 && y < 32 && x >= std::abs(y - 20) + 4 && x < 30; };
    for (const auto& [name, w, h, face, shape] :
         {std::tuple{"Start", 99, 99, 0x3C9A3CU, std::function<bool(int, int)>(disc)},
          std::tuple{"GetWinPrize", 99, 99, 0xC8962AU, std::function<bool(int, int)>(disc)},
          std::tuple{"stageArrow", 35, 40, 0xE8A020U, std::function<bool(int, int)>(arrow)}}) {
        RouletteSpriteFiles made = RouletteSprite(w, h, face, shape);
        files[sprites + name + ".spr"] = std::move(made.spr);
        files[sprites + name + ".act"] = std::move(made.act);
    }
    files[kRouletteBoard + "RoulletteIcon.bmp"] = EncodeBmp24(43, 43, [](int x, int y) -> uint32_t {
        // A wheel of eight wedges.
        const int dx = x - 21, dy = y - 21, d = dx * dx + dy * dy;
        if (d > 400) return kRouletteKey;
        if (d > 340 || d < 12) return 0xF0D070;
        const bool wedge = ((dx > 0) != (dy > 0)) != (std::abs(dx) > std::abs(dy));
        return wedge ? 0xC83C28 : 0xF4EEDC;
    });
}

}  // namespace tal::tools
