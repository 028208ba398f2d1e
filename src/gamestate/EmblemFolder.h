#pragma once
// The guild emblem folder, kept within its budget of files and bytes. Its
// listing (each file's size and write time) is read once and then kept in
// memory: a write only adds its file and drops what the budget and the
// guild's older versions name. It is listed again only when something else
// changed the folder. Emblems that packets bring wait in a short queue and a
// few are written a frame. Main thread only.
#include "gamestate/EmblemCache.h"
#include "platform/FileTimes.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace tal::emblem {

// Emblems written a frame, at most: a write takes a millisecond or more on a
// busy disk, and a burst of emblem packets must not stop the frame.
inline constexpr size_t kWritesPerFrame = 2;
// Emblems waiting for their frame, at most; past it the longest waiting goes
// (a burst longer than the folder's budget would lose its oldest anyway).
inline constexpr size_t kMaxQueued = 64;

class Folder {
public:
    static constexpr const char* kPath = "_tmpEmblem\\";

    // Writes the file `name` in place of every other version of its guild
    // (the files IsEmblemFileOf names with guildPrefix), then drops the
    // files written longest ago until the folder fits its budget; the new
    // file stays. False when nothing was written (the folder cannot be made).
    bool Write(const std::string& name, const std::string& guildPrefix, const std::string& bytes);
    // The same at the next WriteQueued; a later emblem of the same guild
    // takes the place of one still waiting.
    void Queue(std::string name, std::string guildPrefix, std::string bytes);
    // Writes up to `most` waiting emblems, those that came first first.
    void WriteQueued(size_t most);
    size_t QueuedCount() const { return queue_.size(); }

    // The folder as the listing in memory has it.
    size_t FileCount() const { return files_.size(); }
    uint64_t TotalBytes() const { return total_; }
    // Forgets the listing and the queue (the folder is read afresh).
    void Forget();

private:
    struct File {
        uint64_t size = 0;
        int64_t writeNs = 0;
    };
    struct Waiting {
        std::string name, guildPrefix, bytes;
    };

    // Lists the folder when it was never listed or someone else changed it.
    void Refresh();
    void Remove(const std::string& name);
    void Trim(const std::string& keptName);
    void NoteStamp();

    std::map<std::string, File> files_;
    uint64_t total_ = 0;
    bool listed_ = false;
    tal::platform::FolderStamp stamp_;
    std::deque<Waiting> queue_;
};

Folder& GetFolder();

}  // namespace tal::emblem
