/*
 * Builds the lookup arrays from the packet length rows once, in the constructor: an ordered map
 * first, then arrays indexed by id, so that a query is a bounds check and one read.
 */
#include "network/CPacketLengthTable.h"

#include "network/PacketLengthRows.h"

CPacketLengthTable::CPacketLengthTable() {
    for (const tal::PacketLengthRow& row : tal::PacketLengthRows()) {
        entries_.emplace(row.id, Entry{row.length, row.minimum, row.recordable});
    }
    // Sized by the highest id, the map's last key, so there must be at least one row.
    byId_.assign(static_cast<size_t>(entries_.rbegin()->first) + 1, Entry{0, 0, 0});
    for (const auto& [id, entry] : entries_) byId_[static_cast<size_t>(id)] = entry;
    found_.reserve(byId_.size());
    for (const Entry& entry : byId_) {
        if (entry.length == -1) found_.emplace_back(0, entry.minimum);
        else if (entry.length == 0) found_.emplace_back(-1, 4);
        else found_.emplace_back(1, entry.length);
    }
}

int32_t CPacketLengthTable::IsRecordable(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= byId_.size()) return 0;
    return byId_[static_cast<size_t>(id)].recordable;
}

