#pragma once
// The chat room's pictures in the sample data: the set-up form's body, the
// shared drop-down arrow, the radio buttons and the resize grip.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/texture/...").
void AddSampleChatRoomAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
