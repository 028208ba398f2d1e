#pragma once
// The ten chat macros of Alt+1 ... Alt+0 in the registry: one bound for the
// writer (the macro window) and the start-up reader, terminator included.
#include <cstdint>

namespace tal {

inline constexpr const char* kEmotionMacroKey = "Software\\Vestmar Soft\\Talvenor\\ShortCutList\\";
inline constexpr uint32_t kEmotionMacroBytes = 50;
inline constexpr int kEmotionMacroChars = static_cast<int>(kEmotionMacroBytes) - 1;

}  // namespace tal
