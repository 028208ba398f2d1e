#include "SampleStylingTabAssets.h"

#include "CharacterSprites.h"
#include "SampleMap.h"
#include "SampleStylingAssets.h"

#include <array>
#include <cstdio>

namespace tal::tools {
// Named, not anonymous: the sample tools build in unity units.
namespace styling_tab_assets {

// "data/texture/유저인터페이스/"
const std::string kUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kKey = 0xFF00FF;
// "sprite/악세사리/" and the sex words "남", "여" of the headgear paths.
const std::string kHeadgearFolder = "data/sprite/\xec\x95\x85\xec\x84\xb8\xec\x82\xac\xeb\xa6\xac/";
const std::string kHeadgearSexes[] = {"\xeb\x82\xa8", "\xec\x97\xac"};

struct AccessoryGoods {
    int id;
    const char* kind;
    const char* resource;
    const char* name;
    int view;
    uint32_t colour;
    bool felyn;  // a Felyn character may wear it
};

// Top, middle and bottom goods in table order; the first top goods is the
// sample item table's cap, which the table already lists.
constexpr const char* kTables[] = {"TopAccessory", "MidAccessory", "BottomAccessory"};
constexpr AccessoryGoods kGoods[3][3] = {
    {{2205, "Cap", "_frost_cap", "Frost Cap", 5, 0x5A8CC8, true},
     {19501, "Plume", "_heron_plume", "Heron Plume", 41, 0xE8E0D0, true},
     {19502, "Crown", "_reed_crown", "Reed Crown", 42, 0x8CA050, false}},
    {{19601, "Mask", "_lichen_mask", "Lichen Mask", 51, 0x6A9C6A, true},
     {19602, "Veil", "_dusk_veil", "Dusk Veil", 52, 0x6A5A8C, true},
     {19603, "Glasses", "_moth_lenses", "Moth Lenses", 53, 0xB09060, true}},
    {{19701, "Scarf", "_sedge_scarf", "Sedge Scarf", 61, 0xC86A4A, true},
     {19702, "Collar", "_frost_collar", "Frost Collar", 62, 0xA0C8E0, false},
     {19703, "Pipe", "_ember_pipe", "Ember Pipe", 63, 0x8C5A3C, true}},
};

// A 24 x 24 icon: a cap, a mask or a scarf in the goods' colour.
std::vector<uint8_t> Icon(int table, uint32_t colour) {
    return EncodeBmp24(24, 24, [=](int x, int y) -> uint32_t {
        const int dx = x - 12, dy = y - 12;
        bool in = false;
        if (table == 0) in = dy <= 2 && dx * dx + (dy - 2) * (dy - 2) <= 81;
        if (table == 1) in = dy >= -4 && dy <= 3 && (dx <= -2 || dx >= 2) && dx * dx <= 100;
        if (table == 2) in = (dy >= -3 && dy <= 1 && dx * dx <= 100) || (dx >= 4 && dx <= 7 && dy >= -3 && dy <= 9);
        if (!in) return kKey;
        return (x + y) % 5 == 0 ? 0x403028 : colour;
    });
}

// The shadow under a showcase icon: dim, or lit for the chosen one.
std::vector<uint8_t> ItemShadow(bool lit) {
    return EncodeBmp24(28, 10, [=](int x, int y) -> uint32_t {
        const int dx = x - 14, dy = y - 5;
        return dx * dx * 25 + dy * dy * 196 <= 14 * 14 * 25 ? (lit ? 0x50B8F0 : 0xC8BEB6) : kKey;
    });
}

// A small cross on a round face.
std::vector<uint8_t> DeleteButton(int state) {
    const uint32_t face = state == 0 ? 0xB07868 : state == 1 ? 0xD09080 : 0x8C5448;
    return EncodeBmp24(14, 14, [=](int x, int y) -> uint32_t {
        const int dx = x - 7, dy = y - 7;
        if (dx * dx + dy * dy > 42) return kKey;
        if ((dx == dy || dx == -dy || dx + 1 == dy || dx + 1 == -dy) && dx * dx <= 9) return 0xFFF4E8;
        return face;
    });
}

}  // namespace styling_tab_assets

std::string SampleStylingAccessoryItemRows() {
    using namespace styling_tab_assets;
    std::string rows;
    for (const auto& table : kGoods)
        for (const AccessoryGoods& g : table) {
            if (g.id == 2205) continue;  // in the table already
            char line[200];
            std::snprintf(line, sizeof line, "  { AddItem, %d, \"%s\", \"%s\", \"%s\", \"%s\", 0, %d },\n", g.id, g.kind,
                          g.resource, g.name, g.resource, g.view);
            rows += line;
        }
    return rows;
}

std::string SampleStylingAccessoryNames() {
    using namespace styling_tab_assets;
    std::string rows;
    for (const auto& table : kGoods)
        for (const AccessoryGoods& g : table) {
            if (g.id == 2205) continue;  // the character sprites' own cap
            rows += " [" + std::to_string(g.view) + "] = \"" + g.resource + "\",";
        }
    return rows;
}

std::string SampleStylingAccessoryTables() {
    using namespace styling_tab_assets;
    // The prices stay those the practice server checks.
    std::string script = "StylingShopGoods = StylingShopGoods or {}\n";
    for (int t = 0; t < 3; ++t) {
        script += "StylingShopGoods." + std::string(kTables[t]) + " = {\n";
        for (int i = 0; i < 3; ++i) {
            const AccessoryGoods& g = kGoods[t][i];
            char line[160];
            std::snprintf(line, sizeof line, "  { goods = %d, price = %d, coupon = 0, couponBox = 0, felyn = %s },\n",
                          g.id, SampleStylingPrice(kTables[t], i + 1), g.felyn ? "true" : "false");
            script += line;
        }
        script += "}\n";
    }
    return script;
}

void AddSampleStylingTabAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    using namespace styling_tab_assets;
    for (int t = 0; t < 3; ++t)
        for (const AccessoryGoods& g : kGoods[t])
            files.emplace(kUi + "item/" + g.resource + ".bmp", Icon(t, g.colour));
    // What the goods look like worn, for both sexes; the cap comes with the character sprites.
    constexpr HeadgearPlace kPlaces[] = {HeadgearPlace::Top, HeadgearPlace::Middle, HeadgearPlace::Bottom};
    for (int t = 0; t < 3; ++t)
        for (const AccessoryGoods& g : kGoods[t]) {
            if (g.id == 2205) continue;
            const CharacterPart part = BuildHeadgearPart(kPlaces[t], g.colour);
            for (const std::string& sex : kHeadgearSexes) {
                const std::string base = kHeadgearFolder + sex + "/" + sex + g.resource;
                files[base + ".spr"] = part.spr;
                files[base + ".act"] = part.act;
            }
        }
    files[kUi + "styleshop/shadow_item_off.bmp"] = ItemShadow(false);
    files[kUi + "styleshop/shadow_item_on.bmp"] = ItemShadow(true);
    const std::array<const char*, 3> states{"out", "over", "press"};
    for (int s = 0; s < 3; ++s)
        files[kUi + "styleshop/btn_delete_" + states[size_t(s)] + ".bmp"] = DeleteButton(s);
}

}  // namespace tal::tools
