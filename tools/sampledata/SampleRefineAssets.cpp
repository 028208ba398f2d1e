/*
 * Fills the caller's map with the refine window's bitmaps and one text table. The animation is
 * driven by a table of name pattern, frame count and glow colour, and Backdrop turns a frame's
 * position in its series into the size of the glow. One name buffer serves all the formatted
 * names, so each is used for its map key before the next is written. Entries are assigned and
 * replace earlier ones of the same name.
 */
#include "SampleRefineAssets.h"

#include "SampleMap.h"

#include <cstdio>
#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/refining_renewal/"
const std::string kRefineUi = "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4"
                              "\xec\x8a\xa4/refining_renewal/";
constexpr uint32_t kRim = 0x46505A;
constexpr int kBackWidth = 262, kBackHeight = 232;

// One background frame: a stone-grey panel with the five material cells and
// the item box, and a glow that grows with the frame in the state's colour.
std::vector<uint8_t> Backdrop(uint32_t glow, int frame, int frames) {
    // The first match wins: cells, then the item box, then the glow, then the chequered ground.
    // The glow therefore seems to lie behind the cells and the box.
    return EncodeBmp24(kBackWidth, kBackHeight, [=](int x, int y) -> uint32_t {
        const int cellY = y - 38;  // the cells span window y 55 to 107
        for (int c = 0; c < 5; ++c) {
            // Cells are 47 wide and 49 apart, leaving a gap of two; the last runs from 206 to 252,
            // inside the width of 262.
            const int left = 10 + 49 * c;
            if (x >= left && x <= left + 46 && cellY >= 0 && cellY <= 52) {
                const bool edge = x == left || x == left + 46 || cellY == 0 || cellY == 52;
                return edge ? kRim : 0xE8E4DC;
            }
        }
        // The picture starts 17 rows below the window's top, as with the cells, so row 184 here is
        // window row 201.
        const int bx = x - 108, by = y - 184;  // the item box, window (109, 201)
        if (bx >= 0 && bx <= 46 && by >= 0 && by <= 46) return bx == 0 || by == 0 || bx == 46 || by == 46 ? kRim : 0xF4F0E8;
        const int dx = x - 131, dy = y - 160;
        // Multiplying before the integer division keeps the steps even: four frames give 27, 42,
        // 57 and 72. The last frame of a series reaches 72 whatever its length.
        const int reach = 12 + 60 * (frame + 1) / frames;
        if (dx * dx + dy * dy < reach * reach) return glow;
        return (x / 8 + y / 8) % 2 ? 0xB4B0A8 : 0xAAA69E;
    });
}

std::vector<uint8_t> Button(int w, int h, uint32_t face) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? kRim : face;
    });
}

}  // namespace

void AddSampleRefineAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // The longest name made here, "bt_refining_return_success_normal.bmp", takes 37 characters and
    // its end mark.
    char name[64];
    struct Series {
        const char* format;
        int frames;
        uint32_t glow;
    };
    // The frame count sets both how many files are written, numbered from 00, and the rate at
    // which the glow grows.
    const Series series[] = {
        {"bg_refining_wait_%02d.bmp", 4, 0xC8C8C8},        {"bg_refiningA_ready_%02d.bmp", 3, 0x60C0F0},
        {"bg_refiningB_ready_%02d.bmp", 3, 0x90D0E8},      {"bg_refiningA_process_%02d.bmp", 9, 0x40A0FF},
        {"bg_refiningB_process_%02d.bmp", 9, 0x70B8F0},    {"bg_refining_success_%02d.bmp", 17, 0x50E0FF},
        {"bg_refining_fail_%02d.bmp", 20, 0x5050B0},
    };
    for (const Series& s : series)
        for (int f = 0; f < s.frames; ++f) {
            std::snprintf(name, sizeof name, s.format, f);
            files[kRefineUi + name] = Backdrop(s.glow, f, s.frames);
        }
    // Numbers continue where the A and B process series stop at 08. Counting against 14 frames
    // lets the glow start at 54 here instead of starting small again.
    for (int f = 9; f < 14; ++f) {
        std::snprintf(name, sizeof name, "bg_refining_process_%02d.bmp", f);
        files[kRefineUi + name] = Backdrop(0xF0F0FF, f, 14);
    }
    files[kRefineUi + "bt_refining_normal.bmp"] = Button(96, 48, 0x78B4E0);
    files[kRefineUi + "bt_refining_press.bmp"] = Button(96, 48, 0x5A96C8);
    files[kRefineUi + "bt_refining_disable.bmp"] = Button(96, 48, 0xB4B4B4);
    for (const char* kind : {"return", "again"})
        for (const char* look : {"success", "fail"}) {
            // Wrapped in a string so that the text is compared, not the pointers.
            const bool good = std::string(look) == "success";
            for (const char* state : {"normal", "press"}) {
                std::snprintf(name, sizeof name, "bt_refining_%s_%s_%s.bmp", kind, look, state);
                const uint32_t face = good ? 0x8CDCF0 : 0xC8A0A0;
                // Takes 20 off each channel; every one is large enough that nothing is borrowed:
                // 0x8CDCF0 becomes 0x78C8DC.
                files[kRefineUi + name] = Button(102, 52, std::string(state) == "press" ? face - 0x141414 : face);
            }
        }
    // The five pictures are alike and differ only in name. At 47 x 53 they match a material cell
    // of Backdrop, with a frame two pixels wide.
    for (int s = 0; s < 5; ++s) {
        std::snprintf(name, sizeof name, "slot_select_blue%d.bmp", s);
        files[kRefineUi + name] = EncodeBmp24(47, 53, [](int x, int y) -> uint32_t {
            return x < 2 || y < 2 || x > 44 || y > 50 ? 0xE07830 : 0xFF00FF;
        });
    }
    files[kRefineUi + "slot_select_red.bmp"] = EncodeBmp24(47, 53, [](int x, int y) -> uint32_t {
        return x < 2 || y < 2 || x > 44 || y > 50 ? 0x3030D0 : 0xFF00FF;
    });
    files[kRefineUi + "ico_notice.bmp"] = EncodeBmp24(14, 14, [](int x, int y) -> uint32_t {
        const int dx = x - 7, dy = y - 7;
        // The white column is broken at row 9, which makes an exclamation mark.
        return dx * dx + dy * dy <= 42 ? (x == 7 && y != 9 ? 0xFFFFFF : 0x3C50C8) : 0xFF00FF;
    });
    // The smith's crafting lines: the made item's id, then what it takes.
    const std::string table = "1201\r\nDewberry Tonic x 2\r\nFlorin 300\r\n\r\n";
    // Stored outside kRefineUi and copied without a terminating zero; the CRLF line ends go in as
    // they are.
    files["data/MetalProcessItemList.txt"] = std::vector<uint8_t>(table.begin(), table.end());
}

}  // namespace tal::tools
