#pragma once
// Answers of the scripts kept while they cannot change: under one
// generation of the Lua manager (a load, Init, Close or hand-out of the raw
// state starts a new one, and generations are unique across managers).
#include "script/CLuaMgr.h"

#include <cstdint>

namespace tal {

template <class Store>
class LuaKept {
public:
    // The store, emptied first when the scripts may have changed since it
    // was filled.
    Store& For(const CLuaMgr& lua) {
        if (generation_ != lua.Generation()) {
            store_.clear();
            generation_ = lua.Generation();
        }
        return store_;
    }

private:
    uint64_t generation_ = 0;
    Store store_;
};

}  // namespace tal
