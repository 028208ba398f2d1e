#pragma once
// A thread's FIFO of three-word messages. The owning thread waits on
// `semaphore` (one wait takes one count) and then calls Get.
#include <cstdint>
#include <deque>

#include "platform/CriticalSection.h"
#include "platform/Semaphore.h"

class NMessageQueue {
public:
    struct Message {
        bool valid = false;
        uint32_t message = 0;
        uint32_t wparam = 0;
        uint32_t lparam = 0;
    };

    NMessageQueue() = default;
    virtual ~NMessageQueue() = default;
    NMessageQueue(const NMessageQueue&) = delete;
    NMessageQueue& operator=(const NMessageQueue&) = delete;

    void Post(uint32_t message, uint32_t wparam, uint32_t lparam);
    // The oldest message; `valid` false when there is none. Never waits.
    Message Get();

    // Counts the messages posted and not yet taken by a wait.
    tal::platform::Semaphore semaphore;
    bool ready = true;

private:
    struct Entry {
        uint32_t message, wparam, lparam;
    };
    tal::platform::CriticalSection lock_;
    std::deque<Entry> messages_;
};
