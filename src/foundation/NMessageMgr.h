#pragma once
// The process-wide registry from object ids to their messaging interfaces.
// It does not own the interfaces.
#include <cstdint>
#include <map>

#include "foundation/NInter.h"
#include "platform/CriticalSection.h"

class NMessageMgr {
public:
    // Created once at start-up, before the asynchronous work manager, whose
    // threads register themselves.
    static bool CreateInstance();
    static void DestroyInstance();
    // Null when there is none.
    static NMessageMgr* GetInstance();

    NMessageMgr() = default;
    virtual ~NMessageMgr() = default;
    NMessageMgr(const NMessageMgr&) = delete;
    NMessageMgr& operator=(const NMessageMgr&) = delete;

    // False, keeping the first, when the id is already registered.
    bool Register(uint32_t id, NInter* inter);
    // Removes the entry only when it maps to this same interface.
    void Unregister(uint32_t id, NInter* inter);
    // False when the id is not registered.
    bool PostTo(uint32_t id, uint32_t message, uint32_t wparam, uint32_t lparam);

    bool ready = true;

private:
    tal::platform::CriticalSection lock_;
    std::map<uint32_t, NInter*> inters_;
};
