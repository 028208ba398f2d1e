#pragma once
// The pictures of the equipment preview and the swap panel in the sample
// data: the preview's backdrop and turning arrows, the panel's two
// backgrounds and the four looks of its exchange button.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/texture/...");
// pictures another set already holds are left as they are.
void AddSampleEquipmentWindowAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
