/*
 * Keeps the sorted list of replay files and turns either the chosen entry or a new name into a
 * path that the bound recorder opens. Scan fills the list, Select picks from it, and OpenReplay
 * then reads the chosen file; for a recording OpenReplay scans again and builds a numbered or a
 * requested name. SetReplay has to come first, since OpenReplay gives 0 without a recorder. Both
 * directions leave the path they opened in requestedName_.
 */
#include "network/CReplayFileList.h"

#include "network/CReplayMgr.h"
#include "platform/Fs.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kFolder = "Replay";
constexpr size_t kMadeNameLength = 23;  // TalvenorReplay_0000.trf
constexpr size_t kNumberStart = 15;
// Beyond this a made name no longer carries its number; nothing is made.
constexpr int32_t kLastMadeNumber = 9999;

bool EndsWithTrf(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".trf") == 0;
}

// The order a player expects: by name, letter case aside.
bool ListedBefore(const CReplayFileList::Entry& a, const CReplayFileList::Entry& b) {
    auto lowered = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto less = [&](char c, char d) {
        // Compared as unsigned so that bytes from 0x80 up sort after the ASCII letters even where
        // char is signed.
        return static_cast<unsigned char>(lowered(c)) < static_cast<unsigned char>(lowered(d));
    };
    const std::string& x = a.fileName;
    const std::string& y = b.fileName;
    if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), less)) return true;
    if (std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(), less)) return false;
    // Names that differ only in letter case fall back to a byte comparison, which keeps the sorted
    // order the same from scan to scan.
    return x < y;
}

std::string MadePath(int32_t number) {
    char made[64];
    std::snprintf(made, sizeof made, "Replay\\TalvenorReplay_%04d.trf", number);
    return made;
}

// 0 stands for no number: TalvenorReplay_0042.trf gives 42, a name of another length or with a
// non-digit in the four places gives 0.
int32_t NumberOf(const std::string& name) {
    if (name.size() != kMadeNameLength) return 0;
    int32_t number = 0;
    for (size_t i = kNumberStart; i < kNumberStart + 4; ++i) {
        char c = name[i];
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

CReplayFileList& CReplayFileList::GetInstance() {
    static CReplayFileList instance;
    return instance;
}

void CReplayFileList::Reset() {
    useName = true;
    refuseDuplicate = true;
    selected_ = -1;
    entries_.clear();
    recorder_ = nullptr;
    requestedName_.clear();
    keptCount_ = 0;
    kept_ = {};
}

bool CReplayFileList::SetReplay(CReplayMgr* recorder) {
    if (!recorder) return false;
    recorder_ = recorder;
    return true;
}

bool CReplayFileList::Scan() {
    entries_.clear();
    // An index chosen from the old list could mean another file in the new one.
    selected_ = -1;
    for (const std::string& name : tal::platform::ListFolder(kFolder, "*.trf")) {
        if (!EndsWithTrf(name) || tal::platform::IsDirectory(std::string(kFolder) + "\\" + name)) continue;
        entries_.push_back({NumberOf(name), name});
    }
    std::sort(entries_.begin(), entries_.end(), ListedBefore);
    return true;
}

bool CReplayFileList::Select(int32_t index) {
    if (index < 0) return false;
    int32_t count = static_cast<int32_t>(entries_.size());
    // An index past the end picks the last entry: 7 in a list of three selects 2. An empty list
    // leaves -1, which OpenReplay refuses.
    selected_ = index < count ? index : count - 1;
    return true;
}

bool CReplayFileList::IsPlainFileName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    // Device names answer with or without an extension, in any letter case.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices)
        if (stem == device) return false;
    // COM0 to COM9 and LPT0 to LPT9; "com1 .txt" has become COM1 by now and is refused.
    const bool numbered = stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
                          stem[3] >= '0' && stem[3] <= '9';
    return !numbered;
}

// Takes the name without folder or extension, which OpenReplay adds. The returned pointer lasts
// only until requestedName_ changes.
const char* CReplayFileList::SetName(const char* text) {
    if (!useName || !text) return nullptr;
    if (!FitsNameField(text) || !IsPlainFileName(text)) {
        requestedName_.clear();
        return nullptr;
    }
    requestedName_ = text;
    return requestedName_.c_str();
}

const char* CReplayFileList::GetEntryName(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
    return entries_[static_cast<size_t>(index)].fileName.c_str();
}

int CReplayFileList::OpenReplay(int32_t mode) {
    if (!recorder_) return 0;
    if (mode == CReplayMgr::kModeRead) {
        if (selected_ < 0 || static_cast<size_t>(selected_) >= entries_.size()) return 0;
        std::string path = std::string(kFolder) + "\\" + entries_[static_cast<size_t>(selected_)].fileName;
        if (!FitsNameField(path)) return 0;
        requestedName_ = path;
        return recorder_->OpenFile(path, CReplayMgr::kModeRead) ? 1 : 0;
    }
    // Refreshes the list for the name checks below and so also drops the player's selection.
    Scan();
    std::string path;
    // A recording replaces an existing file only when the player asked for
    // that name with duplicates allowed.
    bool mustBeNew = true;
    if (!useName) {
        // Relies on the list order: numbers 1, 2 and 4 step from 1 to 3, and 4 no longer matches,
        // so the gap is filled with 3.
        int32_t number = 1;
        for (const Entry& entry : entries_)
            if (entry.number == number) ++number;
        // The walk can land on a taken number (an entry listed out of number
        // order, or a name in another letter case that the scan skips).
        while (number <= kLastMadeNumber && tal::platform::PathExists(MadePath(number))) ++number;
        if (number > kLastMadeNumber) return 0;
        path = MadePath(number);
    } else {
        if (!IsPlainFileName(requestedName_)) return 0;
        path = std::string(kFolder) + "\\" + requestedName_ + ".trf";
        // The folder and extension add 11 characters, so a name of up to 248 passes here although
        // SetName takes up to 259.
        if (!FitsNameField(path)) return 0;
        if (refuseDuplicate) {
            // The exact name, or the same name in another letter case, which
            // the path normaliser would open.
            const std::string wanted = requestedName_ + ".trf";
            const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                            [&](const Entry& entry) { return entry.fileName == wanted; });
            if (listed || tal::platform::PathExists(path)) {
                requestedName_.clear();
                return -2;
            }
        } else {
            mustBeNew = false;
        }
    }
    // The path now replaces the bare name, and its backslash fails IsPlainFileName, so each
    // further named recording needs a new SetName.
    requestedName_ = path;
    // The first recording of an installation makes the folder.
    if (!tal::platform::IsDirectory(kFolder) && !tal::platform::MakeDirectory(kFolder)) return 0;
    return recorder_->OpenFile(path, CReplayMgr::kModeWrite, mustBeNew) ? 1 : 0;
}

// Negative counts also read as 0, so the result can bound a loop over kept_.
int32_t CReplayFileList::GetKeptRecordCount() const {
    return keptCount_ >= 0 && keptCount_ <= kMaxKeptRecords ? keptCount_ : 0;
}
