#pragma once
// The web token each account login gets: 16 random bytes sent in the login
// reply and kept as "<account id>" (the 16 bytes, written whole, owner-only)
// in the folder the practice web service checks requests against.
#include <array>
#include <cstdint>
#include <string>

namespace tal::practice {

// False when no random bytes could be had or the file could not be written;
// the token is then all zero (which the web service never accepts).
bool IssueWebToken(const std::string& tokenDir, uint32_t accountId, std::array<uint8_t, 16>& token);

}  // namespace tal::practice
