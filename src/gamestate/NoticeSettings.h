#pragma once
// Values that small notices of the map server set and the windows read,
// kept beside the game state. Main thread only.
#include <cstdint>

struct NoticeSettings {
    int32_t partyExpShare = 0;  // 0, 1 or 2 as the server says
    // Raised by the flagged map and server changes before the map changes.
    uint8_t warpFlag = 0;
    int32_t value0ADE = 0;  // set by 0x0ADE, cleared by some states of 0x096B
    // The equipment-display settings.
    uint8_t equipDisplay1 = 0;
    uint8_t equipDisplay2 = 0;
};

NoticeSettings& GetNoticeSettings();
