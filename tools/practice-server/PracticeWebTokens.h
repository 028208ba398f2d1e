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

// What the web service may let the account change, kept beside its token as
// "<account id>.facts": the playing character's name, its guild (and whether
// it is the master) and the account leading its party (its own: a party of one).
struct WebFacts {
    std::string name;
    uint32_t guild = 0;
    bool master = false;
    uint32_t partyLeader = 0;
    bool operator==(const WebFacts&) const = default;
};
// Lines "name N", "guild G M", "party L"; false when it cannot be written.
bool WriteWebFacts(const std::string& tokenDir, uint32_t accountId, const WebFacts& facts);

}  // namespace tal::practice
