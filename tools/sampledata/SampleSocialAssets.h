#pragma once
// The pictures of the sample data's social posting window: the three
// capture and send buttons, the caution mark, the slim bar's thumb, two
// ornaments and the screenshot logo.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/texture/...",
// the logo "data/texture/scr_logo.bmp").
void AddSampleSocialAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
