#pragma once
// Finds a pool by its name text, so that code holding only a generic object
// can give it back. The map is filled once by the derived manager, which owns
// the pools, and never changes afterwards: lookups take no lock.
#include <string>
#include <unordered_map>

#include "foundation/NRecycleObject.h"

class NRecycleObjectPoolMgr {
public:
    NRecycleObjectPoolMgr();
    virtual ~NRecycleObjectPoolMgr() = default;
    NRecycleObjectPoolMgr(const NRecycleObjectPoolMgr&) = delete;
    NRecycleObjectPoolMgr& operator=(const NRecycleObjectPoolMgr&) = delete;

    // Null when no pool has that name (names compare byte for byte).
    NRecycleObject* Allocate(const std::string& name) const;
    void Free(const std::string& name, NRecycleObject* object) const;
    NRecycleObjectPoolInter* FindPool(const std::string& name) const;

    bool ready = true;

protected:
    // False when the name is taken or there is no pool.
    bool Register(const std::string& name, NRecycleObjectPoolInter* pool);

private:
    std::unordered_map<std::string, NRecycleObjectPoolInter*> pools_;
};
