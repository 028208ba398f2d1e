/*
 * Substitutes text by rotating letters and one byte run within their own ranges, for service type
 * 0 alone; unscrambling applies the complementary rotation.
 */
#include "script/TextScramble.h"

namespace {

struct Range {
    unsigned char first;
    int size;
    int shift;
};

// The ranges are disjoint, and a result stays in its range, so each byte has one inverse.
constexpr Range kRanges[] = {{'a', 26, 11}, {'A', 26, 17}, {0xB0, 16, 5}};

unsigned char Rotate(unsigned char c, bool forward) {
    for (const Range& r : kRanges) {
        int offset = c - r.first;
        if (offset < 0 || offset >= r.size) continue;
        // 'y' has offset 24: (24 + 11) % 26 = 9 gives 'j', and backwards (9 + 15) % 26 = 24
        // restores it.
        int shift = forward ? r.shift : r.size - r.shift;
        return static_cast<unsigned char>(r.first + (offset + shift) % r.size);
    }
    return c;
}

void Apply(char* text, size_t size, bool forward) {
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(Rotate(static_cast<unsigned char>(text[i]), forward));
}

}  // namespace

std::string& UnscrambleText(std::string& text, int serviceType) {
    if (serviceType == 0) Apply(text.data(), text.size(), false);
    return text;
}

char* UnscrambleText(char* text, int serviceType) {
    if (serviceType == 0 && text) {
        // Zero lies in no range, so the terminator stays where it is.
        size_t size = 0;
        while (text[size]) ++size;
        Apply(text, size, false);
    }
    return text;
}

std::string& ScrambleText(std::string& text, int serviceType) {
    if (serviceType == 0) Apply(text.data(), text.size(), true);
    return text;
}
