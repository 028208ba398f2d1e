#pragma once
// The rows of the guild skill list: where each visible row is drawn and
// which row a point falls in, from one row height, so that a click always
// selects the row drawn under the pointer.
namespace tal::guildinfo {

struct GuildSkillRows {
    static constexpr int kTop = 41;
    static constexpr int kRowHeight = 34;
    static constexpr int kVisibleRows = 7;
    static constexpr int kLeft = 40;

    // The top of visible row r (0..6).
    static constexpr int RowTop(int r) { return kTop + kRowHeight * r; }
    // The visible row under (x, y); -1 outside the list.
    static constexpr int RowAt(int x, int y) {
        if (x < kLeft || y < kTop || y >= RowTop(kVisibleRows)) return -1;
        return (y - kTop) / kRowHeight;
    }
};

}  // namespace tal::guildinfo
