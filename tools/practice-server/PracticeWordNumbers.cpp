/*
 * Reads a number with from_chars, which must use up the whole text: "12x" stops at the x and
 * fails, leaving value untouched.
 */
#include "PracticeWordNumbers.h"

#include <charconv>

namespace tal::practice {

bool WordNumberIn(const std::string& text, int32_t low, int32_t high, int32_t& value) {
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

}  // namespace tal::practice
