#pragma once
// An object that lives in a recycling pool, and the interface of every pool.
#include <string>

class NRecycleObject {
public:
    // Called by the pool, under its lock, each time it hands the object out.
    virtual void OnAllocate() = 0;
    virtual ~NRecycleObject() = default;

    // The name of the object's pool; set by the concrete type's constructor.
    std::string name;
};

class NRecycleObjectPoolInter {
public:
    virtual NRecycleObject* Allocate() = 0;
    virtual void Free(NRecycleObject* object) = 0;
    virtual ~NRecycleObjectPoolInter() = default;
};
