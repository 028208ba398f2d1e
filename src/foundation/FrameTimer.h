#pragma once
// Fixed logic ticks over the millisecond clock: each game-mode frame asks how
// many whole tick periods have passed and runs that many; the remainder counts
// toward the next frame. Main thread only.
#include <cstdint>

// Period = 1000 / ticksPerSecond (integer division: 60 gives 16 ms, so the
// logic runs at 62.5 ticks a second); the argument is held to 1..1000.
void InitFrameTimer(int32_t ticksPerSecond);
// Restarts counting at now, so that loading or inactive time does not turn
// into a burst of ticks; answers now.
uint32_t ResetFrameTimer();
// Whole periods since the last call (1 with pacing off); only whole periods
// are consumed.
int32_t GetElapsedFrames();
// Frames are always drawn.
int32_t IsFrameDue();

// Non-zero (the start value 1) counts elapsed periods; 0 reports one tick per frame.
int32_t GetFramePacing();
void SetFramePacing(int32_t pacing);
