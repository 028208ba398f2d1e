#include "SampleWorldMapAssets.h"

#include "ActWriter.h"
#include "SampleMap.h"
#include "SprWriter.h"

#include <cmath>
#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/worldview_interface/" (UTF-8 on disk).
const std::string kWorldMapUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/"
    "worldview_interface/";
constexpr uint32_t kWorldMapKey = 0xFF00FF;
constexpr int kWorldMapIcon = 32;

// Distance of (x, y) from the middle of a side x side picture, in pixels.
float WorldMapRadius(int x, int y, int side) {
    const float c = static_cast<float>(side - 1) * 0.5f;
    return std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
}

// The selection: a bright double frame, clear inside.
std::vector<uint8_t> WorldMapSelectFrame() {
    return EncodeBmp24(kWorldMapIcon, kWorldMapIcon, [](int x, int y) -> uint32_t {
        const int edge = std::min(std::min(x, y), std::min(kWorldMapIcon - 1 - x, kWorldMapIcon - 1 - y));
        if (edge == 0 || edge == 3) return 0xFFF0A0;
        return edge < 3 ? 0x806020 : kWorldMapKey;
    });
}

// The route's end: a red pennant on a pole standing in the lower right corner.
std::vector<uint8_t> WorldMapEndFlag() {
    return EncodeBmp24(kWorldMapIcon, kWorldMapIcon, [](int x, int y) -> uint32_t {
        if (x >= 28 && x <= 29) return 0x3A2A1A;
        if (y >= 2 && y < 16 && x >= 8 + std::abs(y - 9) * 2 && x < 28) return (x / 4 + y / 4) % 2 ? 0xE03030 : 0xF8F0E0;
        return kWorldMapKey;
    });
}

// A face in a ring: the player's own in gold, the members' in light blue.
std::vector<uint8_t> WorldMapFace(uint32_t ring) {
    return EncodeBmp24(kWorldMapIcon, kWorldMapIcon, [=](int x, int y) -> uint32_t {
        const float r = WorldMapRadius(x, y, kWorldMapIcon);
        if (r > 15.5f) return kWorldMapKey;
        if (r > 12.5f) return ring;
        if ((y == 12 || y == 13) && (x == 11 || x == 12 || x == 19 || x == 20)) return 0x2A2018;  // eyes
        if (y == 21 && x >= 11 && x <= 20) return 0x8A3A2A;                                         // mouth
        return 0xF0D0A8;
    });
}

// The dungeon field: a dashed border; its first map: a cave mouth.
std::vector<uint8_t> WorldMapDungeonField() {
    return EncodeBmp24(kWorldMapIcon, kWorldMapIcon, [](int x, int y) -> uint32_t {
        const int edge = std::min(std::min(x, y), std::min(kWorldMapIcon - 1 - x, kWorldMapIcon - 1 - y));
        if (edge <= 1 && (x + y) / 4 % 2 == 0) return 0xF0C060;
        return kWorldMapKey;
    });
}

std::vector<uint8_t> WorldMapDungeonMap() {
    return EncodeBmp24(kWorldMapIcon, kWorldMapIcon, [](int x, int y) -> uint32_t {
        const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 30.0f;
        const float r = std::hypot(dx, dy * 0.9f);
        if (r < 11.0f) return 0x181410;
        if (r < 16.0f) return 0x8A8070;
        if (y > 22) return 0x6A6050;
        return kWorldMapKey;
    });
}

// Search marks: a ring in the upper left and one dot per level of monsters
// along the bottom; an NPC's marks add a small figure on the right.
std::vector<uint8_t> WorldMapSearchMark(int level, bool npc, bool empty) {
    return EncodeBmp24(kWorldMapIcon, kWorldMapIcon, [=](int x, int y) -> uint32_t {
        if (empty) return kWorldMapKey;
        const float ring = std::hypot(static_cast<float>(x) - 8.0f, static_cast<float>(y) - 8.0f);
        if (ring > 4.0f && ring < 6.5f) return 0xFFFFFF;
        if (x > 10 && x < 15 && y > 10 && y < 15 && x - y < 2 && y - x < 2) return 0xFFFFFF;
        for (int dot = 0; dot < level; ++dot)
            if (std::hypot(static_cast<float>(x - (4 + dot * 6)), static_cast<float>(y - 27)) < 2.5f) return 0xFF4040;
        if (npc && x >= 22 && x <= 28) {
            if (std::hypot(static_cast<float>(x) - 25.0f, static_cast<float>(y) - 6.0f) < 2.6f) return 0xF0D0A8;
            if (y >= 9 && y <= 18 && std::abs(x - 25) <= (y - 7) / 3) return 0x40A0F0;
        }
        return kWorldMapKey;
    });
}

// A soft band across u (the trail's and the lines' textures run along v).
std::vector<uint8_t> WorldMapBand(uint32_t core, uint32_t rim) {
    return EncodeBmp24(16, 16, [=](int x, int) -> uint32_t { return x < 3 || x > 12 ? rim : core; });
}

// The airship, nose at the top (the overlay turns the top edge forwards).
std::vector<uint8_t> WorldMapAirship() {
    return EncodeBmp24(kWorldMapIcon, kWorldMapIcon, [](int x, int y) -> uint32_t {
        const float cx = static_cast<float>(x) - 15.5f;
        const float hull = std::hypot(cx / 6.5f, (static_cast<float>(y) - 14.0f) / 13.0f);
        if (hull < 1.0f) return std::abs(cx) < 1.5f ? 0xC8B060 : 0xE8E0C8;
        if (y >= 17 && y <= 21 && std::abs(cx) < 14.0f && std::abs(cx) > 5.0f) return 0xA06040;  // the sails
        if (y >= 26 && y <= 29 && std::abs(cx) < 5.0f) return 0x705030;                          // the gondola
        return kWorldMapKey;
    });
}

// The warp arrow: its body is a band (u across it, v along it); its head
// is the triangle u + v >= 1 of its quad.
std::vector<uint8_t> WorldMapArrowBody() {
    return EncodeBmp24(kWorldMapIcon, kWorldMapIcon, [](int x, int) -> uint32_t {
        if (x < 2 || x > 29) return 0x2A6A9A;
        return x < 8 ? 0x8AD0FF : 0xD8F0FF;
    });
}

std::vector<uint8_t> WorldMapArrowHead() {
    return EncodeBmp24(kWorldMapIcon, kWorldMapIcon, [](int x, int y) -> uint32_t {
        const int sum = x + y;
        if (sum < kWorldMapIcon - 1) return kWorldMapKey;
        return sum < kWorldMapIcon + 2 ? 0x2A6A9A : 0xD8F0FF;
    });
}

// The warp-service NPC: a robed figure, its arm raised in the second frame.
void AddWorldMapWarpNpc(std::map<std::string, std::vector<uint8_t>>& files) {
    SprFile sprite;
    sprite.palette = SamplePalette();
    const uint8_t colours[][3] = {{40, 30, 26}, {60, 150, 150}, {240, 208, 168}, {90, 60, 140}, {230, 200, 90}};
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 3; ++c) sprite.palette[static_cast<size_t>((i + 1) * 4 + c)] = colours[i][c];
    constexpr int kWidth = 24, kHeight = 56;
    for (int frame = 0; frame < 2; ++frame) {
        SprIndexedImage image;
        image.width = kWidth;
        image.height = kHeight;
        image.indices.resize(static_cast<size_t>(kWidth * kHeight), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float cx = static_cast<float>(x) - 11.5f;
                uint8_t index = 0;
                if (std::hypot(cx, static_cast<float>(y) - 9.0f) < 6.0f) index = 3;       // the face
                if (y < 8 && std::hypot(cx, static_cast<float>(y) - 7.0f) < 7.0f) index = 4;  // the hood
                if (y >= 15 && std::abs(cx) < 3.0f + static_cast<float>(y - 15) * 0.22f) index = 2;  // the robe
                if (y >= 20 && y <= 22 && std::abs(cx) < 6.0f) index = 5;                            // the sash
                const bool raised = frame == 1 && x >= 17 && x <= 19 && y >= 6 && y < 20;
                if (raised) index = 2;
                image.indices[static_cast<size_t>(y * kWidth + x)] = index;
            }
        // Outline: a dark rim around the figure.
        std::vector<uint8_t> outlined = image.indices;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (image.indices[static_cast<size_t>(y * kWidth + x)] != 0) continue;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight &&
                        image.indices[static_cast<size_t>(ny * kWidth + nx)] != 0)
                        outlined[static_cast<size_t>(y * kWidth + x)] = 1;
                }
            }
        image.indices = std::move(outlined);
        sprite.indexed.push_back(std::move(image));
    }
    ActFile actions;
    std::vector<ActMotionSpec> stand;
    for (int frame = 0; frame < 2; ++frame) {
        ActClipSpec clip;
        clip.x = -kWidth / 2;
        clip.y = -kHeight;
        clip.spriteIndex = frame;
        clip.width = kWidth;
        clip.height = kHeight;
        ActMotionSpec motion;
        motion.clips.push_back(clip);
        stand.push_back(motion);
    }
    actions.actions.push_back(stand);
    files["data/sprite/npc/4_f_varda6.spr"] = BuildSpr(sprite);
    files["data/sprite/npc/4_f_varda6.act"] = BuildAct(actions);
}

}  // namespace

void AddSampleWorldMapAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files[kWorldMapUi + "wv_Select.bmp"] = WorldMapSelectFrame();
    files[kWorldMapUi + "wv_End.bmp"] = WorldMapEndFlag();
    files[kWorldMapUi + "wv_face.bmp"] = WorldMapFace(0x70B8F0);
    files[kWorldMapUi + "wv_face1.bmp"] = WorldMapFace(0xF0B830);
    files[kWorldMapUi + "wv_dunPos.bmp"] = WorldMapDungeonField();
    files[kWorldMapUi + "wv_dunSelect.bmp"] = WorldMapDungeonMap();
    files[kWorldMapUi + "wv_Airf.bmp"] = WorldMapBand(0xFFFFFF, 0xC8E0F0);
    files[kWorldMapUi + "wv_Airf2.bmp"] = WorldMapBand(0xFFE8A0, 0xB07020);
    files[kWorldMapUi + "wv_Airf3.bmp"] = WorldMapBand(0xE0F0FF, 0x6090C0);
    files[kWorldMapUi + "wv_airplen32.bmp"] = WorldMapAirship();
    files[kWorldMapUi + "wv_SreachMap.bmp"] = WorldMapSearchMark(0, false, false);
    files[kWorldMapUi + "wv_SreachNoImage.bmp"] = WorldMapSearchMark(0, false, true);
    files[kWorldMapUi + "wv_SreachNpc.bmp"] = WorldMapSearchMark(0, true, false);
    for (int level = 1; level <= 5; ++level) {
        const std::string n = std::to_string(level);
        files[kWorldMapUi + "wv_SreachMob" + n + ".bmp"] = WorldMapSearchMark(level, false, false);
        files[kWorldMapUi + "wv_SreachNpc_Mob" + n + ".bmp"] = WorldMapSearchMark(level, true, false);
    }
    files["data/texture/mapArrow_body.bmp"] = WorldMapArrowBody();
    files["data/texture/mapArrow_head.bmp"] = WorldMapArrowHead();
    AddWorldMapWarpNpc(files);
}

}  // namespace tal::tools
