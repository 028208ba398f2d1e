/*
 * Owns the two queues and the workers that are given both: Post puts a work into the request
 * queue, and Poll takes finished works from the response queue and completes them on its caller's
 * thread. The constructor returns at the first failed step with `ready` still false, so the other
 * methods check for a missing queue. TearDown ends the workers before the queues they use.
 */
#include "foundation/NAsyncWorkMgr.h"

#include "foundation/Log.h"

#include <new>

NAsyncWorkMgr::NAsyncWorkMgr(uint32_t workerCount) : workerCount(workerCount) {
    requests_.reset(new (std::nothrow) NAsyncWorkRequestQueue);
    if (!requests_ || !requests_->ready) return;
    responses_.reset(new (std::nothrow) NAsyncWorkResponseQueue);
    if (!responses_ || !responses_->ready) return;
    try {
        // With the room reserved, emplace_back below does not have to allocate, so it cannot throw
        // and leak the new worker.
        workers_.reserve(workerCount);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (uint32_t i = 0; i < workerCount; ++i) {
        NAsyncWorkThread* worker = nullptr;
        // nothrow covers only the worker's own allocation; its constructor may still throw.
        try {
            worker = new (std::nothrow) NAsyncWorkThread(requests_.get(), responses_.get());
        } catch (const std::bad_alloc&) {
        }
        if (!worker) return;
        workers_.emplace_back(worker);
    }
    ready = true;
}

NAsyncWorkMgr::~NAsyncWorkMgr() { TearDown(); }

bool NAsyncWorkMgr::Start() {
    for (auto& worker : workers_)
        if (!worker->Start()) return false;
    return true;
}

void NAsyncWorkMgr::Stop() {
    for (auto& worker : workers_) worker->Stop();
}

void NAsyncWorkMgr::Post(NAsyncWorkPtr work) {
    if (requests_) requests_->Push(std::move(work));
}

void NAsyncWorkMgr::SetRetryDelayMs(uint32_t ms) {
    for (auto& worker : workers_) worker->SetRetryDelayMs(ms);
}

size_t NAsyncWorkMgr::LogLeftWork() const {
    size_t late = 0;
    for (size_t i = 0; i < workers_.size(); ++i) {
        if (!workers_[i]->HasLateThread()) continue;
        ++late;
        const std::string work = workers_[i]->GetRunningWorkName();
        tal::Logf("async work: worker %zu still runs \"%s\" after the stop wait; left running", i + 1,
                  work.empty() ? "(between works)" : work.c_str());
    }
    if (const size_t pending = requests_ ? requests_->PendingCount() : 0)
        tal::Logf("async work: %zu queued work(s) not run", pending);
    if (const size_t finished = responses_ ? responses_->Count() : 0)
        tal::Logf("async work: %zu finished work(s) not completed", finished);
    return late;
}

void NAsyncWorkMgr::Poll(uint32_t count) {
    if (!responses_) return;
    for (uint32_t i = 0; i < count; ++i) {
        NAsyncWorkResponseQueue::Popped popped = responses_->Pop();
        // Poll does not wait for more works: an empty queue ends the loop.
        if (!popped.found) break;
        // The work returns to its pool when `popped` leaves scope, so only after Complete. An
        // entry without a work still uses up one of `count`.
        if (popped.work) popped.work->Complete();
    }
}

void NAsyncWorkMgr::TearDown() {
    Stop();
    // Each worker's destructor waits for a thread that outlived Stop's wait,
    // so both queues are still there for whatever it pushes.
    workers_.clear();
    requests_.reset();
    responses_.reset();
}
