#pragma once
// The navigation's ground pictures in the sample data: the arrows of the
// eight road-icon sets, one per walking direction, and the four frames of
// the goal's location marker. Drawn by our code.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

void AddSampleNaviGuideAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
