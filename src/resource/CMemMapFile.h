#pragma once
// A read-only file seen as bytes at offsets, through one large reusable
// memory-mapped view (or a read buffer once mapping has failed).
#include "platform/MappedFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CMemFile {
public:
    virtual ~CMemFile() = default;
    virtual uint32_t GetSize() = 0;
    // length bytes at offset, valid until the next GetData on this object;
    // null when the range does not lie inside the file.
    virtual const uint8_t* GetData(uint32_t offset, uint32_t length) = 0;
};

class CMemMapFile : public CMemFile {
public:
    static constexpr uint32_t kMaxViewSize = 0x20000000;

    CMemMapFile() { Init(); }
    ~CMemMapFile() override { Close(); }

    void Init();
    bool Open(const std::string& path);
    uint32_t GetSize() override { return fileSize_; }
    const uint8_t* GetData(uint32_t offset, uint32_t length) override;
    void Close();

    // Lowers the largest view (tests use it to force small views or reading mode).
    void SetMaxViewSize(uint32_t size) { maxViewSize_ = size; }
    bool IsMapping() const { return maxViewSize_ != 0; }

private:
    void Unmap();

    tal::platform::MappedFile file_;
    uint32_t fileSize_ = 0;
    uint32_t viewStart_ = 0;
    uint32_t viewLength_ = 0;
    uint32_t maxViewSize_ = kMaxViewSize;
    uint32_t granularityMask_ = 0;
    const uint8_t* view_ = nullptr;
    std::vector<uint8_t> readBuffer_;
};
