/*
 * Owns the single property table of the process, a map of maps from id to key to value.
 * CreateInstance has to succeed before GetInstance gives anything but null.
 */
#include "gamestate/CMapPropertyMgr.h"

#include <new>

namespace {

CMapPropertyMgr* g_instance = nullptr;

}  // namespace

int32_t g_mapTypeFlag = 0;

bool CMapPropertyMgr::CreateInstance() {
    if (g_instance) return false;
    g_instance = new (std::nothrow) CMapPropertyMgr;
    if (g_instance && g_instance->valid) return true;
    // Also reached when the allocation gave null, where delete does nothing; a later
    // CreateInstance can then try again.
    Destroy();
    return false;
}

void CMapPropertyMgr::Destroy() {
    delete g_instance;
    g_instance = nullptr;
}

CMapPropertyMgr* CMapPropertyMgr::GetInstance() { return g_instance; }

void CMapPropertyMgr::SetProperty(int32_t id, int32_t key, int32_t value) { properties[id].values[key] = value; }

const int32_t* CMapPropertyMgr::GetProperty(int32_t id, int32_t key) const {
    const auto map = properties.find(id);
    if (map == properties.end()) return nullptr;
    const auto found = map->second.values.find(key);
    return found == map->second.values.end() ? nullptr : &found->second;
}

void CMapPropertyMgr::Clear() { properties.clear(); }
