#pragma once
// The replay files in the folder "Replay": the list shown to the player, the
// chosen entry, the name of a new recording, and opening either through the
// bound recorder. The login mode also parks its character records here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CReplayMgr;

class CReplayFileList {
public:
    static constexpr size_t kNameField = 260;  // name and path fields, terminator included
    static constexpr int32_t kMaxKeptRecords = 100;
    static constexpr size_t kKeptRecordSize = 160;

    struct Entry {
        int32_t number = 0;  // the four digits of a made name, else 0
        std::string fileName;  // without the folder
    };
    using KeptRecord = std::array<uint8_t, kKeptRecordSize>;

    static CReplayFileList& GetInstance();

    CReplayFileList() = default;
    CReplayFileList(const CReplayFileList&) = delete;
    CReplayFileList& operator=(const CReplayFileList&) = delete;

    bool SetReplay(CReplayMgr* recorder);
    // Back to the state the program starts with: no recorder, list, name or records.
    void Reset();
    // Lists the folder's lower-case ".trf" files by name, letter case aside.
    bool Scan();
    bool Select(int32_t index);
    // The requested name, or null when names are not used, no text is given,
    // the text does not fit the name field or is no plain file name (see
    // IsPlainFileName); a refused text also drops the name asked before.
    const char* SetName(const char* text);
    // A name the player types stays a file of the folder: no separators, no
    // "..", no ":", no device name, no control characters, not empty.
    static bool IsPlainFileName(const std::string& name);
    const char* GetEntryName(int32_t index) const;
    // 32: opens the selected file for playback; any other mode makes the name
    // of a new recording and creates it. 1 done, 0 failed, -2 name taken.
    // A new recording replaces a file only under a requested name with
    // duplicates allowed; a numbered name is always a new file.
    int OpenReplay(int32_t mode);

    int32_t GetSelected() const { return selected_; }
    const std::vector<Entry>& GetEntries() const { return entries_; }
    const std::string& GetRequestedName() const { return requestedName_; }

    bool useName = true;          // when false a new recording gets a numbered name
    bool refuseDuplicate = true;  // when true a requested name that exists is refused

    // The login mode's character records; a count above 100 reads as 0.
    int32_t GetKeptRecordCount() const;
    void SetKeptRecordCount(int32_t count) { keptCount_ = count; }
    std::array<KeptRecord, kMaxKeptRecords>& KeptRecords() { return kept_; }

private:
    bool FitsNameField(const std::string& text) const { return text.size() < kNameField; }

    int32_t selected_ = -1;
    std::vector<Entry> entries_;
    CReplayMgr* recorder_ = nullptr;
    std::string requestedName_;
    int32_t keptCount_ = 0;
    std::array<KeptRecord, kMaxKeptRecords> kept_{};
};
