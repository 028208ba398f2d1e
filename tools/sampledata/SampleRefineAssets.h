#pragma once
// The refine window's pictures, plain and invented: the animation's
// backgrounds frame by frame, its buttons, the slot marks and the notice
// icon; and a small crafting table for the smith's make.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

void AddSampleRefineAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
