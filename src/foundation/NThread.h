#pragma once
// A thread with a small state machine: stopped, running, suspended, ended.
// The owner stops it before destroying it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Thread.h"

class NThread {
public:
    enum State : int32_t { kStopped = 0, kRunning = 1, kSuspended = 2, kEnded = 3 };
    static constexpr uint32_t kStopWaitMs = 3000;

    explicit NThread(std::string name);
    // Waits for a thread that outlived Stop's wait, so nothing of this object is
    // freed under it; a derived class whose Run uses its own members calls
    // WaitForLateThread first in its own destructor.
    virtual ~NThread();
    NThread(const NThread&) = delete;
    NThread& operator=(const NThread&) = delete;

    bool Start();
    // Asks Run to return and waits for it at most the stop wait; the state is
    // stopped afterwards whether or not the thread has ended.
    void Stop();
    bool Suspend();
    bool Resume();
    // True once Run has returned (or there is no thread); waits at most `ms`.
    bool WaitForEnd(uint32_t ms);

    int32_t GetState() const { return state_.load(); }
    uint32_t GetThreadId() const { return threadId_; }
    const std::string& GetName() const { return name_; }
    // A thread that did not end within Stop's wait and is still running.
    bool HasLateThread() const;
    void SetStopWaitMs(uint32_t ms) { stopWaitMs_ = ms; }

    static void NameThreadForDebugger(tal::platform::Thread& thread, const std::string& name);

protected:
    virtual uint32_t Run() = 0;
    virtual void RequestQuit() = 0;
    void WaitForLateThread();

private:
    void Procedure();
    void CloseHandle();

    uint32_t threadId_ = 0;
    std::atomic<int32_t> state_{kStopped};
    std::unique_ptr<tal::platform::Thread> handle_;
    // Kept past Stop until it ends: Run may still be using this object.
    std::unique_ptr<tal::platform::Thread> late_;
    std::string name_;
    uint32_t stopWaitMs_ = kStopWaitMs;
};
