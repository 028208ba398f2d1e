/*
 * Fills in the synthesis and upgrade boxes: the two script tables from the header's strings, then
 * the item icons, backdrops, buttons and scroll bar parts drawn by formula. AddSampleItemBoxAssets
 * drives it all, using small painters that return picture bytes and AddStateButton, which writes
 * its files itself. Entries are assigned, not emplaced, so an earlier file of the same path is
 * replaced.
 */
#include "SampleItemBoxAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>
#include <cstring>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/lepore/"
const std::string kBoxUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/lepore/";
constexpr uint32_t kBoxKey = 0xFF00FF;

std::vector<uint8_t> Plain(int w, int h, uint32_t face, uint32_t edge) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? edge : face;
    });
}

// The box's backdrop: a parchment body with the caption panel and the count
// plate, the slot tray on the left and a frame where the list sits.
std::vector<uint8_t> BoxBackdrop(uint32_t tray) {
    return EncodeBmp24(400, 250, [=](int x, int y) -> uint32_t {
        // The first match wins, so the order is the layering. The count plate lies inside the pale
        // panel of rows 40 to 92 and must be tested before it, and the caption panel covers the
        // bottom strip in rows 222 and 223.
        if (x == 0 || y == 0 || x == 399 || y == 249) return 0x6A4A32;
        if (x >= 238 && x <= 393 && y >= 14 && y <= 223) return 0xB89C7C;
        // The plate under the white stack counts.
        if (x >= 94 && x <= 132 && y >= 74 && y <= 90) return 0x7A5A3A;
        if (x >= 14 && x <= 226 && y >= 40 && y <= 92) return 0xF0E4CC;
        if (x >= 14 && x <= 226 && y >= 140 && y <= 214) return tray;
        if (y >= 222) return 0xD8C8A8;
        return 0xEADCC0;
    });
}

// A 24 x 24 item icon: a box, a stone or a flask in its colour.
std::vector<uint8_t> ItemIcon(uint32_t face, int shape) {
    return EncodeBmp24(24, 24, [=](int x, int y) -> uint32_t {
        // Stone and flask are centred on column 12, row 14. The stone reaches 7 pixels sideways
        // and 5 up or down, since 2 * 25 is within 60 but 2 * 36 is not. The flask's disc starts
        // at row 7, so it meets the neck, which ends at row 8. Any other shape number gives a
        // picture of key colour alone.
        const int dx = x - 12, dy = y - 14;
        bool inside = false;
        if (shape == 0) inside = x >= 3 && x <= 20 && y >= 6 && y <= 20;
        if (shape == 1) inside = dx * dx + dy * dy * 2 <= 60;
        if (shape == 2) inside = (x >= 9 && x <= 14 && y >= 2 && y <= 8) || dx * dx + dy * dy <= 49;
        if (!inside) return kBoxKey;
        // Only the box shape gets dark lines: its outline and the lid's seam at row 11.
        return shape == 0 && (x == 3 || x == 20 || y == 6 || y == 20 || y == 11) ? 0x3A2A1A : face;
    });
}

// Adds one button's out, over, press and disabled pictures. The button painter takes three
// suffixes at a time but only one grey picture is wanted, so the spare names holding "_dis_" are
// dropped in the copy. A stem must not contain "_dis_" itself, or all its pictures would be lost.
void AddStateButton(std::map<std::string, std::vector<uint8_t>>& files, const std::string& stem, int w, int h,
                    const std::string& label, uint32_t face) {
    std::map<std::string, std::vector<uint8_t>> made;
    AddSampleLabelledButton(made, "lepore/" + stem, std::array<const char*, 3>{"_out", "_over", "_press"}, w, h, label,
                            face);
    AddSampleLabelledButton(made, "lepore/" + stem, std::array<const char*, 3>{"_dis", "_dis_a", "_dis_b"}, w, h,
                            label, 0x9A9A9A);
    for (auto& [name, bytes] : made)
        if (name.find("_dis_") == std::string::npos) files[name] = bytes;
}

}  // namespace

void AddSampleItemBoxAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // strlen stops before the closing zero byte, so the file holds the script's text alone.
    files["data/LuaFiles514/Lua Files/DataInfo/LeporeDdukDDakBox.lub"] =
        std::vector<uint8_t>(kSampleSynthesisBoxTable, kSampleSynthesisBoxTable + std::strlen(kSampleSynthesisBoxTable));
    files["data/LuaFiles514/Lua Files/DataInfo/LeporeUpgradeBox.lub"] =
        std::vector<uint8_t>(kSampleUpgradeBoxTable, kSampleUpgradeBoxTable + std::strlen(kSampleUpgradeBoxTable));

    // Cuts the 7 characters of "lepore/" off the path to reach the interface folder; the number
    // must follow if that folder's name changes.
    const std::string items = kBoxUi.substr(0, kBoxUi.size() - 7) + "item/";
    files[items + "_fernlight_crate.bmp"] = ItemIcon(0xB07A40, 0);
    files[items + "_emberglass_case.bmp"] = ItemIcon(0xA04A3A, 0);
    files[items + "_duskmote_pebble.bmp"] = ItemIcon(0x6A5A8A, 1);
    files[items + "_glimmerroot_draught.bmp"] = ItemIcon(0xD0B040, 2);

    files[kBoxUi + "bg_lepore.bmp"] = BoxBackdrop(0xC8B090);
    files[kBoxUi + "bg_leporeUpgrade.bmp"] = EncodeBmp24(400, 250, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 399 || y == 249) return 0x4A3A5A;
        if (x >= 238 && x <= 393 && y >= 14 && y <= 223) return 0x9C8CB0;
        // The slot's square, 33 pixels each way.
        if (x >= 97 && x <= 129 && y >= 161 && y <= 193) return 0x6A5A80;
        return 0xE4DCEC;
    });
    AddStateButton(files, "btn_cancel", 52, 18, "NO", 0x8A4030);
    AddStateButton(files, "btn_make", 52, 18, "MAKE", 0x3C7A4A);
    AddStateButton(files, "btn_moveitem", 24, 18, "IN", 0x3C5A7A);
    files[kBoxUi + "icon_notify.bmp"] = EncodeBmp24(14, 14, [](int x, int y) -> uint32_t {
        const int dx = x - 7, dy = y - 7;
        if (dx * dx + dy * dy > 42) return kBoxKey;
        // An exclamation mark in column 7: a stroke from row 3 to 9, a gap at row 10 and a dot at
        // row 11.
        return x == 7 && y != 10 && y >= 3 && y <= 11 ? 0xFFFFFF : 0xD04020;
    });
    files[kBoxUi + "shadow_item_off.bmp"] = EncodeBmp24(32, 20, [](int x, int y) -> uint32_t {
        // Tripling the row distance flattens the disc: it reaches 11 pixels sideways but only 3 up
        // or down.
        const int dx = x - 16, dy = (y - 14) * 3;
        return dx * dx + dy * dy <= 140 ? 0x9A8468 : kBoxKey;
    });
    files[kBoxUi + "list_selected_item.bmp"] = Plain(104, 30, 0xF8E8B0, 0xD0A040);
    files[kBoxUi + "scrollbar_bg_top.bmp"] = Plain(9, 4, 0xD8D0C8, 0xA09888);
    // Only the sides are edged, so copies stacked on each other show no seam.
    files[kBoxUi + "scrollbar_bg_mid.bmp"] = EncodeBmp24(9, 8, [](int x, int) -> uint32_t {
        return x == 0 || x == 8 ? 0xA09888 : 0xE8E0D8;
    });
    files[kBoxUi + "scrollbar_bg_btm.bmp"] = Plain(9, 4, 0xD8D0C8, 0xA09888);
    // The first pair is spelled out because std::array is filled here with its inner braces left
    // off; a bare brace in first place would be taken for the whole inner array.
    const std::array<std::pair<const char*, uint32_t>, 3> thumbs = {
        std::pair<const char*, uint32_t>{"out", 0x8C7A64}, {"over", 0xA88E70}, {"press", 0x6E5C48}};
    for (const auto& thumb : thumbs) {
        const uint32_t colour = thumb.second;
        const std::string stem = kBoxUi + "scrollbar_thumb_" + thumb.first;
        files[stem + "_top.bmp"] = Plain(9, 3, colour, 0x4A3A2A);
        files[stem + "_mid.bmp"] = EncodeBmp24(9, 4, [colour](int x, int) -> uint32_t {
            return x == 0 || x == 8 ? 0x4A3A2A : colour;
        });
        files[stem + "_btm.bmp"] = Plain(9, 3, colour, 0x4A3A2A);
    }
}

}  // namespace tal::tools
