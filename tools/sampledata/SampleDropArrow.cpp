/*
 * Draws the arrow button once for each row of a state table and stores it as a BMP named by that
 * row's letter, so the states differ only in colours and sink.
 */
#include "SampleDropArrow.h"

#include "SampleMap.h"

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kDropArrowUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

struct DropShade {
    const char* state;
    uint32_t rim;
    uint32_t face;
    uint32_t ink;
    int sink;  // pressed: the arrow drops a pixel
};

// Normal, under the pointer, pressed.
constexpr DropShade kDropShades[] = {
    {"a", 0xA0A0A0, 0xE8E8E8, 0x404040, 0},
    {"b", 0x6A88B4, 0xF6F8FC, 0x20385C, 0},
    {"c", 0x707070, 0xC8C8C8, 0x202020, 1},
};

std::vector<uint8_t> DropArrow(const DropShade& shade) {
    constexpr int last = kSampleDropArrowSize - 1;
    return EncodeBmp24(kSampleDropArrowSize, kSampleDropArrowSize, [&shade](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == last || y == last) return shade.rim;
        // A downward triangle, ten pixels across at the top, centred.
        const int row = y - 5 - shade.sink;
        // An even side has no middle pixel, so columns 7 and 8 both count as distance 0: row 0
        // inks columns 3 to 12, row 4 only 7 and 8. These numbers hold for a side of 16 only.
        const int dx = x < 8 ? 7 - x : x - 8;
        if (row >= 0 && row <= 4 && dx <= 4 - row) return shade.ink;
        return shade.face;
    });
}

}  // namespace

void AddSampleDropArrow(std::map<std::string, std::vector<uint8_t>>& files) {
    for (const DropShade& shade : kDropShades)
        files[kDropArrowUi + "basic_interface/txtbox_btn_" + shade.state + ".bmp"] = DropArrow(shade);
}

}  // namespace tal::tools
