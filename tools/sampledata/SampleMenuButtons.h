#pragma once
// The sample data's picture buttons of the escape menu, the rebirth window
// and the basic-interface strip, labelled in a small pixel font, and the
// rebirth window's backdrop.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Adds them to files, named below the archive's root ("data/texture/...").
void AddSampleMenuButtons(std::map<std::string, std::vector<uint8_t>>& files);
// One labelled button in three states: stem + suffix + ".bmp" below the UI folder.
void AddSampleLabelledButton(std::map<std::string, std::vector<uint8_t>>& files, const std::string& stem,
                             const std::array<const char*, 3>& suffixes, int w, int h, const std::string& label,
                             uint32_t face);

// True where a label in the buttons' pixel font, centred in w x h, lights (x, y).
bool SampleLabelPixel(const std::string& label, int w, int h, int x, int y);

}  // namespace tal::tools
