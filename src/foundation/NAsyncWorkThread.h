#pragma once
// A worker of the asynchronous work manager: runs works from the request
// queue and hands finished ones to the response queue, until its quit message.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "foundation/NAsyncWorkRequestQueue.h"
#include "foundation/NInter.h"
#include "foundation/NMessageQueue.h"
#include "foundation/NObject.h"
#include "foundation/NThread.h"

class NAsyncWorkThread : public NObject, public NInter, public NThread {
public:
    static constexpr uint32_t kQuitMessage = 0x50000;
    // A work that asks to run again goes back to the queue only after this
    // pause, so that a work retrying at once does not keep a core busy.
    static constexpr uint32_t kRetryDelayMs = 10;

    NAsyncWorkThread(NAsyncWorkRequestQueue* requests, NAsyncWorkResponseQueue* responses);
    ~NAsyncWorkThread() override;

    void Post(uint32_t message, uint32_t wparam, uint32_t lparam) override;
    void SetRetryDelayMs(uint32_t ms) { retryDelayMs_.store(ms); }
    // The type name of the work inside Run now; empty between works.
    std::string GetRunningWorkName() const;

    bool registered = false;

protected:
    uint32_t Run() override;
    void RequestQuit() override;

private:
    // True when the message was the quit message.
    bool TakeMessage();

    NMessageQueue queue_;
    NAsyncWorkRequestQueue* requests_;
    NAsyncWorkResponseQueue* responses_;
    std::atomic<uint32_t> retryDelayMs_{kRetryDelayMs};
    mutable std::mutex runningLock_;
    std::string running_;
};
