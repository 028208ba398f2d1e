#pragma once
// The names whose whispers the player refuses, kept as the chat commands
// add and remove them. Least form: the list itself. Main thread only.
#include <set>
#include <string>

class CWhisperBlockMgr {
public:
    static CWhisperBlockMgr& Get();

    void Add(const std::string& name);
    void Remove(const std::string& name);
    bool IsBlocked(const std::string& name) const { return names_.count(name) != 0; }
    void Clear() { names_.clear(); }

private:
    std::set<std::string> names_;
};
