#pragma once
// A counting semaphore that a thread can wait on together with others: one
// wake takes one count of one semaphore, the first in the caller's list order
// that has one.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <span>
#include <vector>

namespace tal::platform {

class Semaphore {
public:
    static constexpr uint32_t kMaximum = 0x7FFFFFFF;

    explicit Semaphore(uint32_t initial = 0, uint32_t maximum = kMaximum);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // False, and nothing changes, when the count would pass the maximum.
    bool Release(uint32_t count = 1);
    void Wait();
    bool TryWait();
    uint32_t Count() const;

    struct Waiter;

private:
    friend size_t WaitAny(std::span<Semaphore* const> semaphores, uint32_t timeoutMs);

    mutable std::mutex mutex_;
    uint32_t count_;
    uint32_t maximum_;
    std::vector<Waiter*> waiters_;
};

inline constexpr uint32_t kInfinite = 0xFFFFFFFF;
inline constexpr size_t kWaitTimedOut = static_cast<size_t>(-1);

// Waits until one of the semaphores has a count and takes it: the result is
// its index, the first in list order when several have one; kWaitTimedOut
// when `timeoutMs` passes first.
size_t WaitAny(std::span<Semaphore* const> semaphores, uint32_t timeoutMs = kInfinite);
inline size_t WaitAny(std::initializer_list<Semaphore*> semaphores, uint32_t timeoutMs = kInfinite) {
    return WaitAny(std::span<Semaphore* const>(semaphores.begin(), semaphores.size()), timeoutMs);
}

}  // namespace tal::platform
