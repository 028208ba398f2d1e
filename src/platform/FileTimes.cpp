/*
 * Reads file and folder metadata with stat, after resolving the game path, and leaves the outputs
 * untouched on failure.
 */
#include "platform/FileTimes.h"

#include "platform/Fs.h"

#include <sys/stat.h>

namespace tal::platform {

bool FileSizeAndTime(const std::string& gamePath, uint64_t& size, int64_t& writeTimeNs) {
    struct stat st;
    if (::stat(ResolveGamePath(gamePath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<uint64_t>(st.st_size);
    writeTimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

bool GetFolderStamp(const std::string& gamePath, FolderStamp& stamp) {
    struct stat st;
    if (::stat(ResolveGamePath(gamePath).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // The shift binds before the xor, so the device number sits above the low 40 bits of the inode
    // number.
    stamp.identity = static_cast<uint64_t>(st.st_dev) << 40 ^ static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<int64_t>(st.st_size);
    // The change time also moves when only the folder's permissions or times are set.
    stamp.changeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.writeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

}  // namespace tal::platform
