#pragma once
// The exchange window's and the accept boxes' pictures in the sample data.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/texture/...");
// pictures another set already holds are left as they are.
void AddSampleTradeAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
