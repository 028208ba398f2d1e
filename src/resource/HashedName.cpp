/*
 * Builds the lowered text and its hash in one pass, stopping at a zero byte or after 251 bytes.
 * "A" is stored as "a" and hashes to 5381 * 33 + 97 = 177670.
 */
#include "resource/HashedName.h"

bool HashedName::Set(const std::string& name) { return Set(name.data(), name.size()); }

bool HashedName::Set(const char* name, size_t length) {
    size_t len = strnlen(name, length);
    bool whole = len < kTextSize;
    if (!whole) len = kTextSize - 1;
    uint32_t h = 5381;
    for (size_t i = 0; i < len; ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        text[i] = c;
        // Bytes from 0x80 up count as negative values.
        h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    }
    // Ends the text and clears what a longer earlier name left.
    std::memset(text + len, 0, kTextSize - len);
    hash = h;
    return whole;
}
