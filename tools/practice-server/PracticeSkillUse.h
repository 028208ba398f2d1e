#pragma once
// The keeper's heal: every few seconds each player standing within two
// cells of the keeper is healed by it, shown to the whole map as a
// skill-use notice of the heal skill.
#include <cstdint>
#include <vector>

namespace tal::practice {

class PracticeKeeperHeal {
public:
    static constexpr uint32_t kEveryMs = 4000;
    static constexpr int kReachCells = 2;
    static constexpr uint16_t kHealSkill = 28;
    static constexpr int32_t kHealAmount = 150;

    // True once per kEveryMs: the round that is due at now (the first at
    // the first call); the next one is then scheduled.
    bool Due(uint32_t now);
    // When the next round is due (0 before the first call).
    uint32_t NextAt() const { return next_; }
    // Within reach: at most kReachCells in each direction.
    static bool InReach(int keeperX, int keeperY, int x, int y);
    // The notice of the keeper healing the player.
    static std::vector<uint8_t> HealNotice(uint32_t keeperGid, uint32_t playerAccountId);

private:
    uint32_t next_ = 0;
    bool started_ = false;
};

}  // namespace tal::practice
