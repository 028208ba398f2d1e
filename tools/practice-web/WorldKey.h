#pragma once
// A world name as a file name: its 64-bit FNV-1a hash in hex, so no name
// the server list holds can steer a path.
#include <cstdint>
#include <cstdio>
#include <string>

namespace tal::practiceweb {

inline std::string WorldKey(const std::string& world) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : world) h = (h ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace tal::practiceweb
