#pragma once
// A read-only file that can be mapped into memory a view at a time, or read
// piecewise when mapping is not possible.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tal::platform {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    static uint32_t AllocationGranularity();

    // Opens an existing file for reading (game path).
    bool Open(const std::string& gamePath);
    bool IsOpen() const { return fd_ >= 0; }
    uint64_t Size() const { return size_; }
    // Maps [offset, offset + length) of the file; null on failure. offset must
    // be a multiple of AllocationGranularity().
    const uint8_t* Map(uint64_t offset, size_t length);
    void Unmap(const uint8_t* view, size_t length);
    // Reads length bytes at offset; false when the file holds fewer.
    bool ReadAt(uint64_t offset, void* dst, size_t length) const;
    void Close();

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

}  // namespace tal::platform
