#pragma once
// The frame shared by the small table managers: one global instance made by
// CreateInstance, a load that runs the manager's Lua file in a private state,
// and the row replies of the C functions that file calls.
//
// A manager whose load failed has no instance; readers take Get(), which
// answers an empty table then, so that no caller meets a null.
#include <lua.hpp>

#include <string>

namespace tal {

template <class T>
class TableMgrFrame {
public:
    virtual ~TableMgrFrame() = default;

    // Null when there is no instance.
    static T* GetInstance() { return instance_; }
    // The instance, or an empty table when there is none.
    static const T& Get() {
        static const T empty;
        return instance_ ? *instance_ : empty;
    }
    static void DestroyInstance() {
        delete instance_;
        instance_ = nullptr;
    }

    bool m_valid = true;

protected:
    TableMgrFrame() = default;
    TableMgrFrame(const TableMgrFrame&) = delete;
    TableMgrFrame& operator=(const TableMgrFrame&) = delete;

    // False when an instance exists already. With a load step, runs it and
    // ends again with no instance when it fails.
    static bool MakeInstance(bool (T::*load)()) {
        if (instance_) return false;
        instance_ = new T();
        if (!instance_->m_valid || (load && !(instance_->*load)())) {
            DestroyInstance();
            return false;
        }
        return true;
    }

    // The manager whose file is running: the C functions store into it.
    static T* Loading() { return loading_; }

    // Runs load with this manager as the one the C functions fill.
    template <class Load>
    bool LoadInto(Load load) {
        T* previous = loading_;
        loading_ = static_cast<T*>(this);
        bool ok = load();
        loading_ = previous;
        return ok;
    }

private:
    inline static T* instance_ = nullptr;
    inline static T* loading_ = nullptr;
};

namespace lua {

// A row function reads its arguments from the top of the stack. A call with
// fewer arguments would read below its own frame, so the missing trailing
// arguments are made nil; they then fail their checks like any wrong type.
inline void PadArguments(lua_State* L, int count) {
    if (lua_gettop(L) < count) lua_settop(L, count);
}

inline int RowGood(lua_State* L) {
    lua_pushboolean(L, 1);
    lua_pushstring(L, "good");
    return 2;
}

inline int RowRefused(lua_State* L, const std::string& message) {
    lua_pushboolean(L, 0);
    lua_pushstring(L, message.c_str());
    return 2;
}

}  // namespace lua
}  // namespace tal
