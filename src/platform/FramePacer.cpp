#include "platform/FramePacer.h"

#include <chrono>
#include <thread>

namespace tal::platform {

FramePacer::FramePacer(Clock clock, Wait wait) : clock_(std::move(clock)), wait_(std::move(wait)) {
    if (!clock_)
        clock_ = [] {
            return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
        };
    if (!wait_) wait_ = [](uint64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); };
}

void FramePacer::SetRefreshRate(int hertz) {
    const int rate = hertz > 0 ? hertz : 60;
    if (rate == hertz_) return;
    hertz_ = rate;
    measuring_ = haveNext_ = false;
}

void FramePacer::PresentWithoutWait() {
    measuring_ = false;
    haveNext_ = false;
}

void FramePacer::BeforePresent(bool driverWaits) {
    uint64_t now = clock_();
    if (!driverWaits) pacing_ = true;
    if (!pacing_) {
        // A driver that waits shows one frame a refresh at most; a run of
        // presents faster than that says its swap does not wait.
        if (!measuring_) {
            measuring_ = true;
            runStart_ = now;
            runPresents_ = 0;
            return;
        }
        if (++runPresents_ < kJudgedPresents) return;
        const double mean = static_cast<double>(now - runStart_) / runPresents_;
        measuring_ = false;
        if (mean >= kTooFast * static_cast<double>(Period())) return;
        pacing_ = true;
    }
    const uint64_t period = Period();
    // More than a period late: start afresh from now rather than hurry.
    if (!haveNext_ || now >= next_ + period) {
        next_ = now;
        haveNext_ = true;
    }
    if (now < next_) wait_(next_ - now);
    next_ += period;
}

}  // namespace tal::platform
