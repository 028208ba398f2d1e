#pragma once
// Conversion between the services' code pages and Unicode. Conversions are
// lenient: a byte sequence the code page cannot map becomes U+FFFD (or '?'
// on the way back) instead of failing the whole text.
#include <string>

namespace tal::platform {

// True for the code pages this build converts: 874, 932, 936, 949, 950,
// 1250-1258 (and 65001, UTF-8 itself).
bool IsSupportedCodePage(int codePage);

std::string ToUtf8(int codePage, const std::string& bytes);
std::string FromUtf8(int codePage, const std::string& utf8);
std::u32string ToUtf32(int codePage, const std::string& bytes);

// The code page of a Windows character-set number (129 -> 949, 128 -> 932,
// ...); every number without a code page of its own answers 1252.
int CharsetToCodePage(int charset);

}  // namespace tal::platform
