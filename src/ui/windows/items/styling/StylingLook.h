#pragma once
// The look a styling preview carries and the categories the shop sells. The
// look is copied as one block between previews; the accessory goods (the
// item ids whose view ids stand in the three headgear fields) travel with it.
#include <cstdint>
#include <string>

enum StylingCategory : int32_t {
    kStylingHeadPalette = 1,
    kStylingHeadStyle = 2,
    kStylingBodyPalette = 3,
    kStylingTopAccessory = 4,
    kStylingMidAccessory = 5,
    kStylingBottomAccessory = 6,
    kStylingBodyStyle = 7,
};
inline constexpr int kStylingCategoryCount = 7;

struct StylingLook {
    int32_t slotNum = 0;    // favourite slot 0..2 holding the look
    int32_t direction = 0;  // 0..7
    int32_t robe = 0;
    int32_t headStyle = 0;
    int32_t bodyStyle = 0;  // 0 basic costume, 1 second costume
    int32_t headPaletteNum = 0;
    int32_t bodyPaletteNum = 0;
    int32_t topAccNum = 0;
    int32_t midAccNum = 0;
    int32_t bottomAccNum = 0;
    int32_t topAccGoods = 0;
    int32_t midAccGoods = 0;
    int32_t bottomAccGoods = 0;
};

// Same look: the seven fields a purchase can change.
bool SameLook(const StylingLook& a, const StylingLook& b);

// The logged-in character's look (robe .. bottom headgear); the slot,
// direction and goods stay 0.
StylingLook CurrentPlayerLook();

// The Lua table of a category; costume, hair style and clothes colour (and
// any unknown category) take the "Felyn" prefix for the jobs 4217..4221.
std::string StylingCategoryTableName(int category);

// The look value a category reads: the goods item id for the accessories.
int32_t StylingLookValue(const StylingLook& look, int category);
// The view id of an accessory category (4..6), 0 for the others.
int32_t StylingAccessoryView(const StylingLook& look, int category);
