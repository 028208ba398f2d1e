#pragma once
// Pictures many windows share that no family painter draws: the colour chip
// whose cells give the windows' fixed colours, and the pictures the window
// test found missing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Named below the archive's root ("data/texture/...").
void AddSampleWindowGaps(std::map<std::string, std::vector<uint8_t>>& files);

// The colour of the chip's cell that holds pixel (column, row), 0xRRGGBB;
// 0 outside the chip.
uint32_t SampleColourChipCell(int column, int row);

}  // namespace tal::tools
