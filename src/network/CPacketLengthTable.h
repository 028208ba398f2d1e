#pragma once
// Packet id -> framing length of the game protocol, and whether a replay
// recording keeps received packets of that id. Filled once, read-only after.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CPacketLengthTable {
public:
    struct Entry {
        int32_t length;      // fixed total length; -1 for a variable-length id
        int32_t minimum;     // smallest total length (== length when fixed)
        int32_t recordable;  // non-zero when a replay recording keeps it
    };

    CPacketLengthTable();

    // {1, length} fixed; {0, minimum} variable; {-1, 4} unknown id. Inline:
    // the framing asks once per received packet.
    std::pair<int32_t, int32_t> Find(int32_t id) const {
        if (id < 0 || static_cast<size_t>(id) >= found_.size()) return {-1, 4};
        return found_[static_cast<size_t>(id)];
    }
    // The id's recordable value, 0 for an unknown id.
    int32_t IsRecordable(int32_t id) const;

    const std::map<int32_t, Entry>& Entries() const { return entries_; }

private:
    std::map<int32_t, Entry> entries_;
    // The same entries indexed by id; length 0 where there is none.
    std::vector<Entry> byId_;
    // Find's answer for every id up to the highest, kept small for the cache.
    std::vector<std::pair<int32_t, int32_t>> found_;
};

// The one table of the program. Inline: the readers of every packet ask.
inline const CPacketLengthTable& PacketLengthTable() {
    static const CPacketLengthTable table;
    return table;
}
