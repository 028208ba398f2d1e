#pragma once
// The game state's replay chunks name their values in tables of key and
// field; the writer and the reader of a chunk walk the same table, so the two
// agree on every key and width. Inside the game-state library only.
#include "network/ReplayChunkRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tal::replay {

// An 8-byte value of which the chunk carries only the low 4 bytes.
struct LowHalf {
    int64_t* field;
};
// Two 4-byte values in one 8-byte record.
struct WordPair {
    int32_t* first;
    int32_t* second;
};
// A text set to exactly the record's bytes.
struct ExactText {
    std::string* text;
};
// A text read through a zeroed buffer of this many bytes.
struct BufferedText {
    std::string* text;
    size_t buffer;
};

using FieldRef = std::variant<int32_t*, uint32_t*, int64_t*, uint8_t*, float*, LowHalf, WordPair, std::span<uint8_t>,
                              ExactText, BufferedText>;

struct ChunkField {
    uint16_t key;
    FieldRef field;
};

// A byte or character array as a block field.
template <typename T, size_t N>
std::span<uint8_t> BlockOf(std::array<T, N>& block) {
    static_assert(sizeof(T) == 1);
    return {reinterpret_cast<uint8_t*>(block.data()), N};
}

void WriteField(ChunkRecordWriter& out, const ChunkField& field);
void ApplyField(const FieldRef& field, std::span<const uint8_t> value);

// The table's field of a key, or null. A table names each key once.
const ChunkField* FindField(std::span<const ChunkField> fields, uint16_t key);

// Writes the begin record, every field of the table in order and the end
// record.
std::vector<uint8_t> WriteFieldGroup(uint16_t beginKey, std::span<const ChunkField> fields);

// Applies every record of a field table's group; the records the table
// does not name are skipped. Calls after(key) once a record is applied.
template <typename After>
int ReadFieldGroup(std::span<const uint8_t> bytes, uint16_t beginKey, std::span<const ChunkField> fields,
                   After after) {
    ChunkGroupReader group(bytes, beginKey);
    if (!group.Valid()) return -1;
    ChunkRecord record;
    size_t next = 0;  // the writer's records follow the table: try the field after the last one first
    while (group.Next(record)) {
        const ChunkField* f = next < fields.size() && fields[next].key == record.key ? &fields[next]
                                                                                     : FindField(fields, record.key);
        if (f) {
            next = static_cast<size_t>(f - fields.data()) + 1;
            ApplyField(f->field, record.value);
            after(record.key);
        }
    }
    return group.Result();
}

}  // namespace tal::replay
