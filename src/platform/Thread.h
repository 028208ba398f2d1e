#pragma once
// Operating-system threads for the foundation library: created held at a
// start gate (the way a thread is created suspended), resumed, waited for
// with a time-out and named for debuggers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tal::platform {

class Thread {
public:
    Thread();
    // Waits for a running procedure to return, since nothing it uses may go
    // first; a thread never resumed ends without running it.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread held before its procedure; false when the system has
    // no thread to give or this object already has one.
    bool Create(std::function<void()> procedure);
    // Lets a held thread run, or lifts a suspension; false when neither applies.
    bool Resume();
    // There is no portable way to stop a POSIX thread at an arbitrary point, so
    // a suspension takes hold at the thread's next wait on a Semaphore and lasts
    // until Resume. False when the thread is not running.
    bool Suspend();
    // True once the procedure has returned; waits at most `ms` for it.
    bool WaitFor(uint32_t ms);
    bool Ended() const;
    // Waits without limit for the procedure to return and releases the thread;
    // a thread never resumed ends without running it.
    void Join();
    // The system's id of the thread, known from Create on; 0 before.
    uint32_t Id() const;
    // Debuggers show at most 15 bytes of it.
    void SetName(const std::string& name);

    struct Control;  // the layer's own bookkeeping, shared with its waits

private:
    std::unique_ptr<Control> control_;
    std::thread thread_;
};

// Parks the calling thread while it is suspended; every wait of the layer
// passes through here first.
void SuspensionPoint();

uint32_t CurrentThreadId();
void Sleep(uint32_t ms);

}  // namespace tal::platform
