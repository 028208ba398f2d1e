#pragma once
// The styling shop of the sample data: its goods tables and the
// "StylingShop_" functions that list, price and test them, and its pictures.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// "Lua Files\StylingShop\StylingShopInfo_F": the catalogue functions over
// the table StylingShopGoods.
extern const char kSampleStylingFunctions[];
// "Lua Files\StylingShop\StylingShopInfo": goodsPerTable goods in every
// table but the costume tables (basic and second costume). The first hair
// style of the Felyn tables cannot be coloured; the third hair style is
// paid with a coupon (item 11701), whose box is item 7110.
std::string BuildSampleStylingTables(int goodsPerTable);
struct SampleStylingTable {
    const char* name;
    int32_t basePrice;
    bool felyn;
};
inline constexpr SampleStylingTable kSampleStylingTables[] = {
    {"HeadPalette", 600, false},   {"HeadStyle", 800, false},     {"BodyPalette", 400, false},
    {"TopAccessory", 1500, false}, {"MidAccessory", 1200, false}, {"BottomAccessory", 900, false},
    {"BodyStyle", 5000, false},    {"FelynHeadStyle", 800, true}, {"FelynBodyPalette", 400, true},
    {"FelynBodyStyle", 5000, true},
};

// The florin price of the goods at a position of a sample table (the
// practice server checks purchases with it): 0 for the coupon's hair style
// (position 3) and for going back to the basic costume.
inline int32_t SampleStylingPrice(const std::string& table, int position) {
    for (const SampleStylingTable& row : kSampleStylingTables) {
        if (table != row.name) continue;
        const bool costume = table.find("BodyStyle") != std::string::npos;
        if (table.find("HeadStyle") != std::string::npos && position == 3) return 0;
        if (costume && position == 1) return 0;
        return row.basePrice + 100 * (position - 1);
    }
    return 0;
}

// Adds the scripts and pictures, named below the archive's root.
void AddSampleStylingAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
