#pragma once
// The mailbox and mail contents windows' pictures and the mail body's slim
// scroll bar arrows, drawn by this tool.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds the pictures ("data/texture/.../basic_interface/tadexsystem/renewal/").
void AddSampleMailAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
