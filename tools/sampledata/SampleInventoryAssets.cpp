/*
 * Paints the inventory window's pictures pixel by pixel and files each one under its archive path.
 * The helpers turn a size and a few colours into finished picture bytes through EncodeBmp24 and
 * know nothing of file names, which AddSampleInventoryAssets pairs with them. Entries go in by
 * emplace or insert, so a path that is already in the map keeps its earlier bytes.
 */
#include "SampleInventoryAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>
#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kInventoryUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kInventoryKey = 0xFF00FF;
constexpr uint32_t kInventoryFrame = 0x5A6478;

// The edge is one pixel wide and wins over the face; passing one colour for both gives a flat
// picture without a border.
std::vector<uint8_t> InventoryPlain(int w, int h, uint32_t face, uint32_t edge) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? edge : face;
    });
}

// A padlock, open or shut, in a w x h box.
std::vector<uint8_t> InventoryPadlock(int w, int h, bool shut, uint32_t body) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        const int mid = w / 2;
        const int bodyTop = h / 2;
        if (y >= bodyTop && x >= 2 && x < w - 2) return body;
        // The shackle is two legs three pixels either side of the middle, joined by a bar in row
        // 1. In the 14 x 11 box the middle is 7, so the legs stand in columns 4 and 10, rows 1 to
        // 4, and the body starts at row 5.
        const bool shackle = y >= 1 && y < bodyTop && (std::abs(x - mid) == 3 || (y == 1 && std::abs(x - mid) <= 3));
        // An open lock loses the shackle's pixels from the middle rightwards in rows 1 and 2. The
        // stump of the right leg below stays, which leaves the gap that tells open from shut.
        if (shackle && (shut || x < mid || y > 2)) return shut ? 0x404040 : 0x909090;
        return kInventoryKey;
    });
}

// A pair of scales for the compare box.
std::vector<uint8_t> InventoryScales(bool on) {
    return EncodeBmp24(12, 12, [on](int x, int y) -> uint32_t {
        // The frame is tested first, so the post in column 6 and the beam in row 3 stop short of
        // the border.
        if (x == 0 || y == 0 || x == 11 || y == 11) return kInventoryFrame;
        if (x == 6 || y == 3) return on ? 0x2060C0 : 0x808080;
        if (y == 8 && (x <= 4 || x >= 8)) return on ? 0x2060C0 : 0x808080;
        return 0xF4F0E8;
    });
}

}  // namespace

void AddSampleInventoryAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string inv = kInventoryUi + "inventory/";
    files.emplace(kInventoryUi + "basic_interface/itemwin_left.bmp", InventoryPlain(20, 8, 0xD8D0C0, 0xD8D0C0));
    files.emplace(kInventoryUi + "basic_interface/itemwin_right.bmp", InventoryPlain(20, 8, 0xD8D0C0, 0xD8D0C0));
    files.emplace(kInventoryUi + "basic_interface/itemwin_mid.bmp", InventoryPlain(32, 32, 0xF4F0E8, 0xC8C0B0));
    files.emplace(kInventoryUi + "basic_interface/new_item.bmp", EncodeBmp24(8, 8, [](int x, int y) -> uint32_t {
                      // Fills the upper left triangle: eight pixels in row 0, down to one in row
                      // 7.
                      return x + y < 8 ? 0xE04020 : kInventoryKey;
                  }));
    files.emplace(inv + "itemwin_mid_lock.bmp", InventoryPlain(32, 32, 0xE8DCC8, 0xB09070));
    files.emplace(inv + "itemwin_new_lock.bmp", EncodeBmp24(8, 8, [](int x, int y) -> uint32_t {
                      return x + y < 8 ? 0xA06040 : kInventoryKey;
                  }));
    files.emplace(inv + "item_drop_lock_on.bmp", InventoryPadlock(14, 11, true, 0xC04020));
    files.emplace(inv + "item_drop_lock_off.bmp", InventoryPadlock(14, 11, false, 0x909090));
    files.emplace(inv + "item_compare_on.bmp", InventoryScales(true));
    files.emplace(inv + "item_compare_off.bmp", InventoryScales(false));
    // Left of the used/capacity counter, which starts 12 pixels further on.
    files.emplace(inv + "icon_num.bmp", InventoryPlain(11, 13, 0x70A060, 0x406030));
    files.emplace(inv + "bt_close.bmp", EncodeBmp24(10, 10, [](int x, int y) -> uint32_t {
                      return x == y || x == 9 - y ? 0xFFFFFF : 0x604030;
                  }));
    files.emplace(inv + "popup_itemDeal_lock.bmp", InventoryPlain(242, 26, 0x503828, 0x281810));
    const std::array<const char*, 3> sellOff = {"bt_itemDeal_lock_off", "bt_itemDeal_lock_over", "bt_itemDeal_lock_press"};
    const std::array<const char*, 3> sellOn = {"bt_itemDeal_lock_on", "bt_itemDeal_lock_on_over",
                                               "bt_itemDeal_lock_on_press"};
    // The index pairs both name lists with their state: 0 is the resting picture, while 1 and 2
    // share a lighter body and come out alike.
    for (int s = 0; s < 3; ++s) {
        files.emplace(inv + sellOff[s] + ".bmp", InventoryPadlock(30, 16, false, s == 0 ? 0x8A8A8A : 0xA0A0A0));
        files.emplace(inv + sellOn[s] + ".bmp", InventoryPadlock(30, 16, true, s == 0 ? 0xC04020 : 0xD05030));
    }
    // The button is painted into a map of its own and merged by insert, so here too an existing
    // path is left alone.
    std::map<std::string, std::vector<uint8_t>> sort;
    AddSampleLabelledButton(sort, "inventory/bt_sort", std::array<const char*, 3>{"", "_over", "_press"}, 30, 16, "AZ",
                            0x3C5A7A);
    files.insert(sort.begin(), sort.end());
    files.emplace(kInventoryUi + "swap_equipment/bg_change.bmp", InventoryPlain(24, 24, 0xE0E8F0, 0xE0E8F0));
    files.emplace(kInventoryUi + "swap_equipment/ico_change.bmp", EncodeBmp24(10, 10, [](int x, int y) -> uint32_t {
                      return x >= 2 && y >= 2 && x < 8 && y < 8 ? 0x20A040 : kInventoryKey;
                  }));
}

}  // namespace tal::tools
