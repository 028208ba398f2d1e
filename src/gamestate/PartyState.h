#pragma once
// The party and friend member groups of the game state; the party and friend
// operations fill them.
#include <cstdint>
#include <list>
#include <string>

struct PartyMemberInfo {
    int32_t valid = 0;
    uint32_t accountId = 0;
    uint32_t characterId = 0;
    std::string name;
    std::string mapName;
    int32_t role = 0;   // 0 leader, 1 member
    int32_t state = 0;  // 0 online
    uint32_t colour = 0;
    uint16_t job = 0;
    uint16_t baseLevel = 0;
    int32_t dead = 0;
};

struct MiniPartySlot {
    int32_t flag = 0;
    int32_t accountId = 0;
    int32_t slot = 0;
};

struct PartyLists {
    std::list<PartyMemberInfo> party;
    std::list<PartyMemberInfo> friends;
    // 1 while friends' log-ins and log-outs are announced ("/loginout").
    int32_t loginNotice = 0;
};
