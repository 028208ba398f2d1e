/*
 * Turns the text of an item table into a sprite and an action file for each distinct resource name
 * found in it. A regular expression collects the names into a set, and each name then gets a pouch
 * drawn in the next hue, while one action built beforehand is copied to all. The default name is
 * in the set from the start, so an empty table still yields one pair of files.
 */
#include "SampleGroundItemAssets.h"

#include "ActWriter.h"
#include "SprWriter.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

namespace tal::tools {
namespace {

constexpr int kSide = 16;

// A round pouch with a tied neck, shaded in a hue of its own per name.
std::vector<uint8_t> GroundItemSprite(size_t hue) {
    SprFile sprite;
    sprite.version = 0x201;
    Palette palette{};
    palette[0] = 255, palette[2] = 255;  // entry 0: the key
    static constexpr uint8_t kHues[8][3] = {{220, 80, 90},  {90, 170, 230}, {120, 200, 90}, {230, 190, 70},
                                            {180, 110, 220}, {240, 140, 60}, {80, 200, 190}, {200, 200, 210}};
    // Eight hues are reused in turn, so the ninth name looks like the first.
    const uint8_t* base = kHues[hue % 8];
    for (int i = 1; i < 256; ++i) {
        const float k = 0.35f + 0.65f * static_cast<float>(i) / 255.0f;
        for (int c = 0; c < 3; ++c) palette[static_cast<size_t>(i * 4 + c)] = static_cast<uint8_t>(base[c] * k);
    }
    // Must follow the loop, which also fills entry 1 with a shade of the hue.
    palette[4] = palette[5] = palette[6] = 30;  // entry 1: the outline
    sprite.palette = palette;
    SprIndexedImage image;
    image.width = image.height = kSide;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float u = static_cast<float>(x) - 7.5f, v = static_cast<float>(y) - 9.0f;
            const float r = std::hypot(u, v);
            const bool neck = std::abs(u) < 2.0f && y >= 1 && y < 5;
            uint8_t index = 0;
            // Light falls from the upper left: at x = 7, y = 9 the sum u + v is -0.5 and the index
            // 120. The lower bound of 40 keeps the body clear of entry 0, the key, and entry 1,
            // the outline. The neck is tested before the outline, so it opens the ring where they
            // meet.
            if (r < 6.0f || neck) index = static_cast<uint8_t>(std::clamp(255.0f - 18.0f * (u + v + 8.0f), 40.0f, 255.0f));
            else if (r < 7.0f) index = 1;
            image.indices.push_back(index);
        }
    sprite.indexed.push_back(image);
    return BuildSpr(sprite);
}

std::vector<uint8_t> GroundItemAction() {
    ActFile act;
    act.version = 0x205;
    ActMotionSpec motion;
    ActClipSpec clip;
    clip.spriteIndex = 0;
    clip.width = clip.height = kSide;
    clip.y = -kSide / 2;  // the pouch sits on its cell
    motion.clips.push_back(clip);
    act.actions.push_back({motion});
    act.delays.push_back(4.0f);
    return BuildAct(act);
}

}  // namespace

std::map<std::string, std::vector<uint8_t>> SampleGroundItemSprites(const std::string& itemTable) {
    // { AddItem, id, "unidentified name", "unidentified res", "name", "res", slots, view }
    static const std::regex row(R"re(\{\s*AddItem\s*,\s*\d+\s*,\s*"[^"]*"\s*,\s*"([^"]*)"\s*,\s*"[^"]*"\s*,\s*"([^"]*)")re");
    // An item without a resource name shows the client's default one ("사과").
    std::set<std::string> names = {"\xec\x82\xac\xea\xb3\xbc"};
    // Rows that do not fit the pattern are passed over, and empty names are dropped.
    for (auto it = std::sregex_iterator(itemTable.begin(), itemTable.end(), row); it != std::sregex_iterator(); ++it)
        for (size_t group : {1u, 2u})
            if (const std::string name = (*it)[group].str(); !name.empty()) names.insert(name);
    std::map<std::string, std::vector<uint8_t>> files;
    const std::vector<uint8_t> action = GroundItemAction();
    // Hues follow the set's sorted order, so a new name shifts the hue of those sorted after it.
    size_t hue = 0;
    for (const std::string& name : names) {
        const std::string base = "data/sprite/\xec\x95\x84\xec\x9d\xb4\xed\x85\x9c/" + name;  // 아이템
        files[base + ".spr"] = GroundItemSprite(hue++);
        files[base + ".act"] = action;
    }
    return files;
}

}  // namespace tal::tools
