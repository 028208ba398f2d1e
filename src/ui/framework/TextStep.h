#pragma once
// Stepping through text of the service's code page one character at a time,
// and cutting a text into lines, as windows and chat lines need it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tal {

// Bytes of the character at text (1 or 2; 1 at the end of the text or for a
// lead byte without its second half), by the service's code page.
int CharLength(const char* text, int remaining);

// The longest head of text that holds at most limit bytes and ends on a
// character boundary: a double-byte character that the limit would split is
// left out whole.
std::string CutToBytes(std::string_view text, size_t limit);

// Cuts text into lines of at most width bytes: a line ends at a line feed
// (dropped) or, when too long, after its last space; a line without a space
// is cut before the character that would not fit. Double-byte characters are
// never split.
std::vector<std::string> SplitTextToLines(const std::string& text, int width);

}  // namespace tal
