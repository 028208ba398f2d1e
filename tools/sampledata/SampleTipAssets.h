#pragma once
// The tip box's pictures, the tip script and the tips of the day of the
// sample data.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds the pictures to files, named below the archive's root ("data/texture/...").
void AddSampleTipAssets(std::map<std::string, std::vector<uint8_t>>& files);
// "System/tipbox.lua": a few invented tips with pages, a picture and marks.
std::string SampleTipScript();
// "tipOfTheday.txt": tips ended by '#'.
std::string SampleTipsOfTheDay();

}  // namespace tal::tools
