#pragma once
// The shop set-up window's pictures in the sample data: the shop-info
// button and the icons of two wares a stall can offer.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The wares' resource names (their icons are "item\<name>.bmp").
inline constexpr const char* kSampleStallBladeIcon = "reedcutter";
inline constexpr const char* kSampleStallTonicIcon = "mirefern_tonic";

// Adds them to files, named below the archive's root ("data/texture/...");
// pictures another set already holds are left as they are.
void AddSampleVendingSetupAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
