#pragma once
// Byte-width line splitting of service code-page text (widths count bytes,
// never pixels; a double-byte character is never cut), the item-name token
// reader and the chat-log writer.
#include <string>
#include <vector>

namespace tal {

// Breaks after blank runs, at line feeds (which start the next line) or,
// with no blank in reach, hard at the first character boundary at or past
// width bytes. Appends to lines; an empty text appends nothing.
void SplitTextToLines(const char* text, std::vector<std::string>& lines, int width);
// As above, and aware of colour codes (no width), "^nItemID^" tokens (the
// item's name becomes a line of its own), "[...]" groups kept whole and,
// with handleCR, carriage returns as line ends.
void SplitTextToLinesEx(const char* text, std::vector<std::string>& lines, int width, bool handleCR);
// A "^nItemID^" token at pos (before end): its length and the item id read
// from its leading decimal digits.
bool ParseItemIdToken(const char* pos, const char* end, int& length, int& itemId);
// One line per string, each ended by CR LF. False when the file cannot be written.
bool StringListWriteFile(const std::vector<std::string>& lines, const std::string& path);

}  // namespace tal
