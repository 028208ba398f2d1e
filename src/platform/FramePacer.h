#pragma once
// Keeps presents that should wait for the vertical blank at most one per
// refresh of the display. Where the driver's swap waits by itself, nothing is
// added; where it cannot (no swap interval) or does not (software drivers,
// displays without a vertical blank), the pacer waits out the rest of each
// refresh period itself, so no frame is drawn that the screen cannot show.
#include <cstdint>
#include <functional>

namespace tal::platform {

class FramePacer {
public:
    // A monotonic clock in microseconds, and a wait of that many microseconds.
    using Clock = std::function<uint64_t()>;
    using Wait = std::function<void(uint64_t)>;

    // Null: the steady clock and a sleep of the calling thread.
    explicit FramePacer(Clock clock = nullptr, Wait wait = nullptr);

    // Refreshes a second of the display; 0 or less when it is not known (60).
    void SetRefreshRate(int hertz);
    int RefreshRate() const { return hertz_; }

    // Called right before the swap of a frame that should wait for the
    // vertical blank; driverWaits: the driver took the swap interval.
    void BeforePresent(bool driverWaits);
    // A present that does not wait (loading screens): it neither paces nor
    // tells how fast the driver swaps.
    void PresentWithoutWait();

    // True once the pacer waits itself.
    bool Pacing() const { return pacing_; }

    // Presents measured before the driver is judged, and the share of the
    // refresh period under which their mean says the swap did not wait.
    static constexpr int kJudgedPresents = 30;
    static constexpr double kTooFast = 0.9;

private:
    uint64_t Period() const { return 1000000u / static_cast<uint64_t>(hertz_); }

    Clock clock_;
    Wait wait_;
    int hertz_ = 60;
    bool pacing_ = false;
    // The driver's own swaps: the first present of the run being measured,
    // and how many followed it.
    bool measuring_ = false;
    uint64_t runStart_ = 0;
    int runPresents_ = 0;
    // The earliest time of the next present while pacing.
    uint64_t next_ = 0;
    bool haveNext_ = false;
};

}  // namespace tal::platform
