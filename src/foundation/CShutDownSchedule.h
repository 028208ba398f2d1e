#pragma once
// The countdown before midnight, when play is closed to minors until 06:00.
#include "foundation/CSchedule.h"

#include <cstdint>

class CShutDownSchedule : public CSchedule {
public:
    static constexpr int32_t kCountdown[6] = {1800, 900, 600, 300, 180, 60};

    CShutDownSchedule(int32_t startTime, int32_t interval, int32_t repeatMode);

    // Seconds since 1970; sets the interval toward the next local midnight
    // unless the time falls between 00:00 and 05:59.
    void SetTime(int32_t time);
    bool IsInCurfew() const;

    void Execute(int32_t now) override;

    int32_t givenTime = 0;
    int32_t curfewTime = 0;
    int32_t remaining = 0;
    int32_t step = 0;

private:
    void AdvanceStep();
};
