#pragma once
// The party and friend member groups of the game state; the party and friend
// operations fill them.
#include <array>
#include <cstdint>
#include <list>
#include <span>
#include <string>

namespace tal {
class ChunkRecordWriter;
}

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
    uint8_t stateByte = 0;  // as the member-state notice last gave it

    // The member's nested group in the replay's social chunk (keys 251 to
    // 260; job, base level and the dead flag are not carried). The decoder
    // answers the bytes it used, -1 when the bytes are empty, damaged or of
    // another group (the record then stays as it was).
    void EncodeReplay(tal::ChunkRecordWriter& out) const;
    int DecodeReplay(std::span<const uint8_t> bytes);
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
    std::array<int32_t, 3> settings{};  // shown by the party setting window
    uint8_t refuseInvitations = 0;
    int32_t setting = 0;  // tested for 0 by the party windows
    int32_t partyForbidden = 0;  // the current map forbids forming parties
    // 1 while the party windows refuse drags, menus and actions; the party list sets it.
    uint8_t windowLock = 0;
    std::array<std::string, 2> texts;
};
