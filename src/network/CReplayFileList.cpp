#include "network/CReplayFileList.h"

#include "network/CReplayMgr.h"
#include "platform/Fs.h"

#include <cstdio>

namespace {

constexpr const char* kFolder = "Replay";
constexpr size_t kMadeNameLength = 23;  // TalvenorReplay_0000.trf
constexpr size_t kNumberStart = 15;

bool EndsWithTrf(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".trf") == 0;
}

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

bool CReplayFileList::SetReplay(CReplayMgr* recorder) {
    if (!recorder) return false;
    recorder_ = recorder;
    return true;
}

bool CReplayFileList::Scan() {
    entries_.clear();
    selected_ = -1;
    for (const std::string& name : tal::platform::ListFolder(kFolder, "*.trf")) {
        if (!EndsWithTrf(name) || tal::platform::IsDirectory(std::string(kFolder) + "\\" + name)) continue;
        entries_.push_back({NumberOf(name), name});
    }
    return true;
}

bool CReplayFileList::Select(int32_t index) {
    if (index < 0) return false;
    int32_t count = static_cast<int32_t>(entries_.size());
    selected_ = index < count ? index : count - 1;
    return true;
}

const char* CReplayFileList::SetName(const char* text) {
    if (!useName || !text || !FitsNameField(text)) return nullptr;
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
    Scan();
    std::string path;
    if (!useName) {
        int32_t number = 1;
        for (const Entry& entry : entries_)
            if (entry.number == number) ++number;
        char made[64];
        std::snprintf(made, sizeof made, "Replay\\TalvenorReplay_%04d.trf", number);
        path = made;
    } else {
        if (refuseDuplicate) {
            const std::string wanted = requestedName_ + ".trf";
            for (const Entry& entry : entries_) {
                if (entry.fileName == wanted) {
                    requestedName_.clear();
                    return -2;
                }
            }
        }
        path = std::string(kFolder) + "\\" + requestedName_ + ".trf";
        if (!FitsNameField(path)) return 0;
    }
    requestedName_ = path;
    return recorder_->OpenFile(path, CReplayMgr::kModeWrite) ? 1 : 0;
}

int32_t CReplayFileList::GetKeptRecordCount() const {
    return keptCount_ >= 0 && keptCount_ <= kMaxKeptRecords ? keptCount_ : 0;
}
