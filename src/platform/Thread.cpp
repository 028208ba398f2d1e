/*
 * Runs a procedure on a std::thread that first waits at a gate, with all coordination going
 * through one Control block guarded by its mutex and condition variable. Create returns once the
 * new thread has published its id; Resume opens the gate, and the thread marks itself ended after
 * the procedure. Suspension is cooperative: Suspend only sets a flag, and the thread parks when it
 * next reaches SuspensionPoint, which finds its Control through a thread-local pointer.
 */
#include "platform/Thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace tal::platform {

struct Thread::Control {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool cancelled = false;
    bool suspended = false;
    bool ended = false;
    bool idKnown = false;
    uint32_t id = 0;
};

namespace {

thread_local Thread::Control* t_self = nullptr;

}  // namespace

// A thread not started by Create has no Control and passes straight through.
void SuspensionPoint() {
    Thread::Control* self = t_self;
    if (!self) return;
    std::unique_lock lock(self->mutex);
    self->changed.wait(lock, [self] { return !self->suspended; });
}

uint32_t CurrentThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

Thread::Thread() = default;

Thread::~Thread() { Join(); }

bool Thread::Create(std::function<void()> procedure) {
    // After Join the thread is no longer joinable, so the same object can be created again.
    if (thread_.joinable()) return false;
    auto control = std::make_unique<Control>();
    Control* c = control.get();
    try {
        thread_ = std::thread([c, procedure = std::move(procedure)] {
            t_self = c;
            {
                std::unique_lock lock(c->mutex);
                c->id = CurrentThreadId();
                c->idKnown = true;
                c->changed.notify_all();
                c->changed.wait(lock, [c] { return c->open; });
            }
            bool cancelled;
            {
                std::lock_guard lock(c->mutex);
                cancelled = c->cancelled;
            }
            if (!cancelled) procedure();
            std::lock_guard lock(c->mutex);
            c->ended = true;
            c->changed.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    control_ = std::move(control);
    std::unique_lock lock(c->mutex);
    // Id reads without the lock because the id is written before this wait ends and not changed
    // afterwards.
    c->changed.wait(lock, [c] { return c->idKnown; });
    return true;
}

bool Thread::Resume() {
    if (!control_) return false;
    std::lock_guard lock(control_->mutex);
    if (!control_->open) {
        control_->open = true;
    } else if (control_->suspended) {
        control_->suspended = false;
    } else {
        return false;
    }
    control_->changed.notify_all();
    return true;
}

// Suspensions are not counted: after two calls, one Resume lets the thread go on.
bool Thread::Suspend() {
    if (!control_) return false;
    std::lock_guard lock(control_->mutex);
    if (!control_->open || control_->ended) return false;
    control_->suspended = true;
    return true;
}

bool Thread::WaitFor(uint32_t ms) {
    if (!control_) return true;
    std::unique_lock lock(control_->mutex);
    return control_->changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return control_->ended; });
}

bool Thread::Ended() const {
    if (!control_) return true;
    std::lock_guard lock(control_->mutex);
    return control_->ended;
}

void Thread::Join() {
    if (!thread_.joinable()) return;
    {
        // A thread still held or parked would never return.
        std::lock_guard lock(control_->mutex);
        // Tested before the gate opens, so only a thread never resumed skips its procedure.
        if (!control_->open) control_->cancelled = true;
        control_->open = true;
        control_->suspended = false;
        control_->changed.notify_all();
    }
    // The lock is released by now, since the thread needs the mutex to finish.
    thread_.join();
}

uint32_t Thread::Id() const { return control_ ? control_->id : 0; }

void Thread::SetName(const std::string& name) {
    if (!thread_.joinable()) return;
    // Linux refuses names longer than 15 bytes plus the terminator instead of cutting them.
    std::string cut = name.substr(0, 15);
    pthread_setname_np(thread_.native_handle(), cut.c_str());
}

}  // namespace tal::platform
