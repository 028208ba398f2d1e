#pragma once
// What the status notices keep in the game state: the cooldown list that the
// shortcut bar and the quick slots read, and the values of a few statuses.
#include <cstdint>
#include <vector>

// One cooldown of the game state's list. The shortcut-bar and quick-slot
// clocks of a record join it with those windows.
struct CooldownRecord {
    int32_t skillId = 0;
    int32_t endTime = 0;  // client ms
    int32_t total = 0;    // ms
};

struct StatusNoticeValues {
    int32_t status260 = 0;
    uint32_t status373Time = 0;  // system ms when status 373 last came
    int32_t status373Value = 0;
};
