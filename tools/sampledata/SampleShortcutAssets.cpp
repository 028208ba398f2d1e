// The shortcut bar's pictures in the sample data: the frame of a row with
// its nine wells, the row buttons, the set switch, and icons for the
// practice strike (the bar's fallback skill icon) and the tonic.
#include "SampleInterface.h"

#include "SampleMap.h"

#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kBarUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kBarKey = 0xFF00FF;

std::vector<uint8_t> BarFrame() {
    return EncodeBmp24(290, 33, [](int x, int y) -> uint32_t {
        if (y == 0 || y == 32 || x == 0 || x == 289) return 0x8C8478;
        if (x < 14) return 0xD8D0C0;  // under the row number
        const int c = (x - 15) / 29, cx = (x - 15) % 29;
        if (c < 9 && cx >= 0 && cx <= 26 && y >= 3 && y <= 30)
            return cx == 0 || cx == 26 || y == 3 || y == 30 ? 0x706860 : 0x3A342E;
        return 0x5A5048;
    });
}

// A row button: a light face with a minus or a plus.
std::vector<uint8_t> RowButton(bool plus, uint32_t face) {
    return EncodeBmp24(12, 16, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 11 || y == 15) return 0x5C544C;
        const bool across = y == 7 || y == 8;
        const bool down = plus && (x == 5 || x == 6);
        return (across && x >= 3 && x <= 8) || (down && y >= 4 && y <= 11) ? 0x2A2420 : face;
    });
}

// The set switch: one notch for the first set, two for the second.
std::vector<uint8_t> SetSwitch(int notches) {
    return EncodeBmp24(10, 26, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 9 || y == 25) return 0x5C544C;
        const bool notch = x >= 3 && x <= 6 && ((y >= 8 && y <= 10) || (notches == 2 && y >= 15 && y <= 17));
        return notch ? 0xF0E8D8 : 0x80684C;
    });
}

// A 24 x 24 icon on the colour key: a gold slash, or a violet bottle.
std::vector<uint8_t> BarIcon(bool slash) {
    return EncodeBmp24(24, 24, [=](int x, int y) -> uint32_t {
        if (slash) {
            const int d = std::abs((x - y));
            if (d <= 2 && x > 2 && x < 22) return d == 0 ? 0xFFF0A0 : 0xD8A020;
            return (x + y) % 7 == 0 && x > 4 && x < 20 ? 0x806010 : kBarKey;
        }
        const bool neck = x >= 10 && x <= 13 && y >= 3 && y <= 8;
        const int dx = x - 12, dy = y - 15;
        const bool body = dx * dx + dy * dy <= 49;
        if (neck) return 0xC8C0D0;
        if (body) return dx * dx + dy * dy >= 42 ? 0x402050 : (dy < -2 ? 0xC090E0 : 0x8040B0);
        return kBarKey;
    });
}

}  // namespace

void AddSampleShortcutBar(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string bar = kBarUi + "Shortcut/";
    files[bar + "shortcut_frame.bmp"] = BarFrame();
    files[bar + "btn_minus_normal.bmp"] = RowButton(false, 0xD8D4CC);
    files[bar + "btn_minus_over.bmp"] = RowButton(false, 0xE8DCCC);
    files[bar + "btn_minus_press.bmp"] = RowButton(false, 0xB8B4AC);
    files[bar + "btn_plus_normal.bmp"] = RowButton(true, 0xD8D4CC);
    files[bar + "btn_plus_over.bmp"] = RowButton(true, 0xE8DCCC);
    files[bar + "btn_plus_press.bmp"] = RowButton(true, 0xB8B4AC);
    files[bar + "btn_plus_disable.bmp"] = RowButton(true, 0x9C9C9C);
    files[kBarUi + "shortcut_1_bts.bmp"] = SetSwitch(1);
    files[kBarUi + "shortcut_2_bts.bmp"] = SetSwitch(2);
    files[kBarUi + "item/am_berserkpitcher.bmp"] = BarIcon(true);
    files[kBarUi + "item/_dewberry_tonic.bmp"] = BarIcon(false);
}

}  // namespace tal::tools
