#pragma once
// The guild storage log the server sent last, as the storage log window pages
// through it: every entry, the entries of kind 1 (put in) and the others
// (taken out). The lists live only while the window is open; closing it
// empties them.
#include <cstdint>
#include <string>
#include <vector>

struct GuildStorageLogEntry {
    int32_t amount = 0;
    uint8_t kind = 0;  // 1: put in; anything else: taken out
    std::string firstText;
    std::string secondText;
    std::string itemName;  // the item's display name
    uint8_t marked = 0;    // 1: the row is drawn in red
};

namespace GuildStorageLog {

inline constexpr int kWindowId = 253;

extern std::vector<GuildStorageLogEntry> all;
extern std::vector<GuildStorageLogEntry> kind1;
extern std::vector<GuildStorageLogEntry> other;

// Replaces the three lists: the entries in the order given, then split by kind.
void Fill(std::vector<GuildStorageLogEntry> entries);
void Clear();
// Counts the fills: a window that goes after a newer log came keeps it.
uint32_t Generation();

// What the log's packet handler does with a log: an open log window closes
// (its counts would no longer match), the lists are filled and the window
// opens on the new log.
void Show(std::vector<GuildStorageLogEntry> entries);

}  // namespace GuildStorageLog
