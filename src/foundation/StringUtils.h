#pragma once
// Text helpers used all over the client. Texts are bytes in the service's code
// page; where a double-byte character must not be split, every byte of 0x80 or
// more counts as the lead byte of a pair.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// printf-style formatting. Results longer than 4,095 characters are kept whole.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The value in decimal with ',' before every group of three digits from the
// right ("1,234,567"; "-1,234"; the sign is not counted as a digit). The text
// is cut to size - 1 bytes when the buffer is smaller than the stated sizes.
char* FormatThousands(int32_t value, char* buffer, size_t size);
char* FormatThousands64(int64_t value, char* buffer, size_t size);
// Every 32-bit value fits in 15 bytes.
template <size_t N>
char* FormatThousands(int32_t value, char (&buffer)[N]) {
    static_assert(N >= 15, "FormatThousands needs a buffer of 15 bytes");
    return FormatThousands(value, buffer, N);
}

// "abc" -> "0x61, 0x62, 0x63"; null -> "".
std::string BytesToCList(const char* bytes);

// Replaces "\r", then "\n", then "\"" (backslash sequences) by the characters
// they name, each in its own pass over the whole text.
void UnescapeCString(std::string& text);

// ASCII capitals to small letters; double-byte pairs stay as they are.
void StrLowerMbcs(std::string& text);
void LowerAll(std::vector<std::string>& texts);
// ASCII small letters to capitals; double-byte pairs stay as they are.
void UpperAll(std::vector<std::string>& texts);

// The last occurrence of ch in a zero-terminated text, or null.
const char* FindLastChar(const char* text, char ch);

// The hexadecimal digits after a two-character prefix ("0xff" -> 255). Each
// character from the end takes one digit position, even when it is not a
// hexadecimal digit (it adds nothing then); positions past the eighth fall
// outside 32 bits and add nothing.
int32_t ParseHexAfterPrefix(const std::string& text);

// "1,234,567" -> 1234567: from four characters on, ',' and '-' are dropped
// and the first nine characters that remain are read.
int32_t ParseGroupedNumber(const std::string& text);

// Words of a configuration or script line: separated by white space, "//"
// ends the line. A word holds at most 1,023 bytes (longer ones are cut, never
// inside a double-byte pair). `words` is emptied first.
void SplitWords(std::vector<std::string>& words, const std::string& line);

// Reads one line (its first 1,023 characters count; the rest of the line is
// passed over) and splits it. False at the end of the stream.
bool ReadWords(std::vector<std::string>& words, std::istream& stream);

// Removes from the end every byte that occurs in the zero-terminated set,
// stopping at the first that does not. Bytes, not characters: a trail byte
// of a double-byte pair that is in the set goes too.
void TrimRightChars(std::string& text, const char* set);
