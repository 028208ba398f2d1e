/*
 * Runs one worker thread under an atomic state that both the owner's calls and the worker change.
 * Start creates the thread, records it, then lets it into Procedure, which calls the derived Run
 * and marks the end. Stop asks Run to return, waits a bounded time and moves a thread that is
 * still running to late_, which blocks a new Start until it has ended. A run that ends by itself
 * leaves handle_ set, so Stop is still needed before the next Start.
 */
#include "foundation/NThread.h"

#include "foundation/Log.h"

NThread::NThread(std::string name) : name_(std::move(name)) {}

NThread::~NThread() {
    WaitForLateThread();
    if (handle_ && !handle_->Ended()) tal::Logf("thread \"%s\" destroyed while running; waiting for it", name_.c_str());
    handle_.reset();
}

bool NThread::Start() {
    if (handle_ || state_.load() != kStopped) return false;
    if (late_) {
        // Run must not be entered twice on one object.
        if (!late_->Ended()) return false;
        late_.reset();
    }
    auto thread = std::make_unique<tal::platform::Thread>();
    if (!thread->Create([this] { Procedure(); })) return false;
    threadId_ = thread->Id();
    handle_ = std::move(thread);
    // Running before the gate opens: Procedure's move to ended must not be
    // overwritten by a late store of running.
    state_.store(kRunning);
    handle_->Resume();
    NameThreadForDebugger(*handle_, name_);
    return true;
}

void NThread::Procedure() {
    Run();
    int32_t expected = kRunning;
    // A failed exchange puts the state it found into expected: suspended is then moved to ended
    // too, while stopped, left by a Stop whose wait ran out, stays as it is.
    if (!state_.compare_exchange_strong(expected, kEnded) && expected == kSuspended)
        state_.compare_exchange_strong(expected, kEnded);
}

void NThread::Stop() {
    switch (state_.load()) {
        case kSuspended:
            // A suspended thread could not act on the quit request, so it is resumed before the
            // request is made.
            if (handle_ && handle_->Resume()) state_.store(kRunning);
            [[fallthrough]];
        case kRunning:
            RequestQuit();
            if (handle_ && !handle_->WaitFor(stopWaitMs_))
                tal::Logf("thread \"%s\" did not end within %u ms of the quit request", name_.c_str(), stopWaitMs_);
            [[fallthrough]];
        case kEnded:
            CloseHandle();
            state_.store(kStopped);
            break;
        default:
            break;
    }
}

void NThread::CloseHandle() {
    if (!handle_) return;
    if (handle_->Ended()) {
        handle_.reset();
    } else {
        // late_ is empty here, because Start clears it before it sets handle_, so the move
        // replaces no earlier thread.
        late_ = std::move(handle_);
    }
}

bool NThread::Suspend() {
    if (state_.load() != kRunning || !handle_ || !handle_->Suspend()) return false;
    state_.store(kSuspended);
    return true;
}

bool NThread::Resume() {
    if (state_.load() != kSuspended || !handle_ || !handle_->Resume()) return false;
    state_.store(kRunning);
    return true;
}

bool NThread::WaitForEnd(uint32_t ms) { return !handle_ || handle_->WaitFor(ms); }

bool NThread::HasLateThread() const { return late_ && !late_->Ended(); }

void NThread::WaitForLateThread() {
    if (!late_) return;
    if (!late_->Ended()) tal::Logf("waiting for thread \"%s\" to end", name_.c_str());
    late_.reset();
}

void NThread::NameThreadForDebugger(tal::platform::Thread& thread, const std::string& name) { thread.SetName(name); }
