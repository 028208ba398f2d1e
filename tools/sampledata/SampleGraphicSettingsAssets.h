#pragma once
// The options window's pictures: check boxes, the selector's arrow button,
// the reset, apply and close buttons, the horizontal scroll bar's pieces.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Pictures another window family already added are kept.
void AddSampleGraphicSettingsAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
