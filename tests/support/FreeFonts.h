#pragma once
// Font data for tests: the bytes of an installed free font found through the
// font catalog (DejaVu from fonts-dejavu-core), never a font of the game.
#include "platform/FontCatalog.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tal::test {

// Empty when the family is not installed.
inline std::vector<uint8_t> InstalledFontBytes(const std::string& family, bool bold = false) {
    platform::FontFile file;
    if (!platform::FindFontFile(family, bold ? 700 : 400, false, file)) return {};
    std::ifstream in(file.path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tal::test
