#pragma once
// The whisper window's resize grip, the frames' close button, and the
// prohibition list's corners, and the drop-down arrow of its command button.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

void AddSampleWhisperAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
