#pragma once
// The emotion scripts of the sample data: the list the emotion window shows,
// each entry's chat command, its picture and the emotion it asks for.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/LuaFiles514/...").
void AddSampleEmotionAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
