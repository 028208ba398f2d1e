#pragma once
// What the refine window and its buttons share: the picture folder, colours
// as Windows colour words and the font of the labels.
#include "ui/framework/UIBitmapCache.h"

#include <cstdint>
#include <string>

namespace tal::refine_ui {

#define TAL_REFINE_FOLDER TAL_UI_FOLDER "refining_renewal\\"

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr uint32_t kRed = Rgb(202, 21, 46);
constexpr uint32_t kBlue = Rgb(28, 40, 196);
constexpr uint32_t kLabelDark = Rgb(18, 27, 62);
constexpr uint32_t kLabelSuccess = Rgb(31, 28, 14);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr int kFontFace = 0;

inline std::string Picture(const std::string& name) { return std::string(TAL_REFINE_FOLDER) + name; }

}  // namespace tal::refine_ui
