/*
 * Keeps an in-memory listing of the emblem folder in step with the disk, so that a write need not
 * list the folder again. Queued emblems reach the disk through Write, which refreshes the listing,
 * removes the guild's other files, writes the new one and trims to the budget. files_ and total_
 * change together, and the folder stamp taken after a write tells later calls whether the listing
 * still holds.
 */
#include "gamestate/EmblemFolder.h"

#include "foundation/FolderUtils.h"
#include "platform/FileTimes.h"
#include "platform/Fs.h"
#include "resource/EmblemRecords.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tal::emblem {

Folder& GetFolder() {
    static Folder folder;
    return folder;
}

void Folder::Forget() {
    files_.clear();
    total_ = 0;
    listed_ = false;
    stamp_ = {};
    queue_.clear();
}

// Taken after the folder's own changes, so the next Refresh does not mistake them for someone
// else's.
void Folder::NoteStamp() {
    if (!tal::platform::GetFolderStamp(kPath, stamp_)) stamp_ = {};
}

void Folder::Refresh() {
    tal::platform::FolderStamp now;
    const bool exists = tal::platform::GetFolderStamp(kPath, now);
    // An empty stamp stands for a missing folder, so a folder that is still missing counts as
    // unchanged.
    if (listed_ && (exists ? now == stamp_ : stamp_ == tal::platform::FolderStamp{})) return;
    files_.clear();
    total_ = 0;
    if (exists)
        for (const std::string& name : tal::platform::ListFolder(kPath, "*.ebm")) {
            File file;
            // A file whose size and time cannot be read stays out of both the listing and the
            // total.
            if (!tal::platform::FileSizeAndTime(kPath + name, file.size, file.writeNs)) continue;
            total_ += file.size;
            files_[name] = file;
        }
    listed_ = true;
    stamp_ = exists ? now : tal::platform::FolderStamp{};
}

void Folder::Remove(const std::string& name) {
    const std::string path = kPath + name;
    tal::platform::MakeWritable(path);
    uint64_t size = 0;
    int64_t time = 0;
    // A file that will not go stays listed; one that is gone already is forgotten.
    if (!tal::platform::RemoveFile(path) && tal::platform::FileSizeAndTime(path, size, time)) return;
    auto it = files_.find(name);
    if (it == files_.end()) return;
    total_ -= it->second.size;
    files_.erase(it);
}

void Folder::Trim(const std::string& keptName) {
    if (files_.size() <= kMaxFiles && total_ <= kMaxFolderBytes) return;
    std::vector<std::pair<int64_t, std::string>> byAge;
    byAge.reserve(files_.size());
    for (const auto& [name, file] : files_)
        if (name != keptName) byAge.emplace_back(file.writeNs, name);
    // Oldest first; files with equal times go in name order.
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [time, name] : byAge) {
        // Tested again before each removal, as a file that would not go still counts and the next
        // one has to make room.
        if (files_.size() <= kMaxFiles && total_ <= kMaxFolderBytes) break;
        Remove(name);
    }
}

bool Folder::Write(const std::string& name, const std::string& guildPrefix, const std::string& bytes) {
    Refresh();
    if (!tal::platform::IsDirectory(kPath)) {
        if (!MakeFolderPath(kPath)) return false;
        Refresh();
    }
    // Names are collected first because Remove erases from files_, which would invalidate the
    // iterator of a loop over it.
    std::vector<std::string> older;
    for (const auto& [file, entry] : files_)
        if (tal::IsEmblemFileOf(file, guildPrefix)) older.push_back(file);
    for (const std::string& file : older) Remove(file);

    const std::string path = kPath + name;
    // A cache: an emblem lost to a power cut reads as a broken one and is fetched again.
    const bool written = tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(path), bytes, 0644,
                                                            tal::platform::Durability::kCache);
    if (written) {
        File file;
        if (!tal::platform::FileSizeAndTime(path, file.size, file.writeNs)) file.size = bytes.size();
        // An entry of this name is still listed if its removal failed; its size comes off so that
        // the total does not count it twice.
        if (auto it = files_.find(name); it != files_.end()) total_ -= it->second.size;
        files_[name] = file;
        total_ += file.size;
        Trim(name);
    }
    // Needed after a failed write too, since the removals above may have changed the folder.
    NoteStamp();
    return written;
}

void Folder::Queue(std::string name, std::string guildPrefix, std::string bytes) {
    auto same = std::find_if(queue_.begin(), queue_.end(), [&](const Waiting& w) { return w.guildPrefix == guildPrefix; });
    // Erased before the limit test, so replacing an emblem in a full queue of 64 pushes no other
    // guild out. The newer emblem waits at the back.
    if (same != queue_.end()) queue_.erase(same);
    if (queue_.size() >= kMaxQueued) queue_.pop_front();
    queue_.push_back({std::move(name), std::move(guildPrefix), std::move(bytes)});
}

void Folder::WriteQueued(size_t most) {
    for (size_t i = 0; i < most && !queue_.empty(); ++i) {
        // Taken off the queue before the write, so an emblem whose write fails is not tried again.
        Waiting next = std::move(queue_.front());
        queue_.pop_front();
        Write(next.name, next.guildPrefix, next.bytes);
    }
}

}  // namespace tal::emblem
