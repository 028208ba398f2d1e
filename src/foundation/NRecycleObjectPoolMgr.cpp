/*
 * Routes requests to pools by name; the pools do their own locking. Registration must be finished
 * before threads start looking up names.
 */
#include "foundation/NRecycleObjectPoolMgr.h"

NRecycleObjectPoolMgr::NRecycleObjectPoolMgr() : pools_(8) { pools_.max_load_factor(1.0f); }

NRecycleObject* NRecycleObjectPoolMgr::Allocate(const std::string& name) const {
    auto it = pools_.find(name);
    return it == pools_.end() ? nullptr : it->second->Allocate();
}

// An unknown name is ignored, and the object is left as it was.
void NRecycleObjectPoolMgr::Free(const std::string& name, NRecycleObject* object) const {
    auto it = pools_.find(name);
    if (it != pools_.end()) it->second->Free(object);
}

NRecycleObjectPoolInter* NRecycleObjectPoolMgr::FindPool(const std::string& name) const {
    auto it = pools_.find(name);
    return it == pools_.end() ? nullptr : it->second;
}

bool NRecycleObjectPoolMgr::Register(const std::string& name, NRecycleObjectPoolInter* pool) {
    // emplace keeps an existing entry, so a duplicate name leaves the first pool in place.
    return pool && pools_.emplace(name, pool).second;
}
