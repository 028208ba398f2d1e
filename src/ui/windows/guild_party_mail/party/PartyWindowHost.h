#pragma once
// What the party windows ask of the game mode beyond its requests: picking a
// member for a waiting skill, the drag source of a member row, whether the
// player has fallen, and the HP of members whose actors are in view. The game
// mode installs itself while it exists.
#include <cstdint>

namespace tal::ui {

class PartyWindowHost {
public:
    virtual ~PartyWindowHost() = default;
    virtual void TargetPartyMember(uint32_t accountId) = 0;
    virtual void SetPendingSource(int kind, int index) = 0;
    virtual bool IsPlayerDead() = 0;
    // False when the member's actor is not in view; the player always is.
    virtual bool GetMemberHp(uint32_t accountId, int& current, int& maximum) = 0;
};

void SetPartyWindowHost(PartyWindowHost* host);
PartyWindowHost* GetPartyWindowHost();

}  // namespace tal::ui
