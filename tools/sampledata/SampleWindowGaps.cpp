#include "SampleWindowGaps.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>
#include <tuple>
#include <utility>
#include <cstdlib>

namespace tal::tools {

namespace {

// "data/texture/유저인터페이스/"
const std::string kGapUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

// The chip: 4 x 4 cells, 8 across and 3 down; the windows read cell centres
// such as (2, 2) and (14, 6). 0xRRGGBB.
constexpr int kChipCell = 4;
constexpr int kChipColumns = 8;
constexpr int kChipRows = 3;
constexpr uint32_t kChipCells[kChipRows][kChipColumns] = {
    // body, selection, tab strip, spare, list and button face, button rim and labels, gauge rim, gauge trough
    {0xF7F7F5, 0xBCD4F0, 0xE2E7EF, 0xD0D4DC, 0xFFFFFF, 0x55555F, 0x5E5E5E, 0xE6E6E6},
    // gauge fill, list frame, locked trade offer, separators and idle tabs, spare, column rule, spare, description text
    {0x4A80CE, 0x8A8A98, 0xDCE4F2, 0xC4CAD6, 0xD8D8D8, 0xB0B0B8, 0xD8D8D8, 0x2E2E2E},
    // item grid, then spares
    {0xF1F1EF, 0xD8D8D8, 0xD8D8D8, 0xD8D8D8, 0xD8D8D8, 0xD8D8D8, 0xD8D8D8, 0xD8D8D8},
};

constexpr uint32_t kGapKey = 0xFF00FF;  // the windows' colour key
constexpr uint32_t kGapEdge = 0x3C4050;
constexpr uint32_t kGapInk = 0x202430;

// A framed plate; mark(x, y) true draws ink.
template <class Mark>
std::vector<uint8_t> Plate(int w, int h, uint32_t face, Mark mark) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kGapEdge;
        if (mark(x, y)) return kGapInk;
        return y < h / 3 ? ShiftRgb(face, 0x0C) : face;
    });
}

std::vector<uint8_t> Plain(int w, int h, uint32_t face) {
    return Plate(w, h, face, [](int, int) { return false; });
}

// A band piece: a top light line, the face, a darker bottom line.
std::vector<uint8_t> Band(int w, int h, uint32_t face, uint32_t light, uint32_t dark, bool leftEdge, bool rightEdge) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        if ((leftEdge && x == 0) || (rightEdge && x == w - 1)) return dark;
        if (y == 0) return light;
        if (y == h - 1) return dark;
        return face;
    });
}

// A cross (a close button), a plus, a minus, a down arrow, a magnifier.
bool Cross(int x, int y, int w, int h) {
    const int dx = x - w / 2, dy = y - h / 2;
    return std::abs(dx) <= h / 3 && (dx == dy || dx == -dy || dx + 1 == dy || dx + 1 == -dy);
}
bool PlusMark(int x, int y, int w, int h) {
    return (std::abs(x - w / 2) <= 3 && y == h / 2) || (std::abs(y - h / 2) <= 3 && x == w / 2);
}
bool MinusMark(int x, int y, int w, int h) { return std::abs(x - w / 2) <= 3 && y == h / 2; }
bool DownArrow(int x, int y, int w, int h) {
    const int row = y - (h / 2 - 2);
    return row >= 0 && row <= 3 && std::abs(x - w / 2) <= 3 - row;
}
bool Magnifier(int x, int y, int w, int h) {
    const int dx = x - w / 2 + 2, dy = y - h / 2 + 2, d = dx * dx + dy * dy;
    return (d >= 9 && d <= 16) || (x - w / 2 == y - h / 2 && x - w / 2 >= 2 && x - w / 2 <= 5);
}

void ButtonPair(std::map<std::string, std::vector<uint8_t>>& files, const std::string& stem, int w, int h,
                bool (*mark)(int, int, int, int), const std::array<const char*, 2>& suffixes) {
    const uint32_t faces[2] = {0xC8D0DC, 0xE4ECF6};
    for (int i = 0; i < 2; ++i)
        files[stem + suffixes[static_cast<size_t>(i)]] =
            Plate(w, h, faces[i], [=](int x, int y) { return mark(x, y, w, h); });
}

void AddFrameChrome(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string basic = kGapUi + "basic_interface/";
    // Title bars (17 high) and button bars (21 high), in two looks.
    for (const char* look : {"", "2"}) {
        const bool second = *look != 0;
        const uint32_t face = second ? 0x6A7A5A : 0x4A6A9C, light = second ? 0x9AAA8A : 0x8AA6D0, dark = 0x283448;
        files[basic + "titlebar_left" + look + ".bmp"] = Band(10, 17, face, light, dark, true, false);
        files[basic + "titlebar_mid" + look + ".bmp"] = Band(16, 17, face, light, dark, false, false);
        files[basic + "titlebar_right" + look + ".bmp"] = Band(10, 17, face, light, dark, false, true);
        const uint32_t bar = second ? 0xD8DCC8 : 0xD4DAE4;
        files[basic + "btnbar_left" + look + ".bmp"] = Band(12, 21, bar, 0xF4F6FA, 0x8A909C, true, false);
        files[basic + "btnbar_mid" + look + ".bmp"] = Band(16, 21, bar, 0xF4F6FA, 0x8A909C, false, false);
        files[basic + "btnbar_right" + look + ".bmp"] = Band(12, 21, bar, 0xF4F6FA, 0x8A909C, false, true);
    }
    // The boxes' frame pieces and body, plain and for the comparison window.
    for (const std::string& prefix : {kGapUi + "sysbox_", basic + "sysbox_comparison_"}) {
        for (const char* piece : {"lu", "mu", "ru", "lm", "rm", "ld", "md", "rd"}) {
            const bool left = piece[0] == 'l', right = piece[0] == 'r', up = piece[1] == 'u', down = piece[1] == 'd';
            files[prefix + piece + ".bmp"] = EncodeBmp24(14, 14, [=](int x, int y) -> uint32_t {
                if ((left && x == 0) || (right && x == 13) || (up && y == 0) || (down && y == 13)) return kGapEdge;
                if ((left && x == 1) || (up && y == 1)) return 0xFFFFFF;
                return 0xEEF0F4;
            });
        }
        files[prefix + "bg.bmp"] = EncodeBmp24(14, 14, [](int, int) -> uint32_t { return 0xEEF0F4; });
    }
    // The small boxes' corners (menus, drop-down lists).
    for (const char* corner : {"lu", "ld", "ru", "rd"}) {
        const bool left = corner[0] == 'l', up = corner[1] == 'u';
        files[basic + "sysboxs_" + corner + ".bmp"] = EncodeBmp24(4, 4, [=](int x, int y) -> uint32_t {
            const int cx = left ? x : 3 - x, cy = up ? y : 3 - y;
            if (cx + cy < 2) return kGapKey;
            return cx == 0 || cy == 0 || cx + cy == 2 ? kGapEdge : 0xF7F7F5;
        });
    }
    // The vertical scroll bar: arrows, track, thumb ends and middle.
    files[kGapUi + "scroll0up.bmp"] = Plate(13, 13, 0xD4DAE4, [](int x, int y) { return DownArrow(x, 12 - y, 13, 13); });
    files[kGapUi + "scroll0down.bmp"] = Plate(13, 13, 0xD4DAE4, [](int x, int y) { return DownArrow(x, y, 13, 13); });
    files[kGapUi + "scroll0mid.bmp"] = EncodeBmp24(13, 13, [](int x, int) -> uint32_t {
        return x == 0 || x == 12 ? 0xB4BAC4 : 0xE8ECF2;
    });
    files[kGapUi + "scroll0bar_up.bmp"] = EncodeBmp24(13, 4, [](int x, int y) -> uint32_t {
        return x == 0 || x == 12 || y == 0 ? kGapEdge : 0x9AA8C0;
    });
    files[kGapUi + "scroll0bar_mid.bmp"] = EncodeBmp24(13, 4, [](int x, int) -> uint32_t {
        return x == 0 || x == 12 ? kGapEdge : 0x9AA8C0;
    });
    files[kGapUi + "scroll0bar_down.bmp"] = EncodeBmp24(13, 4, [](int x, int y) -> uint32_t {
        return x == 0 || x == 12 || y == 3 ? kGapEdge : 0x9AA8C0;
    });
    // The close and minimise marks of the title bars.
    ButtonPair(files, basic + "sys_base", 11, 11, Cross, {"_off.bmp", "_on.bmp"});
    ButtonPair(files, basic + "sys_mini", 11, 11, MinusMark, {"_off.bmp", "_on.bmp"});
    ButtonPair(files, basic + "big_sys_close", 20, 20, Cross, {"_off.bmp", "_on.bmp"});
    // The world map stands its close button 18 from its right edge: it fits there.
    ButtonPair(files, basic + "world_close", 18, 18, Cross, {"_off.bmp", "_on.bmp"});
    files[basic + "btn_comparison_resize.bmp"] = Plate(16, 16, 0xD4DAE4, [](int x, int y) { return x + y == 14 || x + y == 10; });
    files[basic + "collection_comparison_bg.bmp"] = Plain(280, 100, 0xF4F4F2);
}

void AddChatBar(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string basic = kGapUi + "basic_interface/";
    // The chat bar's filter, add-tab and delete-tab buttons.
    ButtonPair(files, basic + "battle_option2", 13, 12,
               [](int x, int y, int, int) { return y >= 3 && y <= 8 && std::abs(x - 6) <= 8 - y; }, {"_a.bmp", "_b.bmp"});
    ButtonPair(files, basic + "battle_option", 13, 12, PlusMark, {"_a.bmp", "_b.bmp"});
    ButtonPair(files, basic + "wnd_mini", 13, 12, MinusMark, {"_a.bmp", "_b.bmp"});
    // The chat-mode switch: a speech bubble, filled while the line is open.
    for (const bool on : {false, true})
        files[basic + (on ? "chatmode_on.bmp" : "chatmode_off.bmp")] = EncodeBmp24(14, 11, [on](int x, int y) -> uint32_t {
            const bool bubble = y >= 1 && y <= 7 && x >= 1 && x <= 12;
            const bool tail = y >= 8 && y <= 9 && x >= 3 && x <= 5 - (y - 8);
            if (!bubble && !tail) return kGapKey;
            const bool rim = y == 1 || y == 7 || x == 1 || x == 12 || tail;
            return rim ? 0x203050 : (on ? 0x60C060 : 0xF0F0F0);
        });
    for (const bool open : {false, true})
        files[basic + (open ? "unlock_dragwnd.bmp" : "lock_dragwnd.bmp")] = EncodeBmp24(9, 9, [open](int x, int y) -> uint32_t {
            const bool body = y >= 4 && x >= 1 && x <= 7;
            const bool shackle = y <= 4 && (x == 2 || x == (open ? 8 : 6)) ? y >= 1 : (y == 1 && x >= 2 && x <= (open ? 8 : 6));
            if (body) return 0xC8A040;
            return shackle ? 0x404040 : kGapKey;
        });
    files[basic + "dialog_bg.bmp"] = EncodeBmp24(580, 22, [](int x, int y) -> uint32_t {
        if (y == 0) return 0x9098A8;
        return x < 2 ? 0x5A6070 : 0x2A3040;
    });
    files[basic + "dialog_mid.bmp"] = EncodeBmp24(8, 4, [](int, int y) -> uint32_t { return y == 0 ? 0x9098A8 : 0x5A6070; });
    for (int i = 0; i < 3; ++i)
        files[basic + "dialog_btn" + std::to_string(i) + ".bmp"] =
            Plate(16, 16, i == 1 ? 0xE4ECF6 : 0xC8D0DC, [](int x, int y) { return DownArrow(x, y, 16, 16); });
    // The chat bar's two switches at its right end, off (_b) and on (_a): each
    // fills its whole 32-pixel cell, see-through around a framed plate, since
    // a picture with alpha makes the window blend by alpha and the cleared
    // canvas would show as solid magenta where no picture covers it.
    for (const bool on : {false, true}) {
        const char* suffix = on ? "_a.tga" : "_b.tga";
        files[basic + "st" + suffix] = EncodeTga32(32, 32, [on](int x, int y) -> uint32_t {
            if (x < 8 || y < 8 || x > 23 || y > 23) return 0x00000000;
            if (x == 8 || y == 8 || x == 23 || y == 23) return 0xFF404858;
            if (x >= 11 && x <= 20 && (y == 12 || y == 15 || y == 18)) return 0xFF404858;
            return on ? 0xE0D8E4F4 : 0xC0A0A8B8;
        });
        files[basic + "bt" + suffix] = EncodeTga32(32, 32, [on](int x, int y) -> uint32_t {
            if (x < 8 || y < 8 || x > 23 || y > 23) return 0x00000000;
            if (x == 8 || y == 8 || x == 23 || y == 23) return 0xFF404858;
            if (x >= 11 && x <= 20 && (x - 11 == y - 11 || x - 11 == 20 - y)) return 0xFF404858;
            return on ? 0xE0F4E4D8 : 0xC0B8A8A0;
        });
    }
}

void AddControlsAndWindows(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string basic = kGapUi + "basic_interface/";
    // The gauges' frame.
    files[basic + "gze_bg_left.bmp"] = Band(3, 10, 0x30343C, 0x6A7080, 0x181A20, true, false);
    files[basic + "gze_bg_mid.bmp"] = Band(4, 10, 0x30343C, 0x6A7080, 0x181A20, false, false);
    files[basic + "gze_bg_right.bmp"] = Band(3, 10, 0x30343C, 0x6A7080, 0x181A20, false, true);
    // Drop-down buttons of the combo boxes.
    const char* abc[] = {"_a.bmp", "_b.bmp", "_c.bmp"};
    const uint32_t faces[] = {0xC8D0DC, 0xE4ECF6, 0xA8B4C4};
    for (int i = 0; i < 3; ++i)
        files[basic + "combo_btn" + abc[i]] = Plate(16, 16, faces[i], [](int x, int y) { return DownArrow(x, y, 16, 16); });
    const char* drop[] = {"out", "over", "press"};
    for (int i = 0; i < 3; ++i)
        files[kGapUi + "UIadventurerAgency/btn_dropdown_" + drop[i] + ".bmp"] =
            Plate(16, 16, faces[i], [](int x, int y) { return DownArrow(x, y, 16, 16); });
    const char* search[] = {"_a.bmp", "_b.bmp", "_c.bmp"};
    for (int i = 0; i < 3; ++i)
        files[kGapUi + "navigation_interface/navisearch" + search[i]] =
            Plate(27, 18, faces[i], [](int x, int y) { return Magnifier(x, y, 27, 18); });
    files[basic + "storage_loading.bmp"] = Plate(200, 40, 0xE8ECF2, [](int x, int y) {
        return SampleLabelPixel("LOADING", 200, 40, x, y);
    });
    files[basic + "bg_setting.bmp"] = Band(280, 30, 0xE2E7EF, 0xFFFFFF, 0x9AA0AC, true, true);
    files[basic + "tab_cmd_01.bmp"] = Band(18, 60, 0xC4CAD6, 0xF0F2F6, 0x8A909C, true, true);
    files[kGapUi + "anibackground.bmp"] = EncodeBmp24(200, 150, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 199 || y == 149) return kGapEdge;
        const uint32_t v = static_cast<uint32_t>(y) / 6;
        return (0x40 + v) << 16 | (0x58 + v) << 8 | (0x70 + v);
    });
    // Pictures the item windows fall back to.
    files[kGapUi + "inventory/icon_weight.bmp"] = Plate(12, 12, 0xD8D0B8, [](int x, int y) { return y >= 4 && x >= 3 && x <= 8 - (y < 6 ? 0 : 0); });
    files[kGapUi + "item/\xec\x82\xac\xea\xb3\xbc.bmp"] = EncodeBmp24(24, 24, [](int x, int y) -> uint32_t {  // "사과"
        const int dx = x - 12, dy = y - 13;
        if (dx * dx + dy * dy <= 64) return 0xC83028;
        if (x == 12 && y >= 2 && y < 6) return 0x604020;
        return kGapKey;
    });
    files[kGapUi + "item/zero skill.bmp"] = Plate(24, 24, 0xB0B0B8, [](int x, int y) { return Cross(x, y, 24, 24); });
    // The pet window draws it at (5, 21), left of its labels at x 100.
    files["data/texture/userinterface/illust/pet_noimage.bmp"] = Plate(80, 100, 0xE8E8EC, [](int x, int y) {
        return SampleLabelPixel("PET", 80, 100, x, y);
    });
    // The blade's icon.
    files[kGapUi + "item/_mirel_blade.bmp"] = EncodeBmp24(24, 24, [](int x, int y) -> uint32_t {
        if (x + y == 23 && x >= 6 && x <= 20) return 0xC8D4E0;
        if (x + y == 24 && x >= 6 && x <= 20) return 0x8094A8;
        if ((x - y == 8 || x - y == 9) && x >= 3 && x <= 10) return 0x6A4A2A;
        return kGapKey;
    });
    // The character slots of the character choice and the name balloon.
    const std::string select = kGapUi + "select_character_ver3/";
    const struct {
        const char* state;
        uint32_t face;
    } slots[] = {{"normal", 0x3A4660}, {"over", 0x4A5A7C}, {"press", 0x2A3448}, {"select", 0x5A6E98}};
    // A frame within the 136-pixel row, see-through inside: the character
    // list writes each character's name and level there.
    for (const auto& slot : slots)
        files[select + "img_slot2_" + slot.state + ".bmp"] = EncodeBmp24(139, 136, [face = slot.face](int x, int y) -> uint32_t {
            if (x < 2 || y < 2 || x > 136 || y > 133) return 0xC8B080;
            if (x < 5 || y < 5 || x > 133 || y > 130) return face;
            return kGapKey;
        });
    files[select + "balloon.bmp"] = Plate(92, 24, 0xF8F4E8, [](int, int) { return false; });
}

}  // namespace

uint32_t SampleColourChipCell(int column, int row) {
    if (column < 0 || row < 0 || column >= kChipColumns * kChipCell || row >= kChipRows * kChipCell) return 0;
    return kChipCells[row / kChipCell][column / kChipCell];
}

void AddSampleWindowGaps(std::map<std::string, std::vector<uint8_t>>& files) {
    files[kGapUi + "colorchip.bmp"] =
        EncodeBmp24(kChipColumns * kChipCell, kChipRows * kChipCell, SampleColourChipCell);
    AddFrameChrome(files);
    AddChatBar(files);
    AddControlsAndWindows(files);
    // The labelled buttons.
    AddSampleLabelledButton(files, "btn_send", {"", "_a", "_b"}, 42, 20, "SEND", 0x3C6A8C);
    AddSampleLabelledButton(files, "btn_ok_", {"1", "2", "3"}, 42, 20, "OK", 0x3C6A8C);
}

}  // namespace tal::tools
