// The equipment window's pictures: its title strip, the body behind the ten
// positions (a frame for each icon, a panel for the figure), the costume
// body, the highlight of a position and the cart and mount buttons. All
// drawn here, plain.
#include "SampleEquipAssets.h"

#include "SampleMap.h"
#include "SampleSharedPictures.h"

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/basic_interface/"
const std::string kEquipUi = "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4"
                             "\xec\x8a\xa4/";
const std::string kEquipBasic = kEquipUi + "basic_interface/";
constexpr int kEquipAssetWidth = 280;
constexpr int kEquipBodyHeight = 130;
constexpr uint32_t kEquipAssetFrame = 0x5A4A3A;
constexpr uint32_t kEquipAssetBody = 0xE8E0D4;
constexpr uint32_t kEquipAssetPanel = 0xF8F4EC;
constexpr uint32_t kEquipAssetSlot = 0xB8A890;

// The icon boxes of the ten positions, in body coordinates (the body starts
// 17 below the equipment area's top, as the icons do).
bool EquipAssetSlotEdge(int x, int y) {
    for (int column : {5, 250}) {
        for (int row = 0; row < 5; ++row) {
            const int top = row == 0 ? 0 : 26 + 26 * (row - 1);
            const bool inside = x >= column && x < column + 26 && y >= top && y < top + 26;
            const bool edge = x == column || x == column + 25 || y == top || y == top + 25;
            if (inside && edge) return true;
        }
    }
    return false;
}

std::vector<uint8_t> EquipAssetBody(uint32_t panel) {
    return EncodeBmp24(kEquipAssetWidth, kEquipBodyHeight, [panel](int x, int y) -> uint32_t {
        if (x == 0 || x == kEquipAssetWidth - 1) return kEquipAssetFrame;
        if (EquipAssetSlotEdge(x, y)) return kEquipAssetSlot;
        if (x >= 108 && x < 172 && y >= 4 && y < 126) return panel;
        return kEquipAssetBody;
    });
}

std::vector<uint8_t> EquipAssetButton(int w, uint32_t face) {
    return EncodeBmp24(w, 16, [w, face](int x, int y) -> uint32_t {
        return (x == 0 || y == 0 || x == w - 1 || y == 15) ? kEquipAssetFrame : face;
    });
}

}  // namespace

void AddSampleEquipAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // The title strip is the status window's too: the panel's pictures draw it.
    files.emplace(kEquipBasic + "equipwin_bg2.bmp", EquipAssetBody(kEquipAssetPanel));
    files.emplace(kEquipBasic + "equipwin_bg.bmp", EquipAssetBody(kEquipAssetPanel));
    files.emplace(kEquipBasic + "equipwin_special.bmp", EquipAssetBody(0xE4ECF8));
    files.emplace(kEquipBasic + "item_invert.bmp", EncodeBmp24(24, 24, [](int, int) -> uint32_t { return 0x60A0E0; }));
    files.emplace(kEquipBasic + "btn_off.bmp", EquipAssetButton(36, 0xC89050));
    files.emplace(kEquipBasic + "btn_items_off.bmp", EquipAssetButton(28, 0x90B070));
    files.emplace(kEquipBasic + "btn_items_on.bmp", EquipAssetButton(28, 0xB0D090));
    AddSampleCheckBoxes(files);
}

}  // namespace tal::tools
