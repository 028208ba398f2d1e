#include "foundation/NAsyncWorkThread.h"

#include "foundation/NMessageMgr.h"

NAsyncWorkThread::NAsyncWorkThread(NAsyncWorkRequestQueue* requests, NAsyncWorkResponseQueue* responses)
    : NThread("AsyncWorkThread"), requests_(requests), responses_(responses) {
    if (NMessageMgr* registry = NMessageMgr::GetInstance()) {
        registry->Register(Id(), this);
        registered = true;
    }
}

NAsyncWorkThread::~NAsyncWorkThread() {
    // Run uses the queue and the manager's queues: it must have ended first.
    Stop();
    WaitForLateThread();
    if (registered)
        if (NMessageMgr* registry = NMessageMgr::GetInstance()) registry->Unregister(Id(), this);
}

void NAsyncWorkThread::Post(uint32_t message, uint32_t wparam, uint32_t lparam) {
    queue_.Post(message, wparam, lparam);
}

void NAsyncWorkThread::RequestQuit() { queue_.Post(kQuitMessage, 0, 0); }

std::string NAsyncWorkThread::GetRunningWorkName() const {
    std::lock_guard lock(runningLock_);
    return running_;
}

bool NAsyncWorkThread::TakeMessage() {
    NMessageQueue::Message m = queue_.Get();
    return m.valid && m.message == kQuitMessage;
}

uint32_t NAsyncWorkThread::Run() {
    tal::platform::Semaphore* handles[] = {&queue_.semaphore, &requests_->semaphore};
    for (;;) {
        size_t woke = tal::platform::WaitAny(handles);
        if (woke == 0) {
            if (TakeMessage()) return 0;
            continue;
        }
        if (woke != 1) continue;
        NAsyncWorkPtr work = requests_->Pop();
        if (!work) continue;
        // The work belongs to Poll once pushed; only this copy is used after.
        const uint64_t key = work->key;
        bool quit = false;
        {
            std::lock_guard lock(runningLock_);
            running_ = work->name;
        }
        const bool again = work->Run();
        {
            std::lock_guard lock(runningLock_);
            running_.clear();
        }
        if (again) {
            // The key stays taken during the pause, so the work keeps its turn
            // ahead of later works with the same key. A message ends the pause.
            uint32_t delay = retryDelayMs_.load();
            if (delay && tal::platform::WaitAny({&queue_.semaphore}, delay) == 0) quit = TakeMessage();
            requests_->PushFront(std::move(work));
        } else {
            responses_->Push(std::move(work));
        }
        requests_->Done(key);
        if (quit) return 0;
    }
}
