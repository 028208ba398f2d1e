#pragma once
// The roulette of the sample data: seven prize items, one for each row of
// the board, their icons, and the board's pictures. The practice server
// deals the same prizes (PracticeRoulette).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

struct SampleRoulettePrize {
    int32_t itemId;
    const char* kind;
    const char* resource;
    const char* name;
    uint32_t colour;  // the icon's face, 0xRRGGBB
};

// Row r of the board deals prize r; the top row's is the selected prize.
inline constexpr SampleRoulettePrize kSampleRoulettePrizes[7] = {
    {12811, "Acorn", "_star_acorn", "Star Acorn", 0xB07A3C},
    {12812, "Candle", "_moss_candle", "Moss Candle", 0x6E9A52},
    {12813, "Bell", "_copper_bell", "Copper Bell", 0xC8783A},
    {12814, "Feather", "_heron_feather", "Heron Feather", 0xD8DCE8},
    {12815, "Shard", "_lantern_shard", "Lantern Shard", 0xF2C84A},
    {12816, "Drop", "_amber_drop", "Amber Drop", 0xE08A1E},
    {12817, "Key", "_silver_key", "Silver Key", 0xB8C4D0},
};
inline constexpr int32_t kSampleRouletteTopPrize = 12817;

// The amount of the slot on column `column` (0..8 - row) of a row: the
// farther left, the more.
inline constexpr int SampleRouletteCount(int row, int column) { return 9 - row - column; }

// The prize items' rows of the item table.
std::string SampleRoulettePrizeItemRows();
// The icons and the board's pictures ("data/texture/...").
void AddSampleRouletteAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
