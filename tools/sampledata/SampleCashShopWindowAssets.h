#pragma once
// The cash shop window's pictures and banner script in the sample data: the
// backdrops, tab faces, page arrows, buttons, goods and cart cells, the cart's
// scroll bar, the sold-out mark, the banner's dots and two banner pictures.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/...").
void AddSampleCashShopWindowAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
