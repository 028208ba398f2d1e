/*
 * Converts between hex text and bytes for test vectors.
 */
#pragma once
// Known-answer vectors are written as hex text.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

inline std::vector<uint8_t> FromHex(const std::string& text) {
    // Setting bit 0x20 folds capitals, so 'A' and 'a' both give 10. Nothing is validated, so the
    // text must hold only hex digits, without blanks; an odd last digit is ignored.
    auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(digit(text[i]) * 16 + digit(text[i + 1])));
    }
    return bytes;
}

inline std::string ToHex(const uint8_t* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text.push_back(kDigits[data[i] >> 4]);
        text.push_back(kDigits[data[i] & 15]);
    }
    return text;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) { return ToHex(bytes.data(), bytes.size()); }

}  // namespace tal::test
