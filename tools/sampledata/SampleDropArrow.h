#pragma once
// The drop-down arrow every selector, combo box and command button shows,
// in its three states: one picture, drawn in one place, so that no window's
// painter can swap it for another.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Side of the square arrow button: it sits inside an 18-pixel selector box.
constexpr int kSampleDropArrowSize = 16;

// Adds "basic_interface/txtbox_btn_a/b/c.bmp" below the UI folder to files.
void AddSampleDropArrow(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
