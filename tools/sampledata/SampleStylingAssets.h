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
// The prices the sample tables ask, for the practice server's own check.
int32_t SampleStylingPrice(const std::string& table, int position);

// Adds the scripts and pictures, named below the archive's root.
void AddSampleStylingAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
