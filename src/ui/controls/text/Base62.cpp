/*
 * Writes a 32-bit number in base 62 and reads it back. The order of kDigits and the offsets in
 * DigitValue describe the same alphabet and must change together. Encoding gathers digits from the
 * lowest up and then reverses them.
 */
#include "ui/controls/text/Base62.h"

namespace {

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

uint32_t DigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A' + 36);
    return 0;
}

}  // namespace

std::string EncodeBase62(uint32_t value) {
    // Six digits hold the largest 32-bit value, so eight places are enough.
    char reversed[8];
    int n = 0;
    do {
        reversed[n++] = kDigits[value % 62];
        value /= 62;
    } while (value != 0);
    // The padding zero is added last because the reversal puts it in front.
    if (n == 1) reversed[n++] = '0';
    std::string out;
    out.reserve(static_cast<size_t>(n));
    while (n > 0) out.push_back(reversed[--n]);
    return out;
}

int32_t DecodeBase62(std::string_view text) {
    // Unsigned arithmetic wraps without undefined behaviour; one conversion at the end.
    uint32_t value = 0;
    // "1A" gives 1 * 62 + 36 = 98.
    for (char c : text) value = value * 62u + DigitValue(c);
    return static_cast<int32_t>(value);
}
