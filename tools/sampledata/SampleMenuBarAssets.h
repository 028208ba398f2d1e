#pragma once
// The menu bar's icons and background and the shortcut guide's keyboard
// pictures in the sample data.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/texture/...").
void AddSampleMenuBarAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
