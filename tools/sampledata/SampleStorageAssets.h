#pragma once
// The storage window's pictures, plain and invented: the eight category
// boxes, the search button and field, the close button and the tab column.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

void AddSampleStorageAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
