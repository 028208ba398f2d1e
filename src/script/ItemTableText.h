#pragma once
// Text helpers of the item table files. Their texts stay in the reader's
// buffers, so these work in place.
#include <cstdint>

// Every '_' becomes a blank. The text is stepped through by characters: the
// byte after a lead byte (0x80 or more) is the second half of a double-byte
// character and stays, whatever its value.
void UnderscoreToBlank(char* text);
// True for a non-empty text of only the digits 0-9.
bool IsAllDigits(const char* text);
// The decimal number at the start of the text as atoi reads it (blanks and a
// sign first; 0 when there is none); too long a number stops at the ends of
// the 32-bit range instead of overflowing.
int32_t DecimalValue(const char* text);
