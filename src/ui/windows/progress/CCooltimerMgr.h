#pragma once
// The cooldown clocks of the player's timed statuses, by status id: the
// status notices start and remove them; the status icons give each its place
// on the screen and draw its fan. Main thread only.
#include "gamestate/CCooltimer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

class CCooltimerMgr {
public:
    static CCooltimerMgr& GetInstance();

    // Replaces the clock of the id with a new one, not yet placed on the screen.
    void AddTimer(int32_t id, int32_t total, uint32_t start, int32_t elapsed);
    // Takes the id's clock out and destroys it; false when it had none.
    bool RemoveTimer(int32_t id);
    const CCooltimer* FindTimer(int32_t id) const;
    void Clear() { timers_.clear(); }
    size_t Count() const { return timers_.size(); }

private:
    std::map<int32_t, std::unique_ptr<CCooltimer>> timers_;
};
