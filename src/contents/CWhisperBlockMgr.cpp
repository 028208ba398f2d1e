#include "contents/CWhisperBlockMgr.h"

CWhisperBlockMgr& CWhisperBlockMgr::Get() {
    static CWhisperBlockMgr instance;
    return instance;
}

// A name field holds 24 bytes; nothing longer can whisper.
void CWhisperBlockMgr::Add(const std::string& name) {
    if (!name.empty()) names_.insert(name.substr(0, 24));
}

void CWhisperBlockMgr::Remove(const std::string& name) { names_.erase(name.substr(0, 24)); }
