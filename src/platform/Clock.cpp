/*
 * Answers the time from an installed source or, without one, from the steady clock.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>

namespace tal::platform {
namespace {

std::atomic<ClockSource> g_source{nullptr};

uint32_t SteadyMilliseconds() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, which gives the wrap at 2^32.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

uint32_t TimeGetTime() {
    ClockSource source = g_source.load(std::memory_order_relaxed);
    return source ? source() : SteadyMilliseconds();
}

void SetClockSource(ClockSource source) { g_source.store(source); }

}  // namespace tal::platform
