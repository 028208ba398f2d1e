#pragma once
// The cooldown clocks of the player's timed statuses, by status id: the
// status notices start and remove them; the status icons give each its place
// on the screen and build its fan. Built fans wait in a queue until the icon
// draws or discards them. Main thread only.
#include "gamestate/CCooltimer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct RPFace;

class CCooltimerMgr {
public:
    // The renderer flags the queued fans are drawn with (blended, no depth test).
    static constexpr uint32_t kFanFlags = 0x201;

    static CCooltimerMgr& GetInstance();

    // Replaces the clock of the id with a new growing one, not yet placed on
    // the screen.
    void AddTimer(int32_t id, int32_t total, uint32_t start, int32_t elapsed);
    // Takes the id's clock out and destroys it; false when it had none.
    bool RemoveTimer(int32_t id);
    const CCooltimer* FindTimer(int32_t id) const;
    CCooltimer* FindTimer(int32_t id);
    void Clear();
    size_t Count() const { return timers_.size(); }

    // Lays out the fan of the clock for the rectangle centred on (cx, cy)
    // with half sizes rx, ry, brings it to now and, for a growing clock,
    // queues it moved by the clock's x and y. A clock at x or y 0 or less,
    // with a transparent colour or a total of 0 queues nothing.
    void BuildFan(int cx, int cy, int rx, int ry, CCooltimer& clock);
    // A window's clock: the fan centred (cx + 12, cy + 12) past the clock's
    // x and y in the window at (windowX, windowY), queued straight to the
    // renderer whatever its kind. Clocks at or below clipHeight (6 when 0)
    // are the window's hidden rows and queue nothing.
    void BuildFan(int cx, int cy, int rx, int ry, CCooltimer& clock, int clipHeight, int windowX, int windowY);
    // Hands the queued status fans to the renderer, or only forgets them.
    void SubmitStatusClocks();
    void DiscardStatusClocks() { statusClocks_.clear(); }
    size_t QueuedStatusClocks() const { return statusClocks_.size(); }

private:
    // Lays out the fan and brings it to now; false when nothing is drawn.
    bool LayOutFan(int cx, int cy, int rx, int ry, CCooltimer& clock);

    std::map<int32_t, std::unique_ptr<CCooltimer>> timers_;
    std::vector<RPFace*> statusClocks_;
};

// The clocks' time: the replay's clock while a replay plays, else the
// system millisecond timer.
uint32_t CooltimerNow();
