#pragma once
// The clock the game reads, driven by a drawing bench for the life of its
// scene: it starts at the same time in every run and moves 16 ms a frame, so
// what a frame holds depends on its number alone, never on how long the
// frames before it took.
#include "support/ManualMillisecondClock.h"

#include <cstdint>

namespace tal::bench {

class FrameClock {
public:
    static constexpr uint32_t kFrameMs = 16;
    static constexpr uint32_t kStart = 1000000;

    FrameClock() : clock_(kStart) {}

    // A frame later; a bench whose scene must change every frame (a banner
    // that turns each frame) steps by that change instead.
    void Step(uint32_t ms = kFrameMs) { clock_.Advance(ms); }
    uint32_t Now() const { return clock_.Now(); }

private:
    tal::test::ManualMillisecondClock clock_;
};

}  // namespace tal::bench
