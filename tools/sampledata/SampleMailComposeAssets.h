#pragma once
// The mail compose window's pictures in the sample data.
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds "data/texture/유저인터페이스/basic_interface/tadexsystem/renewal/...".
void AddSampleMailComposeAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
