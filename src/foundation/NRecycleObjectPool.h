#pragma once
// A pool of one object type. A free object is reused only when at least
// `reserve` objects are free, so the one freed last is not handed out again
// by the very next request. The pool owns every object it made until it is
// destroyed, handed out or not.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <list>
#include <new>

#include "foundation/Log.h"
#include "foundation/NRecycleObject.h"
#include "foundation/NSyncObject.h"
#include "platform/CriticalSection.h"

template <class T>
class NRecycleObjectPool : public NRecycleObjectPoolInter {
public:
    explicit NRecycleObjectPool(uint32_t reserve) : reserve_(reserve) {}
    NRecycleObjectPool(const NRecycleObjectPool&) = delete;
    NRecycleObjectPool& operator=(const NRecycleObjectPool&) = delete;

    ~NRecycleObjectPool() override {
        for (T* object : allObjects_) delete object;
        allObjects_.clear();
        freeList_.clear();
    }

    // Null when there is no memory for a new object; nothing is recorded then.
    NRecycleObject* Allocate() override {
        NSyncObject sync(&lock_);
        T* object;
        // An empty list counts as below the reserve whatever the reserve is.
        if (freeList_.empty() || freeList_.size() < reserve_) {
            try {
                object = new (std::nothrow) T();
            } catch (const std::bad_alloc&) {
                object = nullptr;  // the constructor's own allocations
            }
            if (!object) return nullptr;
            allObjects_.push_back(object);
        } else {
            object = freeList_.front();
            freeList_.pop_front();
        }
        object->OnAllocate();
        return object;
    }

    // Ignores null and objects of other pools, and refuses an object that is
    // already free: taking it back twice would hand it to two owners.
    void Free(NRecycleObject* object) override {
        if (!object) return;
        NSyncObject sync(&lock_);
        auto mine = std::find_if(allObjects_.begin(), allObjects_.end(),
                                 [object](T* t) { return static_cast<NRecycleObject*>(t) == object; });
        if (mine == allObjects_.end()) return;
        if (std::find(freeList_.begin(), freeList_.end(), *mine) != freeList_.end()) {
            tal::Logf("pool \"%s\": object freed twice, second free refused", object->name.c_str());
            return;
        }
        freeList_.push_back(*mine);
    }

    size_t FreeCount() const {
        NSyncObject sync(&lock_);
        return freeList_.size();
    }
    size_t ObjectCount() const {
        NSyncObject sync(&lock_);
        return allObjects_.size();
    }

    bool ready = true;

private:
    std::deque<T*> freeList_;
    std::list<T*> allObjects_;
    uint32_t reserve_;
    mutable tal::platform::CriticalSection lock_;
};
