/*
 * Draws the equipment window's preview backdrop, turn arrows, swap panels and exchange buttons,
 * each from a function that gives the colour of one pixel, with Mix supplying the shades. The
 * results go in with emplace, so a picture already in the map under the same name stays and the
 * order in which builders run decides which one wins.
 */
#include "SampleEquipmentWindowAssets.h"

#include "SampleMap.h"

namespace tal::tools {
// Named, not anonymous: the sample tools build in unity units.
namespace equipment_window_assets {

// "data/texture/유저인터페이스/"
const std::string kEquipUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kKey = 0xFF00FF;

// Blends each channel t / span of the way from a to b, in signed arithmetic because b may be
// darker. Keep t within 0 to span and span above zero, or a channel can spill into its neighbour.
// Halfway from 0xC8A860 to black is 0x645430.
uint32_t Mix(uint32_t a, uint32_t b, int t, int span) {
    auto channel = [&](int shift) {
        const int ca = static_cast<int>(a >> shift & 0xFF), cb = static_cast<int>(b >> shift & 0xFF);
        return static_cast<uint32_t>(ca + (cb - ca) * t / span) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// A dusk sky over a round stone floor the figure stands on.
std::vector<uint8_t> PreviewBackdrop() {
    return EncodeBmp24(280, 260, [](int x, int y) -> uint32_t {
        if (y < 18) return 0xE8ECF4;
        const int dx = x - 140, dy = y - 150;
        // The floor is an ellipse reaching 70 pixels sideways and 21 up and down, since 21 * 21 *
        // 100 equals 70 * 70 * 9. Every seventh diagonal is darker.
        if (dx * dx * 9 + dy * dy * 100 <= 70 * 70 * 9) return (dx + dy) % 7 == 0 ? 0x8C8478 : 0xA49C90;
        return Mix(0x40507A, 0xB8C4D8, y - 18, 242);
    });
}

// A triangle pointing left or right; the look darkens from out to press.
std::vector<uint8_t> TurnArrow(bool left, int look) {
    // Indexed by look without a check, in the order out, over, press used by the caller; over is
    // the lightest.
    const uint32_t fills[] = {0x5A7EB0, 0x78A0D8, 0x3C5A88};
    return EncodeBmp24(24, 24, [left, fill = fills[look]](int x, int y) -> uint32_t {
        // Counts from the base to the tip, 0 to 19, so one formula serves both directions. The
        // base covers rows 2 to 21 and the tip only rows 11 and 12.
        const int along = left ? 21 - x : x - 2;
        const int half = along / 2;
        if (along < 0 || along > 19 || y < 12 - (10 - half) || y > 11 + (10 - half)) return kKey;
        return along < 2 || y == 12 - (10 - half) || y == 11 + (10 - half) ? 0x202838 : fill;
    });
}

// The panel: a parchment face, two columns of slot frames and the figure's alcove.
std::vector<uint8_t> PanelBackground(uint32_t face) {
    return EncodeBmp24(280, 179, [face](int x, int y) -> uint32_t {
        if (y < 18) return 0xD8C8A0;
        if (x == 0 || y == 178 || x == 279) return 0x705838;
        const int row = (y - 22) / 26, inRow = (y - 22) % 26;
        // The y >= 22 test is needed because division rounds towards zero: rows 18 to 21 would
        // also give row 0. Each slot takes 24 rows and a gap of 2.
        const bool slotRow = y >= 22 && row < 5 && inRow < 24;
        const bool leftFrame = slotRow && x >= 5 && x <= 30 && (x == 5 || x == 30 || inRow == 0 || inRow == 23);
        const bool rightFrame = slotRow && x >= 249 && x <= 274 && (x == 249 || x == 274 || inRow == 0 || inRow == 23);
        if (leftFrame || rightFrame) return 0x8A7450;
        const int dx = x - 140, dy = y - 90;
        if (dx * dx + dy * dy / 3 < 38 * 38) return Mix(face, 0xFFFFFF, 1, 3);
        return face;
    });
}

// The exchange button: a bar with a darker rim; the disabled look is grey.
std::vector<uint8_t> SwapButton(uint32_t fill) {
    return EncodeBmp24(110, 20, [fill](int x, int y) -> uint32_t {
        if ((x == 0 || x == 109) && (y == 0 || y == 19)) return kKey;
        if (x == 0 || y == 0 || x == 109 || y == 19) return Mix(fill, 0x000000, 1, 2);
        // The face is lightest at the top: row 1 goes 18/40 of the way to white, row 18 only 1/40.
        return Mix(fill, 0xFFFFFF, 19 - y, 40);
    });
}

}  // namespace equipment_window_assets

void AddSampleEquipmentWindowAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    using namespace equipment_window_assets;
    const std::string preview = kEquipUi + "equip_preview/";
    files.emplace(preview + "bg_mounting2.bmp", PreviewBackdrop());
    const char* looks[] = {"out", "over", "press"};
    for (int look = 0; look < 3; ++look) {
        files.emplace(preview + "chr_arrow_rotate_l_" + looks[look] + ".bmp", TurnArrow(true, look));
        files.emplace(preview + "chr_arrow_rotate_r_" + looks[look] + ".bmp", TurnArrow(false, look));
    }
    const std::string swap = kEquipUi + "swap_equipment/";
    files.emplace(swap + "equipwin_bg2_change.bmp", PanelBackground(0xEEE2C4));
    files.emplace(swap + "equipwin_special_change.bmp", PanelBackground(0xE4D4EC));
    files.emplace(swap + "btn_change2_normal.bmp", SwapButton(0xC8A860));
    files.emplace(swap + "btn_change2_over.bmp", SwapButton(0xE0C478));
    files.emplace(swap + "btn_change2_press.bmp", SwapButton(0xA88C48));
    files.emplace(swap + "btn_change2_disable.bmp", SwapButton(0xB4B4B4));
}

}  // namespace tal::tools
