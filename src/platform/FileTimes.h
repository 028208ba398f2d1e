#pragma once
// The size and last-write time of a file, for the callers that keep a folder
// within a budget, oldest out first.
#include <cstdint>
#include <string>

namespace tal::platform {

// False when there is no regular file at the game path.
bool FileSizeAndTime(const std::string& gamePath, uint64_t& size, int64_t& writeTimeNs);

// What changes whenever entries of a folder come or go (its identity, size
// and times), so that a caller keeping a folder's listing in memory lists it
// again only after someone else changed it. False when there is no folder.
struct FolderStamp {
    uint64_t identity = 0;
    int64_t size = 0;
    int64_t changeNs = 0;
    int64_t writeNs = 0;
    bool operator==(const FolderStamp&) const = default;
};
bool GetFolderStamp(const std::string& gamePath, FolderStamp& stamp);

}  // namespace tal::platform
