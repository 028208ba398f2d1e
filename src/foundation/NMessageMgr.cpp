/*
 * Holds the single registry and delivers messages by object id. Map access goes through the
 * instance's lock, but the global pointer has none, so creation and destruction must not overlap
 * with use by other threads.
 */
#include "foundation/NMessageMgr.h"

#include <new>

#include "foundation/NSyncObject.h"

namespace {

NMessageMgr* g_messageMgr = nullptr;

}  // namespace

bool NMessageMgr::CreateInstance() {
    // The client creates it once; a second call would leak the first.
    if (g_messageMgr) return false;
    g_messageMgr = new (std::nothrow) NMessageMgr;
    if (!g_messageMgr) return false;
    if (!g_messageMgr->ready) {
        DestroyInstance();
        return false;
    }
    return true;
}

void NMessageMgr::DestroyInstance() {
    delete g_messageMgr;
    g_messageMgr = nullptr;
}

NMessageMgr* NMessageMgr::GetInstance() { return g_messageMgr; }

bool NMessageMgr::Register(uint32_t id, NInter* inter) {
    NSyncObject sync(&lock_);
    return inters_.emplace(id, inter).second;
}

void NMessageMgr::Unregister(uint32_t id, NInter* inter) {
    NSyncObject sync(&lock_);
    auto it = inters_.find(id);
    if (it != inters_.end() && it->second == inter) inters_.erase(it);
}

bool NMessageMgr::PostTo(uint32_t id, uint32_t message, uint32_t wparam, uint32_t lparam) {
    NSyncObject sync(&lock_);
    auto it = inters_.find(id);
    if (it == inters_.end()) return false;
    // Delivered with the lock held, so an Unregister on another thread waits until the call ends
    // and the interface stays registered throughout.
    it->second->Post(message, wparam, lparam);
    return true;
}
