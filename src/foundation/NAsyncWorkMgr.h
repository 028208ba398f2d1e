#pragma once
// Runs work items on a fixed number of worker threads and completes them on
// the thread that calls Poll. The caller takes a work from its pool, fills it
// and posts it; finished works go back to their pools after Complete.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/NAsyncWork.h"
#include "foundation/NAsyncWorkRequestQueue.h"
#include "foundation/NAsyncWorkThread.h"

class NAsyncWorkMgr {
public:
    // Creates the queues and the workers, not yet started; `ready` is false
    // when any of them could not be made.
    explicit NAsyncWorkMgr(uint32_t workerCount);
    // Completes at most `count` finished works, oldest first.
    virtual void Poll(uint32_t count);
    virtual ~NAsyncWorkMgr();
    NAsyncWorkMgr(const NAsyncWorkMgr&) = delete;
    NAsyncWorkMgr& operator=(const NAsyncWorkMgr&) = delete;

    // False at the first worker that does not start; the later ones stay unstarted.
    bool Start();
    // Asks every worker to quit; queued works stay queued.
    void Stop();
    void Post(NAsyncWorkPtr work);
    void SetRetryDelayMs(uint32_t ms);
    // After Stop: logs every worker still running past the stop wait, with
    // its work, and the queued works that will not run; the count of those
    // workers. Such a manager must not be destroyed before they end.
    size_t LogLeftWork() const;

    NAsyncWorkRequestQueue* GetRequestQueue() const { return requests_.get(); }
    NAsyncWorkResponseQueue* GetResponseQueue() const { return responses_.get(); }
    size_t GetWorkerCreatedCount() const { return workers_.size(); }
    NAsyncWorkThread* GetWorker(size_t i) const { return i < workers_.size() ? workers_[i].get() : nullptr; }

    bool ready = false;
    const uint32_t workerCount;

protected:
    // Stops the workers and waits until none runs any more, then gives every
    // queued work back to its pool. A derived manager that owns the pools calls
    // it before it lets them go.
    void TearDown();

private:
    std::unique_ptr<NAsyncWorkRequestQueue> requests_;
    std::unique_ptr<NAsyncWorkResponseQueue> responses_;
    std::vector<std::unique_ptr<NAsyncWorkThread>> workers_;
};
