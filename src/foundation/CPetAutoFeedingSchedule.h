#pragma once
// Feeds the pet when it is there and hungry.
#include "foundation/CSchedule.h"

#include <cstdint>

class CPetAutoFeedingSchedule : public CSchedule {
public:
    CPetAutoFeedingSchedule(int32_t startTime, int32_t interval, int32_t repeatMode);

    void Execute(int32_t now) override;
};
