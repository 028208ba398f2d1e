/*
 * Holds the one set of blocked names, each cut to 24 bytes. Add, Remove and Clear count as changes
 * only once the list is marked loaded, so filling it before that leaves the count at zero.
 */
#include "contents/names/CWhisperBlockMgr.h"

CWhisperBlockMgr& CWhisperBlockMgr::Get() {
    static CWhisperBlockMgr instance;
    return instance;
}

bool CWhisperBlockMgr::CreateInstance() {
    CWhisperBlockMgr& mgr = Get();
    if (mgr.created_) return false;
    mgr.Reset();
    mgr.created_ = true;
    return true;
}

void CWhisperBlockMgr::DestroyInstance() {
    CWhisperBlockMgr& mgr = Get();
    mgr.Reset();
    mgr.created_ = false;
}

// Counted even when the set does not change: the next save then sends the
// list as it is.
void CWhisperBlockMgr::Add(const std::string& name) {
    CountChange();
    if (name.empty()) return;
    std::string kept = name.substr(0, kNameBytes);
    // A full list still accepts a name it already holds, which changes nothing.
    if (names_.size() >= kMaxNames && !names_.count(kept)) return;
    names_.insert(std::move(kept));
}

void CWhisperBlockMgr::Remove(const std::string& name) {
    CountChange();
    // Cut as in Add, or an overlong name would miss its kept form.
    names_.erase(name.substr(0, kNameBytes));
}

void CWhisperBlockMgr::Clear() {
    CountChange();
    names_.clear();
}

void CWhisperBlockMgr::Reset() {
    names_.clear();
    loaded_ = false;
    changeCount_ = 0;
}
