#pragma once
// A work item run off the main thread (Run, on a worker) and finished on it
// (Complete, in Poll), and the owning handle that gives it back to its pool.
#include <cstdint>
#include <string>

#include "foundation/NRecycleObject.h"
#include "foundation/NRecycleObjectPoolMgr.h"

class NAsyncWork : public NRecycleObject {
public:
    // True asks to be run again, false means finished.
    virtual bool Run() { return false; }
    virtual void Complete() {}

    // Works with equal keys never run at the same time.
    uint64_t key = 0;
};

// Moved, never copied; returns its work to the pool it came from.
class NAsyncWorkPtr {
public:
    NAsyncWorkPtr() = default;
    // Empty when the pool manager has no such pool or no memory.
    NAsyncWorkPtr(NRecycleObjectPoolMgr* poolMgr, const std::string& name);
    NAsyncWorkPtr(NAsyncWorkPtr&& other) noexcept;
    NAsyncWorkPtr& operator=(NAsyncWorkPtr&& other) noexcept;
    ~NAsyncWorkPtr();
    NAsyncWorkPtr(const NAsyncWorkPtr&) = delete;
    NAsyncWorkPtr& operator=(const NAsyncWorkPtr&) = delete;

    NAsyncWork* get() const { return work_; }
    NAsyncWork* operator->() const { return work_; }
    explicit operator bool() const { return work_ != nullptr; }
    // Gives the work back now.
    void Reset();

private:
    NRecycleObjectPoolMgr* poolMgr_ = nullptr;
    NAsyncWork* work_ = nullptr;
};
