#pragma once
// Every packet id the client handles, and how a player makes this server send
// it: a scenario or chat word, or why it cannot be sent here. The coverage
// test holds this table against the client's handler table, and the session
// tests against what the server really sent (SentIdLog).
#include <bitset>
#include <cstdint>
#include <vector>

namespace tal::practice {

struct SentIdRow {
    uint16_t id = 0;
    bool sent = false;     // false: never sent here, `how` says why
    const char* how = "";  // the scenario or "!" word that sends it
};

const std::vector<SentIdRow>& SentIdTable();

// The ids a server has queued since it started, one bit each: a fixed 8 KB
// whatever the traffic.
class SentIdLog {
public:
    // Notes the id of every whole packet in bytes (a reply may hold several).
    void Note(const std::vector<uint8_t>& bytes);
    bool Has(uint16_t id) const { return seen_.test(id); }

private:
    std::bitset<0x10000> seen_;
};

}  // namespace tal::practice
