#pragma once
// A small formatter for message texts that carry arguments from other
// players: "%s", "%d" and "%f" with flags, width and precision kept within
// a bound, "%%" as a percent sign. Received text is never handed to printf.
#include <cstddef>
#include <string>
#include <string_view>

// head: literal text, then directives, the last of which ends with the
// conversion letter at head's end and takes the argument. Letters other
// than s, d and f, and directives that are not "%%" before the last, give an
// empty text. The result holds at most `limit` bytes.
std::string FormatMessagePiece(std::string_view head, const std::string& argument, size_t limit);
