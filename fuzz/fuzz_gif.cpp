// Feeds each input to the GIF reader as a file in memory, then steps the
// animation through every frame.
#include "FuzzQuiet.h"
#include "platform/Clock.h"
#include "resource/CGifRes.h"

#include <cstddef>
#include <cstdint>

namespace {

// Every Update sees a full second pass, so each one switches frames.
uint32_t g_now = 0;
uint32_t SteppingClock() { return g_now += 1000; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    tal::platform::SetClockSource(SteppingClock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses between the emblem check (24 x 24 only) and a plain read.
    const bool iconOnly = size > 0 && (data[0] & 0x80) != 0;
    CGifRes gif;
    if (gif.LoadByExt("fuzz.gif", data, size, iconOnly)) {
        for (size_t i = 0; i <= gif.frames.size(); ++i) gif.Update();
        // The picture on show always covers the whole screen.
        if (gif.pixels.size() != static_cast<size_t>(gif.width) * static_cast<size_t>(gif.height)) __builtin_trap();
    }
    gif.Reset();
    return 0;
}
