#pragma once
// Writes resource archives that the client's archive reader takes: version
// 0x2xx (packed table) or 0x100-0x103 (transformed table), every entry flag.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {

struct DvxEntry {
    std::string name;  // stored as given, e.g. data\sprite\a.spr
    std::vector<uint8_t> data;
    uint8_t flags = 0x01;  // 0x01 zlib, 0x02 whole entry scrambled, 0x04 first 20 blocks
};

// The archive's bytes. Version 0x1xx tables add the scrambling flag of the
// name rule to every entry, as the reader does.
std::vector<uint8_t> BuildDvx(const std::vector<DvxEntry>& entries, uint32_t version = 0x200);
bool WriteDvx(const std::string& diskPath, const std::vector<DvxEntry>& entries, uint32_t version, std::string& error);

}  // namespace tal::tools
