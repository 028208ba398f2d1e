#pragma once
// The cool-down clocks of the player's timed statuses, by status id, and the
// two queues of built fans: the windows' (drawn right after each window by
// the window manager's draw pass) and the status icons' (drawn or discarded
// by the status-icon effect). Main thread only.
#include "gamestate/CCooltimer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct RPFace;

class CCooltimerMgr {
public:
    // The renderer flags the queued fans are drawn with (blended, no depth test).
    static constexpr uint32_t kFanFlags = 0x201;
    // A slot clock covers the 24 x 24 cell from its slot's corner.
    static constexpr int kSlotHalf = 12;

    // Start-up makes the one manager; false when it exists already.
    static bool CreateInstance();
    static void DestroyInstance();
    // The manager; code that runs without start-up (tools, tests) gets one
    // made on first use.
    static CCooltimerMgr& GetInstance();

    ~CCooltimerMgr();

    // Replaces the clock of the id with a fresh growing one, not yet placed
    // on the screen.
    void AddTimer(int32_t id, int32_t total, uint32_t start, int32_t offset);
    // Takes the id's clock out; false when it had none.
    bool RemoveTimer(int32_t id);
    const CCooltimer* FindTimer(int32_t id) const;
    CCooltimer* FindTimer(int32_t id);
    void Clear();
    size_t Count() const { return timers.size(); }

    // Lays out the fan of the clock for the rectangle centred on (cx, cy)
    // with half sizes rx, ry, brings it to now and queues it: a growing clock
    // moved by its x and y for the status icons, a dark one moved by its x
    // and y plus the window's place and half a slot for the windows. A dark
    // clock at or below yLimit (6 when 0) is brought to now but not queued.
    // A clock at x or y 0 or less, with a transparent colour or a total of 0
    // queues nothing.
    void BuildFan(int cx, int cy, int rx, int ry, CCooltimer& clock, int yLimit = 0, int windowX = 0,
                  int windowY = 0);
    // Between these, every fan is brought to the one time given, so a frame
    // reads the clock once instead of once a fan.
    void BeginFrame(uint32_t now) {
        frameTime_ = now;
        frameTimeSet_ = true;
    }
    void EndFrame() { frameTimeSet_ = false; }

    // Hands the queued fans to the renderer and empties the queue.
    void SubmitWindowClocks();
    void SubmitStatusClocks();
    void DiscardStatusClocks() { statusClocks.clear(); }
    size_t QueuedWindowClocks() const { return windowClocks.size(); }
    size_t QueuedStatusClocks() const { return statusClocks.size(); }

    // The headers of the queued clocks (CCooltimer::face).
    std::vector<RPFace*> windowClocks;
    std::vector<RPFace*> statusClocks;
    std::map<int32_t, CCooltimer> timers;

private:
    CCooltimerMgr() = default;
    uint32_t Now() const;
    static void MakeEdges(CCooltimer& clock, int cx, int cy, int rx, int ry);
    // Writes every vertex of the fan for the layout and records it.
    static void LayOutFan(CCooltimer& clock, const CoolFanLayout& layout);
    void Queue(CCooltimer& clock, std::vector<RPFace*>& queue);

    uint32_t frameTime_ = 0;
    bool frameTimeSet_ = false;
};

// The clocks' time: the replay's clock while a replay plays, else the
// system millisecond timer.
uint32_t CooltimerNow();
