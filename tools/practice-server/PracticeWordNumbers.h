#pragma once
// The numbers the chat words take: whole decimals in a range, nothing else.
#include <cstdint>
#include <string>

namespace tal::practice {

// A whole decimal number in [low, high]; a sign, a trailing letter or too
// many digits is refused.
bool WordNumberIn(const std::string& text, int32_t low, int32_t high, int32_t& value);

}  // namespace tal::practice
