/*
 * Wraps one read-only file descriptor, giving mapped views or plain reads at an offset. Open must
 * succeed before Map or ReadAt can; opening again closes the earlier file first.
 */
#include "platform/MappedFile.h"

#include "platform/Fs.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tal::platform {

MappedFile::~MappedFile() { Close(); }

uint32_t MappedFile::AllocationGranularity() {
    long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<uint32_t>(page) : 4096u;
}

bool MappedFile::Open(const std::string& gamePath) {
    Close();
    fd_ = ::open(ResolveGamePath(gamePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st;
    // Opening a directory read-only succeeds, so anything but a regular file is turned away here.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

// A view stays valid after Close and belongs to the caller, who must pass the same length to
// Unmap.
const uint8_t* MappedFile::Map(uint64_t offset, size_t length) {
    if (fd_ < 0 || length == 0) return nullptr;
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, static_cast<off_t>(offset));
    if (p == MAP_FAILED) return nullptr;
    return static_cast<const uint8_t*>(p);
}

void MappedFile::Unmap(const uint8_t* view, size_t length) {
    if (view) ::munmap(const_cast<uint8_t*>(view), length);
}

bool MappedFile::ReadAt(uint64_t offset, void* dst, size_t length) const {
    if (fd_ < 0) return false;
    auto* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means end of file: 10 bytes wanted at offset 95 of a 100-byte file read 5, then 0,
        // and fail with dst partly written.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void MappedFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

}  // namespace tal::platform
