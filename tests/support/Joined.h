#pragma once
// Byte blocks laid end to end, for tests that build streams from parts.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tal::test {

inline std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace tal::test
