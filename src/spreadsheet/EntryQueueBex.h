#pragma once
// The entry-queue record file: a 32-bit count, then records of 1,845 bytes
// whose fields follow one another without gaps.
#include "contents/entryqueue/EntryQueueInfo.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tal {

inline constexpr const char* kEntryQueueBexPath = "Data\\Table\\EntryQueue.bex";
inline constexpr size_t kEntryQueueBexRecordBytes = 1845;

// Adds the records to the table, keeping the first record of an id. False
// when the file ends before its count: the whole records read stay, a cut
// record is dropped.
bool ReadEntryQueueBex(std::span<const uint8_t> bytes, EntryQueueMap& table);

// The file of these records in their order (repeated ids kept).
std::vector<uint8_t> WriteEntryQueueBex(std::span<const EntryQueueInfo> records);

}  // namespace tal

// Reads "Data\Table\EntryQueue.bex" into the table; a box names the file when
// it cannot be read or is cut short.
bool LoadEntryQueueBex(EntryQueueMap& table);
