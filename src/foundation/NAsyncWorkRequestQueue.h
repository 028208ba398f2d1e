#pragma once
// The queues between the poster, the workers and Poll. Works with equal keys
// never run together: a worker takes the first pending work, among the first
// 40, whose key is not being run.
#include <cstddef>
#include <cstdint>
#include <list>

#include "foundation/NAsyncWork.h"
#include "platform/CriticalSection.h"
#include "platform/Semaphore.h"

class NAsyncWorkRequestQueue {
public:
    static constexpr size_t kWindow = 40;

    NAsyncWorkRequestQueue() = default;
    virtual ~NAsyncWorkRequestQueue() = default;
    NAsyncWorkRequestQueue(const NAsyncWorkRequestQueue&) = delete;
    NAsyncWorkRequestQueue& operator=(const NAsyncWorkRequestQueue&) = delete;

    // Tail, one count. An empty handle is not queued.
    void Push(NAsyncWorkPtr work);
    // Head, one count: a work that asked to run again.
    void PushFront(NAsyncWorkPtr work);
    // The first runnable work of the window, its key then counted as running;
    // empty when there is none (a wake that found only blocked works is
    // remembered and given back by the next Done).
    NAsyncWorkPtr Pop();
    // The work of `key` is no longer running.
    void Done(uint64_t key);

    uint32_t Waiters() const;
    size_t PendingCount() const;
    size_t InProgressCount() const;

    // One count per Push or PushFront; a worker wake takes one.
    tal::platform::Semaphore semaphore;
    bool ready = true;

private:
    mutable tal::platform::CriticalSection lock_;
    std::list<NAsyncWorkPtr> pending_;
    std::list<uint64_t> inProgress_;
    uint32_t waiters_ = 0;
};

// Finished works waiting for Poll on the main thread.
class NAsyncWorkResponseQueue {
public:
    struct Popped {
        bool found = false;
        NAsyncWorkPtr work;
    };

    NAsyncWorkResponseQueue() = default;
    virtual ~NAsyncWorkResponseQueue() = default;
    NAsyncWorkResponseQueue(const NAsyncWorkResponseQueue&) = delete;
    NAsyncWorkResponseQueue& operator=(const NAsyncWorkResponseQueue&) = delete;

    void Push(NAsyncWorkPtr work);
    Popped Pop();
    size_t Count() const;
    // Waits up to `ms` for a work pushed since the last wait took one; false
    // on time-out. A wake can find the work already popped.
    bool WaitForPush(uint32_t ms);

    bool ready = true;

private:
    mutable tal::platform::CriticalSection lock_;
    std::list<NAsyncWorkPtr> finished_;
    tal::platform::Semaphore pushed_;
};
