#pragma once
// The inventory window's pictures in the sample data: the item-grid edges
// and cells, the lock and compare boxes, the sale-lock and sort buttons, the
// sale-lock notice and the swap-set marks.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/texture/...").
void AddSampleInventoryAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
