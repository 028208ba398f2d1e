#pragma once
// Composes an item's display name in pieces: the refine, the card words, the
// maker and the item's own name, one piece in a colour of its own.
#include "ui/framework/ItemNameParts.h"

namespace tal::ui {

// The maker's colour, and the colour while the maker's name is still asked for.
inline constexpr uint32_t kMakerColour = 0xE04040;
inline constexpr uint32_t kMakerPendingColour = 0x4040E0;

// extraBoundary adds an empty piece after a forged item's maker; withSlots
// appends " [n]" to items that have slots.
void ComposeItemNameParts(UIFrameWnd* window, const ItemInfo& item, bool extraBoundary, bool withSlots,
                          ItemNameParts& out);
// Puts the composer behind BuildItemNameParts.
void InstallItemNameComposer();

}  // namespace tal::ui
