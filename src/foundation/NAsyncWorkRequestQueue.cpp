/*
 * Hands out pending works so that two with the same key are not in progress together, and collects
 * the finished ones for completion. Push and PushFront release the semaphore once per work; Pop
 * marks the key as in progress, and it stays so until Done is called with it.
 */
#include "foundation/NAsyncWorkRequestQueue.h"

#include <algorithm>

#include "foundation/NSyncObject.h"

void NAsyncWorkRequestQueue::Push(NAsyncWorkPtr work) {
    if (!work) return;
    NSyncObject sync(&lock_);
    pending_.push_back(std::move(work));
    semaphore.Release(1);
}

void NAsyncWorkRequestQueue::PushFront(NAsyncWorkPtr work) {
    if (!work) return;
    NSyncObject sync(&lock_);
    pending_.push_front(std::move(work));
    semaphore.Release(1);
}

NAsyncWorkPtr NAsyncWorkRequestQueue::Pop() {
    NSyncObject sync(&lock_);
    if (pending_.empty()) return {};
    size_t position = 0;
    // Looks past blocked keys, at most kWindow works deep. With key 7 in progress and keys 7, 9
    // pending, the work with 9 is taken and the other keeps its place.
    for (auto it = pending_.begin(); it != pending_.end() && position < kWindow; ++it, ++position) {
        uint64_t key = (*it)->key;
        if (std::find(inProgress_.begin(), inProgress_.end(), key) != inProgress_.end()) continue;
        inProgress_.push_back(key);
        NAsyncWorkPtr taken = std::move(*it);
        pending_.erase(it);
        return taken;
    }
    // Works are pending but none could be taken, so a wake-up is owed; Done pays it with one
    // release after it has freed a key.
    ++waiters_;
    return {};
}

void NAsyncWorkRequestQueue::Done(uint64_t key) {
    NSyncObject sync(&lock_);
    auto it = std::find(inProgress_.begin(), inProgress_.end(), key);
    if (it != inProgress_.end()) inProgress_.erase(it);
    if (waiters_ > 0) {
        --waiters_;
        semaphore.Release(1);
    }
}

uint32_t NAsyncWorkRequestQueue::Waiters() const {
    NSyncObject sync(&lock_);
    return waiters_;
}

size_t NAsyncWorkRequestQueue::PendingCount() const {
    NSyncObject sync(&lock_);
    return pending_.size();
}

size_t NAsyncWorkRequestQueue::InProgressCount() const {
    NSyncObject sync(&lock_);
    return inProgress_.size();
}

void NAsyncWorkResponseQueue::Push(NAsyncWorkPtr work) {
    {
        NSyncObject sync(&lock_);
        finished_.push_back(std::move(work));
    }
    pushed_.Release(1);
}

// Takes no work out. Pop leaves pushed_ as it is, so true can come when the queue is already
// empty.
bool NAsyncWorkResponseQueue::WaitForPush(uint32_t ms) {
    return tal::platform::WaitAny({&pushed_}, ms) != tal::platform::kWaitTimedOut;
}

NAsyncWorkResponseQueue::Popped NAsyncWorkResponseQueue::Pop() {
    NSyncObject sync(&lock_);
    if (finished_.empty()) return {};
    Popped popped{true, std::move(finished_.front())};
    finished_.pop_front();
    return popped;
}

size_t NAsyncWorkResponseQueue::Count() const {
    NSyncObject sync(&lock_);
    return finished_.size();
}
