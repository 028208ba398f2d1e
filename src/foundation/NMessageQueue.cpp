/*
 * Pairs a locked message list with a semaphore that wakes the owning thread.
 */
#include "foundation/NMessageQueue.h"

#include "foundation/NSyncObject.h"

void NMessageQueue::Post(uint32_t message, uint32_t wparam, uint32_t lparam) {
    NSyncObject sync(&lock_);
    messages_.push_back({message, wparam, lparam});
    // Released after the message is stored, so a woken thread finds it.
    semaphore.Release(1);
}

NMessageQueue::Message NMessageQueue::Get() {
    NSyncObject sync(&lock_);
    if (messages_.empty()) return {};
    Entry e = messages_.front();
    messages_.pop_front();
    return {true, e.message, e.wparam, e.lparam};
}
