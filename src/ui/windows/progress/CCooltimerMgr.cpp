/*
 * Owns one clock per status id; a pointer from FindTimer is valid only until that id is added
 * again or removed, or the manager is cleared.
 */
#include "ui/windows/progress/CCooltimerMgr.h"

CCooltimerMgr& CCooltimerMgr::GetInstance() {
    static CCooltimerMgr manager;
    return manager;
}

void CCooltimerMgr::AddTimer(int32_t id, int32_t total, uint32_t start, int32_t elapsed) {
    timers_[id] = std::make_unique<CCooltimer>(0, 0, 0, total, start, elapsed, 0);
}

bool CCooltimerMgr::RemoveTimer(int32_t id) { return timers_.erase(id) != 0; }

const CCooltimer* CCooltimerMgr::FindTimer(int32_t id) const {
    const auto it = timers_.find(id);
    return it == timers_.end() ? nullptr : it->second.get();
}
