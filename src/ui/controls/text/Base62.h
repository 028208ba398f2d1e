#pragma once
// Base-62 numbers of the item and navigation links that clients exchange:
// digits 0-9, a-z, A-Z, most significant first, at least two digits.
#include <cstdint>
#include <string>
#include <string_view>

// 5 -> "05", 62 -> "10", 3844 -> "100".
std::string EncodeBase62(uint32_t value);
// A character outside the alphabet counts as digit 0 in its place; an empty
// text gives 0. Long numbers wrap modulo 2^32, taken as a signed value.
int32_t DecodeBase62(std::string_view text);
