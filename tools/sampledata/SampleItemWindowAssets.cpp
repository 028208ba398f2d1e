// The item description window's pictures: its background with the frame of
// the illustration, the Mirel Blade's illustration, the empty and closed card
// slots, a card's icon and the view button. All drawn here.
#include "SampleItemWindowAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>
#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kItemWindowUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kItemWindowFrame = 0x5A4A3A;
constexpr uint32_t kItemWindowPaper = 0xF4EEE4;
constexpr uint32_t kItemWindowKey = 0xFF00FF;

// The frame covers columns 8 to 86 and rows 9 to 112, which leaves 77 x 102 pixels inside. The 75
// x 100 illustration fits there with a pixel to spare on each side.
std::vector<uint8_t> CollectionBackground() {
    return EncodeBmp24(280, 120, [](int x, int y) -> uint32_t {
        const bool picture = x >= 8 && x < 87 && y >= 9 && y < 113;
        const bool edge = picture && (x == 8 || x == 86 || y == 9 || y == 112);
        if (edge) return kItemWindowFrame;
        if (picture) return 0xE2D6C2;
        return kItemWindowKey;
    });
}

// A blade standing on its point: a pale edge, a dark hilt and a guard.
std::vector<uint8_t> BladeIllustration() {
    return EncodeBmp24(75, 100, [](int x, int y) -> uint32_t {
        const int mid = 37;
        // The guard, the grip and the pommel fill rows 62 to 94 without overlapping, so these
        // tests could stand in any order.
        if (y >= 62 && y < 66 && std::abs(x - mid) <= 14) return 0x8C6A3C;
        if (y >= 66 && y < 90 && std::abs(x - mid) <= 2) return 0x4A3020;
        if (y >= 90 && y < 95 && std::abs(x - mid) <= 4) return 0x8C6A3C;
        // The half width grows from 1 at row 2 to 3 at row 7 and stays 4 from row 8 on, so the
        // blade widens from 3 to 9 pixels.
        const int halfWidth = y < 8 ? y / 2 : 4;
        if (y >= 2 && y < 62 && std::abs(x - mid) <= halfWidth) return std::abs(x - mid) <= 1 ? 0xF0F4FA : 0xB8C4D2;
        // The same colour as the inside of the background's frame, so the illustration's border
        // does not show against it.
        return 0xE2D6C2;
    });
}

std::vector<uint8_t> CardSlot(bool open) {
    return EncodeBmp24(24, 24, [open](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 23 || y == 23) return kItemWindowFrame;
        // A closed slot is crossed from corner to corner; 23 is the last column, which mirrors the
        // second diagonal.
        if (!open && (x == y || x == 23 - y)) return kItemWindowFrame;
        return open ? kItemWindowPaper : 0xA0A0A0;
    });
}

std::vector<uint8_t> CardIcon() {
    return EncodeBmp24(24, 24, [](int x, int y) -> uint32_t {
        // The card is 16 x 20 pixels, centred in the square icon with the key colour around it.
        if (x < 4 || x > 19 || y < 2 || y > 21) return kItemWindowKey;
        if (x == 4 || x == 19 || y == 2 || y == 21) return 0x6A4A2A;
        if (y >= 6 && y < 14 && x >= 7 && x < 17) return 0x4A8AC8;
        return 0xF0E0B0;
    });
}

}  // namespace

void AddSampleItemWindowAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files.emplace(kItemWindowUi + "basic_interface/collection_bg.bmp", CollectionBackground());
    files.emplace(kItemWindowUi + "collection/_mirel_blade.bmp", BladeIllustration());
    files.emplace(kItemWindowUi + "empty_card_slot.bmp", CardSlot(true));
    files.emplace(kItemWindowUi + "disable_card_slot.bmp", CardSlot(false));
    files.emplace(kItemWindowUi + "item/_wisp_card.bmp", CardIcon());
    // Painted apart and merged by insert, so that a view button already in files is kept.
    std::map<std::string, std::vector<uint8_t>> view;
    AddSampleLabelledButton(view, "btn_view", std::array<const char*, 3>{"", "_a", "_b"}, 24, 16, "V", 0x3C5A7A);
    files.insert(view.begin(), view.end());
}

}  // namespace tal::tools
