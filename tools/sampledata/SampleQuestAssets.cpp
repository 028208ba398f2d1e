/*
 * Fills the caller's map with the quest windows' backgrounds, badges, locks, tick boxes and scroll
 * bar parts, all computed per pixel. The painters return at the first test that matches, so the
 * order of the tests is the layering: frame, then bands, then contents. Shapes that do not fill
 * their picture leave the rest in the key colour. The quest scripts refer to some of these files
 * in their IconName and Image fields, so a name changed here must change there too.
 */
#include "SampleQuestAssets.h"

#include "SampleGlyphs.h"
#include "SampleMap.h"

#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/renew_questui/"
const std::string kQuestUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/"
    "renew_questui/";
constexpr uint32_t kQuestKey = 0xFF00FF;
constexpr uint32_t kQuestEdge = 0x5A4028;
constexpr uint32_t kQuestBand = 0x7A5838;
constexpr uint32_t kQuestPaper = 0xF7F0E0;

std::vector<uint8_t> QuestBox(int w, int h, uint32_t face, uint32_t edge) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? edge : face;
    });
}

// The tabs draw nothing of their own: the background carries their names.
const char* const kQuestTabNames[3] = {"ACTIVE", "HINTS", "IDLE"};

// The list window with the tab column; tab `current` stands out.
std::vector<uint8_t> QuestListBackground(int current) {
    return EncodeBmp24(381, 466, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 380 || y == 465) return kQuestEdge;
        if (y < 17) return kQuestBand;
        // The column is 342 rows high, exactly three tabs of 114, so the tab index below runs from
        // 0 to 2: row 244 is the last of tab 1 and row 245 the first of tab 2.
        if (x < 29 && y < 359) {
            const int tab = (y - 17) / 114, inside = (y - 17) % 114;
            if (inside == 0 || inside == 113 || x == 0 || x == 28) return kQuestEdge;
            // The label test gets the row within the tab, not within the window, so each name is
            // placed in its own 29 by 114 cell.
            if (tab < 3 && StackedLabelPixel(kQuestTabNames[tab], 2, 29, 114, x, inside))
                return tab == current ? kQuestEdge : 0xF7F0E0;
            return tab == current ? 0xF0C890 : 0xB89870;
        }
        if (x >= 36 && x <= 370 && y >= 22 && y <= 440) return x == 36 || x == 370 || y == 22 || y == 440 ? 0xC8B090 : kQuestPaper;
        if (x >= 372 && x <= 382 && y >= 17 && y <= 439) return 0xE0D4BC;
        return 0xE8DCC4;
    });
}

// A row band of the list: plain, chosen or held down.
std::vector<uint8_t> QuestRowBand(uint32_t face, uint32_t line) {
    return EncodeBmp24(330, 44, [=](int x, int y) -> uint32_t {
        // The top row has no line, so rows stacked without a gap are parted by one line and not
        // two.
        if (y == 43 || x == 0 || x == 329) return line;
        return face;
    });
}

// A round quest-kind badge with a light centre.
std::vector<uint8_t> QuestBadge(uint32_t face) {
    return EncodeBmp24(26, 26, [=](int x, int y) -> uint32_t {
        const int dx = x - 13, dy = y - 13, d = dx * dx + dy * dy;
        // Distances stay squared to avoid a root. Along the middle row, 4 pixels out is still the
        // light centre (16), 10 is face (100), 11 and 12 are edge (121 and 144), and 13 is key
        // colour.
        if (d > 144) return kQuestKey;
        if (d > 110) return kQuestEdge;
        return d < 20 ? 0xFFF8E8 : face;
    });
}

// A padlock, open or shut.
std::vector<uint8_t> QuestLock(bool open) {
    return EncodeBmp24(20, 17, [=](int x, int y) -> uint32_t {
        if (y >= 7) return x >= 3 && x <= 16 && y <= 16 ? (open ? 0x58A048 : 0xA05040) : kQuestKey;
        // Opening shifts the shackle to the right, so its right leg comes down at column 17, one
        // past the body's last column.
        const int left = open ? 9 : 5, right = open ? 17 : 14;
        const bool shackle = (y <= 1 && x >= left && x <= right) || ((x == left || x == right) && y <= 6);
        // The open lock's left leg stops after row 4, which leaves a gap of two rows above the
        // body. This must precede the return below, which would draw the leg down to row 6.
        if (open && x == left && y >= 5) return kQuestKey;
        return shackle ? 0x505050 : kQuestKey;
    });
}

// A tick box, ticked or empty.
std::vector<uint8_t> QuestTick(bool on) {
    return EncodeBmp24(14, 14, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 13 || y == 13) return kQuestEdge;
        // The stroke is a V two pixels thick with its low point at (5, 10). The limits on x cut
        // the left arm short at (3, 8) and let the right one climb to (11, 4).
        if (on && (y == 10 - std::abs(x - 5) || y == 9 - std::abs(x - 5)) && x >= 3 && x <= 11) return 0x2A7A2A;
        if (on && x > 5 && x <= 11 && y == 10 - (x - 5)) return 0x2A7A2A;
        return 0xFFFFFF;
    });
}

// The detail window: title band, quest name strip, content paper.
std::vector<uint8_t> QuestDetailBackground(uint32_t strip) {
    return EncodeBmp24(342, 412, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 341 || y == 411) return kQuestEdge;
        if (y < 17) return kQuestBand;
        // The strip and the paper run the full width between the side borders. The rows between
        // them fall through to the window colour at the end.
        if (y >= 30 && y < 58) return strip;
        if (y >= 62 && y < 384) return kQuestPaper;
        return 0xE8DCC4;
    });
}

}  // namespace

void AddSampleQuestAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // Tabs count from 0 but the files from 1, so bg_quest1 shows the first tab chosen.
    for (int tab = 0; tab < 3; ++tab) files[kQuestUi + "bg_quest" + std::to_string(tab + 1) + ".bmp"] = QuestListBackground(tab);
    files[kQuestUi + "bg_questList.bmp"] = QuestRowBand(0xFBF6EC, 0xD8C8A8);
    files[kQuestUi + "bg_questList_check.bmp"] = QuestRowBand(0xFCE6C4, 0xE0A060);
    files[kQuestUi + "bg_questList_press.bmp"] = QuestRowBand(0xF4D2A0, 0xC88040);
    files[kQuestUi + "ico_nq.bmp"] = QuestBadge(0x9A9A9A);
    files[kQuestUi + "ico_lq.bmp"] = QuestBadge(0x4A8AC8);
    files[kQuestUi + "ico_ev.bmp"] = QuestBadge(0xD87838);
    files[kQuestUi + "ico_dq.bmp"] = QuestBadge(0x58A048);
    files[kQuestUi + "ico_gq.bmp"] = QuestBadge(0xC8A030);
    files[kQuestUi + "bt_lock.bmp"] = QuestLock(false);
    files[kQuestUi + "bt_lock_open.bmp"] = QuestLock(true);
    files[kQuestUi + "bt_check_on.bmp"] = QuestTick(true);
    files[kQuestUi + "bt_check_off.bmp"] = QuestTick(false);
    // The same two pictures are stored again under a second pair of names, so a change to
    // QuestTick alters both pairs.
    files[kQuestUi + "checkbox_on.bmp"] = QuestTick(true);
    files[kQuestUi + "checkbox_off.bmp"] = QuestTick(false);
    files[kQuestUi + "bt_scrollbar_arrow_upper.bmp"] = EncodeBmp24(5, 3, [](int x, int y) -> uint32_t {
        // Row 0 holds only the tip at column 2 and row 2 all five columns; the down arrow reverses
        // the rows.
        return std::abs(x - 2) <= y ? kQuestEdge : kQuestKey;
    });
    files[kQuestUi + "bt_scrollbar_arrow_down.bmp"] = EncodeBmp24(5, 3, [](int x, int y) -> uint32_t {
        return std::abs(x - 2) <= 2 - y ? kQuestEdge : kQuestKey;
    });
    files[kQuestUi + "bt_scrollBar_up.bmp"] = QuestBox(7, 4, 0xB89870, 0xB89870);
    files[kQuestUi + "bt_scrollBar_down.bmp"] = QuestBox(7, 4, 0x9A7A58, 0x9A7A58);
    files[kQuestUi + "bg_questSub.bmp"] = QuestDetailBackground(0xF0DCB8);
    files[kQuestUi + "bg_questSub2.bmp"] = QuestDetailBackground(0xD8E4F0);
    files[kQuestUi + "img_section.bmp"] = EncodeBmp24(11, 11, [](int x, int y) -> uint32_t {
        return std::abs(x - 5) + std::abs(y - 5) <= 5 ? 0xC87838 : kQuestKey;
    });
    files[kQuestUi + "img_line.bmp"] = EncodeBmp24(340, 2, [](int, int y) -> uint32_t {
        return y == 0 ? 0xC8B090 : 0xFFFFFF;
    });
    files[kQuestUi + "img_questIocn.bmp"] = QuestBox(36, 36, 0xFFFFFF, 0xA89070);
    files[kQuestUi + "bg_quest01.bmp"] = EncodeBmp24(64, 32, [](int x, int y) -> uint32_t {
        // Squares of 8 pixels alternate. The picture holds 8 by 4 of them, even numbers both ways,
        // so the pattern carries on unbroken when tiled.
        return (x / 8 + y / 8) % 2 ? 0xE8F0F8 : 0xC8D8E8;
    });
    files[kQuestUi + "bg_quest02.bmp"] = EncodeBmp24(64, 32, [](int x, int y) -> uint32_t {
        return (x / 8 + y / 8) % 2 ? 0xF8F0E0 : 0xE8D4B0;
    });
    files[kQuestUi + "img_firststeps.bmp"] = EncodeBmp24(336, 210, [](int x, int y) -> uint32_t {
        // Green grows downward and the low byte to the right. Their largest additions are 0x3F and
        // 0x2F, so neither spills into the next channel: the last pixel is 0x60BFCF. Larger
        // factors or a brighter base could break that.
        return 0x6080A0 + ((y * 0x40 / 210) << 8) + (x * 0x30 / 336);
    });
}

}  // namespace tal::tools
