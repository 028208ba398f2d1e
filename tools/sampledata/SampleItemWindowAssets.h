#pragma once
// The item description window's pictures in the sample data.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/texture/...");
// pictures another set already holds are left as they are.
void AddSampleItemWindowAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
