#pragma once
// Compound files: the sector container a workbook stream travels in.
// Version 3 (512-byte sectors) both ways; the writer makes files of one
// stream, a small stream inside the mini stream.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tal::sheet {

// Streams below this size live in the mini stream.
constexpr size_t kMiniStreamCutoff = 4096;

// Copies the first stream whose name is one of `names` (ASCII case ignored),
// searched among the root storage's children. False, with `error` set, when
// the file is damaged or holds none of them.
bool ReadCompoundStream(std::span<const uint8_t> file, std::span<const std::u16string> names,
                        std::vector<uint8_t>& out, std::string& error);

// A whole version 3 compound file holding one stream under the root.
std::vector<uint8_t> WriteCompoundFile(const std::u16string& streamName, std::span<const uint8_t> stream);

}  // namespace tal::sheet
