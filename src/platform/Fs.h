#pragma once
// Files and folders on the disk. Game code names files with game paths
// ('\' separators, any letter case, bytes in the service's code page); this
// layer alone maps them onto the case-sensitive UTF-8 file system.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::platform {

// Code page of non-ASCII bytes in game paths (949 by default).
void SetPathCodePage(int codePage);

// The disk path for a game path: separators become '/', text is converted to
// UTF-8, and each existing component is matched without regard to ASCII case.
// Components that do not exist are kept as given (so new files can be made).
std::string ResolveGamePath(const std::string& gamePath);

// A game path that stays below the folder it is resolved in: not empty,
// relative, no drive or stream name (':'), no ".." part. Names that come from
// the network pass this before they reach the disk.
bool StaysInsideFolder(const std::string& gamePath);

bool PathExists(const std::string& gamePath);
bool IsDirectory(const std::string& gamePath);

// The process's working folder, in the game's code page.
std::string CurrentDirectory();

// The size of a regular file; false when there is none to measure.
bool FileSize(const std::string& gamePath, uint64_t& out);

// Reads a whole file. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& gamePath, std::vector<uint8_t>& out);

// Names in a folder matching a pattern with '*' and '?' (ASCII case ignored;
// "*.*" matches every name), in the order the system reports them, without
// "." and "..", in the game's code page.
std::vector<std::string> ListFolder(const std::string& gameFolder, const std::string& pattern);

bool MakeDirectory(const std::string& gamePath);
bool RemoveFile(const std::string& gamePath);
bool RemoveDirectory(const std::string& gamePath);
bool MakeWritable(const std::string& gamePath);
// Moves a file or folder to a name that does not exist yet.
bool RenamePath(const std::string& fromGamePath, const std::string& toGamePath);

// Whether a replaced file must survive a power cut (its data and its folder
// synced) or only a crash of the program: a cache that can be made again
// should not wait for the disk.
enum class Durability { kSynced, kCache };

// Replaces a file with new contents: temp file in the same folder (named
// `diskPath` + ".tmp" + the process id, never through a link), then rename
// and, when synced, the folder synced. `mode` is the new file's permission bits.
bool WriteFileAtomically(const std::string& diskPath, const std::string& bytes, unsigned mode = 0644,
                         Durability durability = Durability::kSynced);

// A file opened for writing (created, truncated).
class WriteFile {
public:
    WriteFile() = default;
    ~WriteFile();
    WriteFile(const WriteFile&) = delete;
    WriteFile& operator=(const WriteFile&) = delete;

    bool Create(const std::string& gamePath);
    // Creates a file that must not exist yet (in any letter case); false,
    // leaving what is there untouched, when it does.
    bool CreateNew(const std::string& gamePath);
    // Opens (or creates) a file so that every write lands at its end.
    bool OpenForAppend(const std::string& gamePath);
    bool Write(const void* data, size_t length);
    // origin 0 = start, 1 = current, 2 = end
    bool Seek(int64_t offset, int origin);
    uint64_t Size() const;
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace tal::platform
