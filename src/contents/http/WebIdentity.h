#pragma once
// The player's identity as every web request carries it. Main thread only;
// a work copies it at Init.
#include <array>
#include <cstdint>
#include <string>

namespace tal::web {

struct WebIdentity {
    uint32_t accountId = 0;            // AID
    uint32_t characterId = 0;          // GID
    std::string worldName;             // WorldName
    std::array<uint8_t, 16> token{};   // AuthToken, the account server's 16 bytes
    std::string TokenBytes() const { return std::string(token.begin(), token.end()); }
};

WebIdentity CurrentWebIdentity();

}  // namespace tal::web
