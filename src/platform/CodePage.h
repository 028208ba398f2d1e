#pragma once
// Conversion between the services' code pages and Unicode. Conversions are
// lenient: a byte sequence the code page cannot map becomes U+FFFD (or '?'
// on the way back) instead of failing the whole text.
#include <string>

namespace tal::platform {

inline constexpr int kUtf8CodePage = 65001;

// True for the code pages this build converts: 874, 932, 936, 949, 950,
// 1250-1258 (and 65001, UTF-8 itself).
bool IsSupportedCodePage(int codePage);

std::string ToUtf8(int codePage, const std::string& bytes);
std::string FromUtf8(int codePage, const std::string& utf8);
std::u32string ToUtf32(int codePage, const std::string& bytes);
// UTF-16 units (wide text of files and controls) and back; an unpaired
// surrogate becomes U+FFFD.
std::u16string ToUtf16(int codePage, const std::string& bytes);
std::string FromUtf16(int codePage, const std::u16string& units);

// True for a byte that starts a two-byte character of the code page (932,
// 936, 949, 950); every single-byte code page answers false.
bool IsLeadByte(int codePage, unsigned char byte);
// Bytes of the character at text (1 or 2; 1 at the end of the text, for a
// lead byte without its second half, or a zero second byte), as CharNextExA.
int CharBytes(int codePage, const char* text, int remaining);
// Offset of the character before offset `at` (CharPrevExA): walks from the
// start so that a trail byte is never taken for a lead byte.
int PrevCharOffset(int codePage, const char* text, int at);

// The code page of a Windows character-set number (129 -> 949, 128 -> 932,
// ...); every number without a code page of its own answers 1252.
int CharsetToCodePage(int charset);

}  // namespace tal::platform
