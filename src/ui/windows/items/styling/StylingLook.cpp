/*
 * Ties the look of a character to the shop's categories. CurrentPlayerLook fills a look from the
 * game state, SameLook compares two looks, and the other functions turn a category number into its
 * Lua table name or into the matching field of a look. They keep no state of their own; the job
 * and the worn look are read from the game state at each call.
 */
#include "ui/windows/items/styling/StylingLook.h"

#include "gamestate/CGameState.h"

namespace {

// headgear words are kept bottom, top, middle.
constexpr int kBottom = 0, kTop = 1, kMiddle = 2;

}  // namespace

// Slot, direction, robe and the accessory goods are left out, so turning the figure alone does not
// make a look differ.
bool SameLook(const StylingLook& a, const StylingLook& b) {
    return a.headStyle == b.headStyle && a.headPaletteNum == b.headPaletteNum &&
           a.bodyPaletteNum == b.bodyPaletteNum && a.topAccNum == b.topAccNum && a.midAccNum == b.midAccNum &&
           a.bottomAccNum == b.bottomAccNum && a.bodyStyle == b.bodyStyle;
}

StylingLook CurrentPlayerLook() {
    const OwnLooks& own = GetGameState().m_looks.own;
    StylingLook look;
    look.robe = own.robe;
    look.headStyle = own.hairStyle;
    look.bodyStyle = own.bodyViewId2;
    look.headPaletteNum = own.hairPalette;
    look.bodyPaletteNum = own.bodyPalette;
    // The two orders differ: headgear[0] is the bottom piece while the look lists top first, so
    // the named indexes must be used and not a plain copy.
    look.topAccNum = own.headgear[kTop];
    look.midAccNum = own.headgear[kMiddle];
    look.bottomAccNum = own.headgear[kBottom];
    return look;
}

std::string StylingCategoryTableName(int category) {
    std::string base;
    switch (category) {
        case kStylingHeadPalette: return "HeadPalette";
        case kStylingTopAccessory: return "TopAccessory";
        case kStylingMidAccessory: return "MidAccessory";
        case kStylingBottomAccessory: return "BottomAccessory";
        // Categories that break go on to the job check below, while those that return skip the
        // prefix: category 2 gives "HeadStyle" or "FelynHeadStyle", category 1 gives "HeadPalette"
        // for every job.
        case kStylingHeadStyle: base = "HeadStyle"; break;
        case kStylingBodyPalette: base = "BodyPalette"; break;
        case kStylingBodyStyle: base = "BodyStyle"; break;
        default: break;
    }
    if (CGameState::IsJob4217To4221(GetGameState().GetDisplayJob())) return "Felyn" + base;
    return base;
}

// CurrentPlayerLook leaves the goods at 0, so worn headgear reads 0 here; its view id comes from
// StylingAccessoryView.
int32_t StylingLookValue(const StylingLook& look, int category) {
    switch (category) {
        case kStylingHeadPalette: return look.headPaletteNum;
        case kStylingHeadStyle: return look.headStyle;
        case kStylingBodyPalette: return look.bodyPaletteNum;
        case kStylingTopAccessory: return look.topAccGoods;
        case kStylingMidAccessory: return look.midAccGoods;
        case kStylingBottomAccessory: return look.bottomAccGoods;
        case kStylingBodyStyle: return look.bodyStyle;
        default: return 0;
    }
}

int32_t StylingAccessoryView(const StylingLook& look, int category) {
    switch (category) {
        case kStylingTopAccessory: return look.topAccNum;
        case kStylingMidAccessory: return look.midAccNum;
        case kStylingBottomAccessory: return look.bottomAccNum;
        default: return 0;
    }
}
