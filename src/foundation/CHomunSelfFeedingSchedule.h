#pragma once
// Feeds the homunculus when it is there and hungry.
#include "foundation/CSchedule.h"

#include <cstdint>

class CHomunSelfFeedingSchedule : public CSchedule {
public:
    CHomunSelfFeedingSchedule(int32_t startTime, int32_t interval, int32_t repeatMode);

    void Execute(int32_t now) override;
};
