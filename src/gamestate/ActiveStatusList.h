#pragma once
// The player's active statuses, kept beside the game state in the order they
// started. The status-change notices fill it; the inventory topic adds and
// removes the ammunition mark. Only what those callers need exists yet.
// Main thread only.
#include <cstdint>
#include <vector>

struct ActiveStatus {
    int32_t id = 0;
    std::vector<int32_t> values;  // the further numbers of the status notice
    // The status value: the record's third word (0 when the notice had none).
    int32_t Value() const { return values.size() > 1 ? values[1] : 0; }
};

using ActiveStatusList = std::vector<ActiveStatus>;

ActiveStatusList& GetActiveStatuses();
// Whether a status of this id is active on the player.
bool HasActiveStatus(int32_t id);

inline constexpr int32_t kAmmunitionStatus = 695;
