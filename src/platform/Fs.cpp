/*
 * Carries out the program's file work with POSIX calls, turning the game's paths into disk paths
 * on the way. A function that reaches the disk by a game path sends it through ResolveGamePath
 * first, and names read back from the system are converted the other way. WriteFileAtomically is
 * the exception: it takes a disk path and uses it as given. The code page is one setting for the
 * whole process, so it has to be set before the first non-ASCII path is used. Failures come back
 * as false, an empty result or a size of 0, never as an exception thrown here.
 */
#include "platform/Fs.h"

#include "platform/CodePage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tal::platform {
namespace {

// Atomic, so a conversion on one thread may overlap SetPathCodePage on another. A change affects
// later conversions only.
std::atomic<int> g_pathCodePage{949};

// Bytes of 0x80 and above pass unchanged, so the parts of a multi-byte UTF-8 character are
// compared exactly.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The test for the end of b comes first, so a longer a never reads past it; the last line refuses
// a longer b, such as "data" against "data2".
bool EqualNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == '\0' || AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return b[i] == '\0';
}

bool Exists(const std::string& diskPath) {
    struct stat st;
    return ::stat(diskPath.c_str(), &st) == 0;
}

bool MatchPattern(const char* pattern, const char* name) {
    // Iterative '*' matcher with backtracking to the last star.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        // A '*' in the pattern must not be taken as a literal here, even when the name holds a '*'
        // itself.
        if (*pattern == '?' || (*pattern != '*' && AsciiLower(*pattern) == AsciiLower(*name))) {
            ++pattern;
            ++name;
        } else if (*pattern == '*') {
            // The star first stands for nothing; resume remembers where its text would begin.
            star = pattern++;
            resume = name;
        } else if (star) {
            // On a mismatch the last star takes one more byte and the rest is tried again. With
            // "*.tga" and "a.b.tga" the first dot fails at 'b', and the star grows until it holds
            // "a.b".
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

// A single write may take only part of the data, so the loop goes on from what was accepted. A
// result of 0 counts as failure, which keeps the loop from spinning; on failure the earlier bytes
// stay in the file.
bool WriteAll(int fd, const void* data, size_t length) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::write(fd, p + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void SetPathCodePage(int codePage) { g_pathCodePage = codePage; }

std::string ResolveGamePath(const std::string& gamePath) {
    std::string path;
    path.reserve(gamePath.size());
    bool ascii = true;
    for (char c : gamePath) {
        path.push_back(c == '\\' ? '/' : c);
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    }
    if (!ascii) path = ToUtf8(g_pathCodePage, path);
    // A path that exists as written skips the folder walk. Otherwise "Data\UI" on a disk holding
    // "data/ui" becomes "Data/UI", then "data", then "data/ui".
    if (path.empty() || Exists(path)) return path;

    // Walk component by component, matching each against the folder's entries.
    std::string resolved;
    size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    bool missing = false;
    // After the last part pos is size + 1, which ends the loop; after a trailing '/' it equals
    // size and yields one empty part, which is skipped.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        std::string base = resolved.empty() ? "." : resolved;
        std::string candidate = resolved.empty() || resolved.back() == '/' ? resolved + part : resolved + "/" + part;
        // Once one component is missing nothing below it can exist, so the rest is appended as
        // given without searching folders.
        if (!missing && part != "." && part != ".." && !Exists(candidate)) {
            if (DIR* dir = ::opendir(base.c_str())) {
                while (dirent* ent = ::readdir(dir)) {
                    // If several entries differ only in case, the first one the system reports
                    // wins; an exact match never gets this far.
                    if (EqualNoCase(part, ent->d_name)) {
                        candidate = (resolved.empty() || resolved.back() == '/' ? resolved : resolved + "/") + ent->d_name;
                        break;
                    }
                }
                ::closedir(dir);
            }
            if (!Exists(candidate)) missing = true;
        }
        resolved = candidate;
    }
    // The walk drops empty parts, and with them a closing separator, so it is put back.
    if (!path.empty() && path.back() == '/' && (resolved.empty() || resolved.back() != '/')) resolved.push_back('/');
    return resolved;
}

bool StaysInsideFolder(const std::string& gamePath) {
    if (gamePath.empty() || gamePath[0] == '/' || gamePath[0] == '\\' || gamePath.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // Runs one step past the end so that the last part is checked too: in "a\.." the part starting
    // at 2 ends at 4 and is refused. Names such as "a..b" pass.
    for (size_t i = 0; i <= gamePath.size(); ++i) {
        if (i < gamePath.size() && gamePath[i] != '/' && gamePath[i] != '\\') continue;
        if (i - start == 2 && gamePath[start] == '.' && gamePath[start + 1] == '.') return false;
        start = i + 1;
    }
    return true;
}

bool PathExists(const std::string& gamePath) { return Exists(ResolveGamePath(gamePath)); }

bool IsDirectory(const std::string& gamePath) {
    struct stat st;
    return ::stat(ResolveGamePath(gamePath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CurrentDirectory() {
    std::string path(256, '\0');
    // ERANGE means the buffer was too small, so it doubles from 256 to 512 and so on; another
    // error gives an empty string.
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return std::string();
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    bool ascii = true;
    for (char c : path) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    return ascii ? path : FromUtf8(g_pathCodePage, path);
}

bool FileSize(const std::string& gamePath, uint64_t& out) {
    struct stat st;
    if (::stat(ResolveGamePath(gamePath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out = static_cast<uint64_t>(st.st_size);
    return true;
}

bool ReadWholeFile(const std::string& gamePath, std::vector<uint8_t>& out) {
    out.clear();
    int fd = ::open(ResolveGamePath(gamePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Type and size are taken from the open descriptor, so they belong to the very file that is
    // read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // A file that shrank while being read counts as a failure, and the caller gets no partial
    // contents.
    if (done != out.size()) {
        out.clear();
        return false;
    }
    return true;
}

// A folder that cannot be opened gives an empty list, just as one without a match does.
std::vector<std::string> ListFolder(const std::string& gameFolder, const std::string& pattern) {
    std::vector<std::string> names;
    std::string folder = ResolveGamePath(gameFolder);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    // As on the system the game was made for, "*.*" also matches names without a dot.
    const std::string effective = pattern == "*.*" ? "*" : pattern;
    while (dirent* ent = ::readdir(dir)) {
        std::string name = ent->d_name;
        if (name == "." || name == "..") continue;
        if (!MatchPattern(effective.c_str(), name.c_str())) continue;
        // Names go back to the game in its code page, so they can be passed in again.
        bool ascii = true;
        for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        names.push_back(ascii ? name : FromUtf8(g_pathCodePage, name));
    }
    ::closedir(dir);
    return names;
}

bool MakeDirectory(const std::string& gamePath) {
    return ::mkdir(ResolveGamePath(gamePath).c_str(), 0777) == 0;
}

bool RemoveFile(const std::string& gamePath) { return ::unlink(ResolveGamePath(gamePath).c_str()) == 0; }

bool RemoveDirectory(const std::string& gamePath) { return ::rmdir(ResolveGamePath(gamePath).c_str()) == 0; }

bool RenamePath(const std::string& fromGamePath, const std::string& toGamePath) {
    const std::string to = ResolveGamePath(toGamePath);
    struct stat st;
    // rename would silently replace an existing file, so the target is tested first. lstat also
    // sees a link whose target is gone.
    if (::lstat(to.c_str(), &st) == 0) return false;
    return ::rename(ResolveGamePath(fromGamePath).c_str(), to.c_str()) == 0;
}

bool MakeWritable(const std::string& gamePath) {
    std::string p = ResolveGamePath(gamePath);
    struct stat st;
    if (::stat(p.c_str(), &st) != 0) return false;
    return ::chmod(p.c_str(), st.st_mode | S_IWUSR) == 0;
}

// The data is complete, and synced if asked, before the rename puts it under the real name, so a
// reader finds either the old contents or the new.
bool WriteFileAtomically(const std::string& diskPath, const std::string& bytes, unsigned mode, Durability durability) {
    const bool synced = durability == Durability::kSynced;
    const std::string temp = diskPath + ".tmp" + std::to_string(::getpid());
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, static_cast<mode_t>(mode));
    // A temp left by a killed process of the same id: unlinking removes the
    // entry itself (a planted link included), never what it points at.
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), flags, static_cast<mode_t>(mode));
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && (!synced || ::fsync(fd) == 0);
    // close stands first so that it runs even after a failed write; its own error also keeps the
    // rename from happening.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), diskPath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!synced) return true;
    // The rename itself survives a power cut only once its folder is synced.
    const size_t slash = diskPath.rfind('/');
    // The folder of "a/b.txt" is "a", of "/b.txt" is "/", and of "b.txt" is the working folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : diskPath.substr(0, slash);
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

WriteFile::~WriteFile() { Close(); }

// Whatever was open before is closed even if the new open fails, leaving the object closed.
bool WriteFile::Create(const std::string& gamePath) {
    Close();
    fd_ = ::open(ResolveGamePath(gamePath).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

bool WriteFile::CreateNew(const std::string& gamePath) {
    Close();
    // The normaliser maps the name onto an existing file of another case, so
    // O_EXCL sees that one too.
    fd_ = ::open(ResolveGamePath(gamePath).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

// With O_APPEND the system moves to the end before each write, so Seek does not change where Write
// puts its data.
bool WriteFile::OpenForAppend(const std::string& gamePath) {
    Close();
    fd_ = ::open(ResolveGamePath(gamePath).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

bool WriteFile::Write(const void* data, size_t length) {
    return fd_ >= 0 && WriteAll(fd_, data, length);
}

bool WriteFile::Seek(int64_t offset, int origin) {
    if (fd_ < 0) return false;
    // Origins other than 0 and 1 count from the end.
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    return ::lseek(fd_, offset, whence) >= 0;
}

// Also 0 when no file is open, so the result alone does not tell an empty file from a closed one.
uint64_t WriteFile::Size() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

void WriteFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Marks the descriptor as gone, so a second Close, or the destructor after it, cannot close a
    // number the system has since given to another file.
    fd_ = -1;
}

}  // namespace tal::platform
