#pragma once
// What the replay recorder takes from the game state when a recording
// starts: the skill list packets and, while status icon 673 has a value, its
// status icon packet.
#include "network/CReplayMgr.h"

class CGameState;

namespace tal {

class GameStateStartSource : public CReplayMgr::StartStateSource {
public:
    explicit GameStateStartSource(const CGameState& state) : state_(state) {}

    std::vector<uint8_t> GetSkillListPacket(int id) const override;
    int32_t GetNotifiedValue() const override;
    std::vector<uint8_t> MakeReplayStatusPacket() const override;

private:
    const CGameState& state_;
};

}  // namespace tal
