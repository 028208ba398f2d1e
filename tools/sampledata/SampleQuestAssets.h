#pragma once
// The quest window, quest detail window and their controls' pictures, drawn
// by this tool.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds the pictures ("data/texture/.../renew_questui/").
void AddSampleQuestAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
