#pragma once
// The homunculus and mercenary windows' pictures in the sample data.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/texture/...").
void AddSampleHomunAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
