#pragma once
// The names whose whispers the player refuses. Changes made after the list
// came from the account's stored settings are counted, so that those settings
// save the list only when the player changed it. Main thread only.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

class CWhisperBlockMgr {
public:
    // A name field holds 24 bytes: nothing longer can whisper.
    static constexpr size_t kNameBytes = 24;
    // Past this many names a stored list is refused its surplus.
    static constexpr size_t kMaxNames = 2000;

    // The one list lives from start-up to shut-down; the start-up step only
    // marks it made (false the second time) and shut-down empties it.
    static bool CreateInstance();
    static void DestroyInstance();
    static CWhisperBlockMgr& Get();

    void Add(const std::string& name);
    void Remove(const std::string& name);
    void Clear();
    bool IsBlocked(const std::string& name) const { return names_.count(name) != 0; }
    void Reset();

    const std::set<std::string>& Names() const { return names_; }
    bool IsLoaded() const { return loaded_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }
    int64_t GetChangeCount() const { return changeCount_; }

private:
    void CountChange() {
        if (loaded_) ++changeCount_;
    }

    bool created_ = false;
    bool loaded_ = false;
    int64_t changeCount_ = 0;
    std::set<std::string> names_;
};
