#pragma once
// The replay windows' pictures in the sample data: the playback panel and
// its buttons, the recording strip's buttons and running frames, and the
// replay list's exit button.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/texture/...").
void AddSampleReplayAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
