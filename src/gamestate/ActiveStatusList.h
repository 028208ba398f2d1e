#pragma once
// The player's active statuses, kept beside the game state in the order they
// started. The status-change notices fill it; the inventory topic adds and
// removes the ammunition mark; the status icons and the player's status
// visuals read it. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

// A status without an end keeps this end time.
inline constexpr int32_t kStatusNoEnd = 999999;

struct ActiveStatus {
    int32_t id = 0;                 // the status number
    int32_t endTime = kStatusNoEnd;  // client milliseconds
    int32_t value = 0;              // the notice's value where the status keeps one
    int32_t total = 0;              // the whole duration in ms as sent
    int32_t remaining = 0;          // the duration left in ms when it arrived
};

using ActiveStatusList = std::vector<ActiveStatus>;

ActiveStatusList& GetActiveStatuses();
// Whether a status of this id is active on the player.
bool HasActiveStatus(int32_t id);

// More records than the notices can make legitimately (one per status, one
// per value of a few): a server that sends more gets the surplus refused.
inline constexpr size_t kMaxActiveStatuses = 2048;

inline constexpr int32_t kAmmunitionStatus = 695;
