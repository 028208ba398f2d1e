#pragma once
// Test texts are written in UTF-8; the game keeps its texts in code page 949.
#include "platform/CodePage.h"

#include <string>

namespace tal::test {

inline std::string Cp949(const char* utf8) { return platform::FromUtf8(949, utf8); }

}  // namespace tal::test
