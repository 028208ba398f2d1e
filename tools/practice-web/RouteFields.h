#pragma once
// The form values every path reads the same way: a world name as a file name
// (its 64-bit FNV-1a hash in hex, so no name the server list holds can steer
// a path) and decimal ids of at most 32 bits.
#include <cstdint>
#include <cstdio>
#include <string>

#include "PracticeWeb.h"

namespace tal::practiceweb {

inline std::string WorldKey(const std::string& world) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : world) h = (h ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// 1 to 10 decimal digits, nothing else.
inline bool IsDecimalId(const std::string& text) {
    return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

// A decimal id field that fits 32 bits; false otherwise.
inline bool ReadId(const httplib::Request& req, const char* field, uint32_t& id) {
    const std::string text = PracticeWeb::FieldText(req, field);
    if (!IsDecimalId(text)) return false;
    const unsigned long long value = std::stoull(text);
    if (value > 0xFFFFFFFFull) return false;
    id = static_cast<uint32_t>(value);
    return true;
}

}  // namespace tal::practiceweb
