#pragma once
// One data file: read whole from the archive set or the disk, or created on
// the disk for writing.
#include "platform/Fs.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The path of a data file: "data\" + name, drive paths kept, "//" folded.
std::string MakeDataPath(const std::string& name);
// CFileMgr::Exists(MakeDataPath(name), diskOnly).
bool FileExists(const std::string& name, bool diskOnly);

class CFile {
public:
    static constexpr int kModeWrite = 0x1001;

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Mode 0 reads the whole file; a mode with bit 0 set creates it for writing.
    bool Open(const std::string& name, int mode, bool inDataFolder = true, bool diskOnly = false);
    bool Read(void* dst, uint32_t length);
    // origin 0 = start, 1 = current, 2 = end; beyond the end clamps and fails.
    bool Seek(uint32_t offset, int origin);
    // Pointer to the next length bytes, or null when the image holds fewer
    // (the position then stays).
    const uint8_t* Take(uint32_t length);
    bool Write(const void* buffer, uint32_t length);
    void Close();

    const uint8_t* Data() const { return image_.get(); }
    uint32_t Size() const { return size_; }
    uint32_t Position() const { return position_; }
    const std::string& Name() const { return name_; }

private:
    std::unique_ptr<tal::platform::WriteFile> handle_;
    std::unique_ptr<uint8_t[]> image_;
    uint32_t position_ = 0;
    uint32_t size_ = 0;
    std::string name_;
};
