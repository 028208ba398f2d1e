#include "SampleGraphicSettingsAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>

namespace tal::tools {

namespace {

// "data/texture/유저인터페이스/"
const std::string kOptionUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

std::vector<uint8_t> CheckBox(bool ticked) {
    return EncodeBmp24(12, 12, [ticked](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 11 || y == 11) return 0x7A7A7A;
        if (ticked && x >= 3 && x <= 8 && (y == x + 1 || y == 12 - x / 2 - 2)) return 0x2A5AB0;
        return 0xFFFFFF;
    });
}

std::vector<uint8_t> SelectorArrow() {
    return EncodeBmp24(16, 16, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 15 || y == 15) return 0xA0A0A0;
        const int dx = x < 8 ? 7 - x : x - 8;
        if (y >= 6 && y <= 10 && dx <= 10 - y) return 0x404040;
        return 0xE8E8E8;
    });
}

// The horizontal scroll bar's pieces: arrows and track 13 pixels square,
// the thumb in pieces 4 pixels wide.
std::vector<uint8_t> ScrollArrow(bool left) {
    return EncodeBmp24(13, 13, [left](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 12 || y == 12) return 0x9A9A9A;
        const int tip = left ? x - 4 : 8 - x;
        if (tip >= 0 && tip <= 4 && y >= 6 - tip && y <= 6 + tip) return 0x505050;
        return 0xDADADA;
    });
}

std::vector<uint8_t> ScrollTrack() {
    return EncodeBmp24(13, 13, [](int, int y) -> uint32_t { return y == 0 || y == 12 ? 0xB4B4B4 : 0xEEEEEE; });
}

std::vector<uint8_t> ScrollThumb(int edge) {
    return EncodeBmp24(4, 13, [edge](int x, int y) -> uint32_t {
        if (y == 0 || y == 12 || (edge < 0 && x == 0) || (edge > 0 && x == 3)) return 0x3A5A8A;
        return 0x7A9ACA;
    });
}

}  // namespace

void AddSampleGraphicSettingsAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files.emplace(kOptionUi + "checkbox_1.bmp", CheckBox(true));
    files.emplace(kOptionUi + "checkbox_0.bmp", CheckBox(false));
    files.emplace(kOptionUi + "basic_interface/txtbox_btn_a.bmp", SelectorArrow());
    files.emplace(kOptionUi + "scroll1left.bmp", ScrollArrow(true));
    files.emplace(kOptionUi + "scroll1right.bmp", ScrollArrow(false));
    files.emplace(kOptionUi + "scroll1mid.bmp", ScrollTrack());
    files.emplace(kOptionUi + "scroll1bar_left.bmp", ScrollThumb(-1));
    files.emplace(kOptionUi + "scroll1bar_mid.bmp", ScrollThumb(0));
    files.emplace(kOptionUi + "scroll1bar_right.bmp", ScrollThumb(1));
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    std::map<std::string, std::vector<uint8_t>> buttons;
    AddSampleLabelledButton(buttons, "btn_apply", plain, 48, 20, "APPLY", 0x3C7A5A);
    AddSampleLabelledButton(buttons, "btn_reset", plain, 48, 20, "RESET", 0x7A4A4A);
    AddSampleLabelledButton(buttons, "btn_close", plain, 42, 20, "CLOSE", 0x6A5A5A);
    for (auto& [name, bytes] : buttons) files.emplace(name, std::move(bytes));
}

}  // namespace tal::tools
