#pragma once
// The player's achievement states, the achievements pinned to the tracking
// window and the titles; operations in AchievementStates.cpp.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The state of one achievement as the server reports it.
struct AchieveState {
    uint8_t known = 0;  // 1 for every record held in the map
    uint8_t completed = 0;
    std::array<int32_t, 10> progress{};  // one per objective line
    int32_t completionTime = 0;          // seconds since 1970
    uint8_t rewardFlag = 0;
    uint16_t year = 0;  // local date of the completion time
    uint16_t month = 0;
    uint16_t day = 0;
};

// One state record of the server's achievement packets.
struct AchieveStateUpdate {
    int32_t id = 0;
    uint8_t completed = 0;
    std::array<int32_t, 10> progress{};
    int32_t completionTime = 0;
    uint8_t rewardFlag = 0;
};

// One objective line of the tracking window.
struct TrackedAchievementLine {
    std::string text;
    int32_t done = 0;  // 0 or 1
};

// An achievement pinned to the tracking window.
struct TrackedAchievement {
    uint8_t expanded = 0;  // the tracking window shows its lines
    uint8_t completed = 0;
    int32_t id = 0;
    std::string title;
    std::vector<TrackedAchievementLine> lines;
};

// The server's four achievement totals, in its order.
struct AchieveTotals {
    uint32_t a = 0;
    uint16_t b = 0;
    uint32_t c = 0;
    uint32_t d = 0;
};

struct AchievementState {
    std::map<int32_t, AchieveState> achievements;
    AchieveTotals totals;
    std::array<uint32_t, 19> words{};  // word 6 takes the timer at start-up
    std::vector<int32_t> titles;       // sorted by title text
    std::vector<int32_t> newTitles;    // in arrival order, no repeats
    int32_t currentTitle = 0;          // the title the player's name card shows
    std::vector<TrackedAchievement> tracked;  // at most 3, in pinning order
};
