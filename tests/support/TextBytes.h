#pragma once
// The bytes of a text, for tests that feed strings to byte-level code.
#include <cstdint>
#include <string_view>
#include <vector>

namespace tal::test {

inline std::vector<uint8_t> TextBytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace tal::test
