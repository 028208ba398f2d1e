#pragma once
// Counters of the OpenGL drawing device, for tests and benchmarks: they show
// that steady frames build no shader programs and switch them only where the
// drawing state changes. Free of OpenGL declarations.
#include "platform/GpuDevice.h"

#include <cstddef>
#include <cstdint>

namespace tal::platform::gpu {

struct GlDeviceStats {
    size_t programs = 0;          // shader programs built so far
    uint64_t programChanges = 0;  // draws that changed the program in use
};

// The counters of a device made by CreateDevice; zeros for any other device.
GlDeviceStats StatsOf(const Device& device);

}  // namespace tal::platform::gpu
