#pragma once
// The status table of the status notices: for each listed status the message
// number of its chat line when it starts and when it ends (0: a line without
// text). An end of -1 is unlisted: it only redraws the player's status effect.
// A status without a row is unlisted at both ends.
#include <cstdint>
#include <span>

namespace tal::packets {

inline constexpr int16_t kStatusNoText = 0;
inline constexpr int16_t kStatusUnlisted = -1;

struct StatusTextRow {
    int32_t first = 0, last = 0;  // the statuses of the row, inclusive
    int16_t startText = kStatusNoText;
    int16_t endText = kStatusNoText;
};

// Null when the status has no row.
const StatusTextRow* FindStatusTextRow(int32_t status);
// Every row, ascending and without overlaps (the tests walk them).
std::span<const StatusTextRow> StatusTextRows();

}  // namespace tal::packets
