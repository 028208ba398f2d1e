/*
 * Sorts a name into one result code; the first check that applies decides. Emptiness goes first
 * because an empty text would pass as Latin, and a name of digits alone fits both scripts and
 * comes out as kLatin.
 */
#include "foundation/NameValidator.h"

#include <algorithm>

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool IsLatinLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsCyrillicLetter(char c) {
    // Where char is signed, 0xC0 would be negative and fail the comparisons without this cast.
    const auto b = static_cast<unsigned char>(c);
    return b == 0xA8 || b == 0xB8 || b >= 0xC0;
}

bool IsSpaceChar(char c) { return c == ' '; }

bool IsLatinAlnum(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return IsLatinLetter(c) || IsDigitChar(c); });
}

bool IsCyrillicOrDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return IsCyrillicLetter(c) || IsDigitChar(c); });
}

bool HasSpace(const std::string& text) { return std::any_of(text.begin(), text.end(), IsSpaceChar); }

uint8_t NameValidator::Validate(const std::string& name) const {
    if (name.empty()) return kEmpty;
    // With a limit of 16, 15 bytes pass.
    if (maxLength_ <= 0 || name.size() >= static_cast<size_t>(maxLength_)) return kTooLong;
    if (HasSpace(name)) return kHasSpace;
    if (IsLatinAlnum(name)) return kLatin;
    if (IsCyrillicOrDigits(name)) return kCyrillic;
    return kMixedOrOther;
}
