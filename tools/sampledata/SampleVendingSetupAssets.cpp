/*
 * Paints a button and two ware icons from pixel position alone and adds them to the map under
 * their archive names. In each painter the first matching test gives the colour. Magenta marks
 * see-through pixels, as 24-bit bitmaps carry no alpha.
 */
#include "SampleVendingSetupAssets.h"

#include "SampleMap.h"

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kStallUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

// A round "i" on a blue disc.
std::vector<uint8_t> ShopInfoButton() {
    return EncodeBmp24(16, 16, [](int x, int y) -> uint32_t {
        const int dx = x - 8, dy = y - 8;
        // Row and column 0 stay clear (8 * 8 = 64), while 1 and 15 still touch the disc (7 * 7 =
        // 49).
        if (dx * dx + dy * dy > 56) return 0xFF00FF;
        if (x >= 7 && x <= 8 && ((y >= 3 && y <= 4) || (y >= 6 && y <= 12))) return 0xFFFFFF;
        return 0x3060C0;
    });
}

// A blade across the cell, or a green flask.
std::vector<uint8_t> WareIcon(bool blade) {
    return EncodeBmp24(24, 24, [blade](int x, int y) -> uint32_t {
        if (blade) {
            // A constant x + y is a slanting line: (12, 12) sums to 24, on the blade.
            if (x + y >= 22 && x + y <= 25 && x > 4) return 0xC8C8D0;
            if (x + y >= 8 && x + y <= 12 && x < 8 && y > 2) return 0x704020;
            return 0xFF00FF;
        }
        const int dx = x - 12, dy = y - 15;
        // The bulb's top row overlaps the neck's last, y = 9, so no gap shows.
        if (dx * dx + dy * dy <= 40) return 0x30A050;
        if (x >= 10 && x <= 13 && y >= 3 && y <= 9) return 0xA0C0C0;
        return 0xFF00FF;
    });
}

}  // namespace

void AddSampleVendingSetupAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files.emplace(kStallUi + "basic_interface/bt_shopinfo.bmp", ShopInfoButton());
    files.emplace(kStallUi + "item/" + kSampleStallBladeIcon + ".bmp", WareIcon(true));
    files.emplace(kStallUi + "item/" + kSampleStallTonicIcon + ".bmp", WareIcon(false));
}

}  // namespace tal::tools
