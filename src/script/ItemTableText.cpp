/*
 * Cleans and reads the short texts of the item tables: underscores turn into blanks in place, and
 * digit texts are tested or turned into numbers.
 */
#include "script/ItemTableText.h"

#include <limits>

void UnderscoreToBlank(char* text) {
    if (!text) return;
    for (char* p = text; *p; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80) {
            // A lead byte just before the terminator has no second half; stepping over it would
            // leave the text.
            if (!p[1]) break;
            ++p;
        } else if (*p == '_') {
            *p = ' ';
        }
    }
}

bool IsAllDigits(const char* text) {
    if (!text || !*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

int32_t DecimalValue(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Capped at each digit: 99999999999 stays at 2147483648, and the product never nears the
        // 64-bit limit.
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<int32_t>(-value);
    return value >= kLimit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}
