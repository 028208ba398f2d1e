#pragma once
// printf into a window text buffer of 2,048 bytes. Longer output is cut and
// always terminated; the result is the length written, or -1 when the
// output had to be cut (or the format failed).
#include <cstddef>

inline constexpr size_t kStrPrintfSize = 2048;

int StrPrintf(char* dest, const char* format, ...) __attribute__((format(printf, 2, 3)));
