/*
 * Takes a work from a named pool and gives it back once, when the handle is reset, overwritten or
 * destroyed; moving empties the source, so the two handles do not free the same work.
 */
#include "foundation/NAsyncWork.h"

#include <utility>

NAsyncWorkPtr::NAsyncWorkPtr(NRecycleObjectPoolMgr* poolMgr, const std::string& name) : poolMgr_(poolMgr) {
    if (!poolMgr_) return;
    NRecycleObject* object = poolMgr_->Allocate(name);
    work_ = dynamic_cast<NAsyncWork*>(object);
    // A pool of something else under that name: not ours to hold.
    if (object && !work_) poolMgr_->Free(name, object);
}

NAsyncWorkPtr::NAsyncWorkPtr(NAsyncWorkPtr&& other) noexcept
    : poolMgr_(std::exchange(other.poolMgr_, nullptr)), work_(std::exchange(other.work_, nullptr)) {}

NAsyncWorkPtr& NAsyncWorkPtr::operator=(NAsyncWorkPtr&& other) noexcept {
    if (this != &other) {
        // The work held so far goes back first, while poolMgr_ is still the manager it came from.
        Reset();
        poolMgr_ = std::exchange(other.poolMgr_, nullptr);
        work_ = std::exchange(other.work_, nullptr);
    }
    return *this;
}

NAsyncWorkPtr::~NAsyncWorkPtr() { Reset(); }

void NAsyncWorkPtr::Reset() {
    if (work_ && poolMgr_) poolMgr_->Free(work_->name, work_);
    work_ = nullptr;
}
