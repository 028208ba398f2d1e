/*
 * Implements counting with a maximum, and a wait that takes one count from the first of several
 * semaphores that has one. WaitAny puts a waiter from its own stack on each semaphore's list, then
 * alternates between trying to take a count and sleeping until Release marks the waiter. The lists
 * hold plain pointers, so the waiter must come off them before WaitAny returns.
 */
#include "platform/Semaphore.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "platform/Thread.h"

namespace tal::platform {

// One waiting thread, known to every semaphore it waits on so that a release
// of any of them wakes it.
struct Semaphore::Waiter {
    std::mutex mutex;
    std::condition_variable wake;
    bool signalled = false;
};

Semaphore::Semaphore(uint32_t initial, uint32_t maximum) : count_(std::min(initial, maximum)), maximum_(maximum) {}

bool Semaphore::Release(uint32_t count) {
    std::lock_guard lock(mutex_);
    // Subtracting avoids the wrap that count_ + count could cause; count_ never exceeds maximum_.
    if (count > maximum_ - count_) return false;
    count_ += count;
    for (Waiter* w : waiters_) {
        std::lock_guard wl(w->mutex);
        w->signalled = true;
        w->wake.notify_one();
    }
    return true;
}

void Semaphore::Wait() { WaitAny({this}); }

bool Semaphore::TryWait() {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return false;
    --count_;
    return true;
}

uint32_t Semaphore::Count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

size_t WaitAny(std::span<Semaphore* const> semaphores, uint32_t timeoutMs) {
    Semaphore::Waiter waiter;
    for (Semaphore* s : semaphores) {
        std::lock_guard lock(s->mutex_);
        s->waiters_.push_back(&waiter);
    }
    // Fixed once, so wakes that find no count do not extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t taken = kWaitTimedOut;
    for (;;) {
        SuspensionPoint();
        {
            // Cleared before looking, so a release that comes after the look
            // is not missed.
            std::lock_guard lock(waiter.mutex);
            waiter.signalled = false;
        }
        for (size_t i = 0; i < semaphores.size() && taken == kWaitTimedOut; ++i)
            if (semaphores[i]->TryWait()) taken = i;
        if (taken != kWaitTimedOut) break;
        // A wake reserves nothing: Release marks all waiters, and one that finds the count already
        // taken sleeps again.
        std::unique_lock lock(waiter.mutex);
        auto signalled = [&waiter] { return waiter.signalled; };
        if (timeoutMs == kInfinite) {
            waiter.wake.wait(lock, signalled);
        } else if (!waiter.wake.wait_until(lock, deadline, signalled)) {
            break;
        }
    }
    for (Semaphore* s : semaphores) {
        std::lock_guard lock(s->mutex_);
        std::erase(s->waiters_, &waiter);
    }
    return taken;
}

}  // namespace tal::platform
