#pragma once
// The countdown before the end of the player's allowed play time: hourly
// remaining-time notices, then the end time at the countdown steps.
#include "foundation/CSchedule.h"

#include <cstdint>

class CPartialShutDownSchedule : public CSchedule {
public:
    // Seconds before the end at which the notices fall.
    static constexpr int32_t kCountdown[6] = {1800, 900, 600, 300, 180, 60};

    CPartialShutDownSchedule(int32_t startTime, int32_t interval, int32_t repeatMode);

    // Both in seconds since 1970; sets the first interval.
    void SetTimes(int32_t endTime, int32_t serverNow);
    bool HasEnded() const;

    void Execute(int32_t now) override;

    int32_t nowTime = 0;
    int32_t endTime = 0;
    int32_t remaining = 0;
    int32_t step = 0;

private:
    void AdvanceStep();
};
