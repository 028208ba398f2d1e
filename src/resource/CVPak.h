#pragma once
// One resource archive: its header, its sorted file table, and the reading of
// one entry (descrambling and unpacking).
#include "platform/CriticalSection.h"
#include "resource/CMemMapFile.h"
#include "resource/EntryCipher.h"
#include "resource/HashedName.h"

#include <cstdint>
#include <string>
#include <vector>

struct VPakEntry {
    uint32_t alignedSize = 0;
    uint32_t compressedSize = 0;
    uint32_t realSize = 0;
    uint32_t offset = 0;  // from the end of the header
    uint8_t flags = 0;
    HashedName name;
};

namespace tal::vpak {
constexpr size_t kHeaderSize = 46;
constexpr char kMagic[16] = "Master of Magic";
constexpr uint8_t kFlagZlib = 0x01;
constexpr uint8_t kFlagScrambled = 0x02;
constexpr uint8_t kFlagLeadingScrambled = 0x04;
// Version 0x1xx tables store the two first size fields combined with these.
constexpr uint32_t kV1CompressedMask = 0x5B3C1A07;
constexpr uint32_t kV1AlignedMask = 0x24E1C6D9;
// The key of a version 0x101+ name field: fixed characters and the record's number.
void MakeV1NameKey(uint32_t recordNumber, uint8_t key[8]);
// The flag a version 0x1xx table gives an entry by its name.
uint8_t V1FlagsForName(const std::string& name);
}  // namespace tal::vpak

class CVPak {
public:
    CVPak() = default;
    virtual ~CVPak() = default;

    bool Open(CMemFile* file);
    bool FindEntry(const HashedName& key, VPakEntry* outEntry) const;
    // Writes realSize bytes to destination (room for realSize + 8 bytes).
    bool ReadEntry(const VPakEntry& entry, uint8_t* destination);

    uint32_t Version() const { return version_; }
    const std::vector<VPakEntry>& Entries() const { return entries_; }
    // What went wrong with the last Open or ReadEntry of this archive.
    std::string LastError() const;

private:
    bool ReadTableV1();
    bool ReadTableV2();
    bool Invalid(const std::string& why);
    void FinishTable();

    uint32_t version_ = 0;
    uint32_t entryCount_ = 0;
    uint32_t tableOffset_ = 0;
    uint32_t tableSize_ = 0;
    std::vector<VPakEntry> entries_;
    std::vector<uint8_t> workBuffer_;
    CMemFile* file_ = nullptr;
    mutable tal::platform::CriticalSection lock_;
    std::string lastError_;
};
