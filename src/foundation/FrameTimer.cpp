#include "foundation/FrameTimer.h"

#include "platform/Clock.h"

#include <climits>

namespace {

uint32_t g_baseTime = 0;
// Set before InitFrameTimer too, so an early call cannot divide by zero.
uint32_t g_period = 1000 / 60;
int32_t g_pacing = 1;

}  // namespace

void InitFrameTimer(int32_t ticksPerSecond) {
    if (ticksPerSecond < 1) ticksPerSecond = 1;
    if (ticksPerSecond > 1000) ticksPerSecond = 1000;
    g_baseTime = tal::platform::TimeGetTime();
    g_period = 1000u / static_cast<uint32_t>(ticksPerSecond);
}

uint32_t ResetFrameTimer() {
    g_baseTime = tal::platform::TimeGetTime();
    return g_baseTime;
}

int32_t GetElapsedFrames() {
    // Unsigned difference: right across a wrap of the millisecond counter.
    uint32_t n = (tal::platform::TimeGetTime() - g_baseTime) / g_period;
    g_baseTime += n * g_period;
    if (!g_pacing) return 1;
    return n > uint32_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n);
}

int32_t IsFrameDue() { return 1; }

int32_t GetFramePacing() { return g_pacing; }
void SetFramePacing(int32_t pacing) { g_pacing = pacing; }
