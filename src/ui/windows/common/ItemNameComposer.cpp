/*
 * Builds an item's display name as one text plus a list of end offsets, one for each piece, so
 * that a reader of the result can cut the pieces apart again. ComposeItemNameParts finds the
 * item's case through a chain of early returns and calls ComposerParts in display order. Each
 * piece is appended to the text first and its end recorded afterwards, so the order of calls is
 * the order on screen.
 */
#include "ui/windows/common/ItemNameComposer.h"

#include "script/ItemTables.h"
#include "script/ItemInfo.h"

#include <cstddef>

namespace {

constexpr size_t kComposerPiece = 160;
// First room for the ends, not a limit: a forged item with a refine can give six, namely refine,
// stars, maker, the empty piece, element and name.
constexpr int kComposerPartRoom = 5;

using ComposerWriter = int (ItemInfo::*)(char*, size_t) const;

// Keeps references to the item and the result, so both must outlive it. Constructing it empties
// the result, which lets a caller reuse one ItemNameParts.
class ComposerParts {
public:
    ComposerParts(const ItemInfo& item, ItemNameParts& out) : item_(item), out_(out) {
        out_.text.clear();
        out_.ends.clear();
        out_.ends.reserve(kComposerPartRoom);
        out_.mainStart = -1;
        out_.mainColour = 0;
    }
    // A writer that returns 0 or less adds no text, yet its boundary is still recorded. Pieces of
    // 3, 0 and 5 bytes give the ends 3, 3 and 8.
    void Add(ComposerWriter write) {
        char piece[kComposerPiece];
        const int length = (item_.*write)(piece, sizeof piece);
        if (length > 0) out_.text.append(piece, static_cast<size_t>(length));
        out_.ends.push_back(static_cast<int>(out_.text.size()));
    }
    // Unlike Add with an empty piece, a skipped refine or slot count leaves no boundary, so the
    // number of ends differs between items.
    void AddRefine() {
        if (item_.refine > 0) Add(&ItemInfo::FormatRefine);
    }
    void AddSlots(bool withSlots) {
        if (withSlots && item_.GetSlotCount() > 0) Add(&ItemInfo::FormatSlotCount);
    }
    // The maker is the special piece; an empty name means it is still asked for.
    void AddMaker() {
        // Taken before Add, so that an unchanged size afterwards reveals an empty maker name.
        // After a 3-byte refine, mainStart is 3.
        const int start = static_cast<int>(out_.text.size());
        Add(&ItemInfo::GetMakerName);
        out_.mainStart = start;
        out_.mainColour = static_cast<int>(out_.text.size()) == start ? tal::ui::kMakerPendingColour
                                                                       : tal::ui::kMakerColour;
    }
    void AddEmpty() { out_.ends.push_back(static_cast<int>(out_.text.size())); }

private:
    const ItemInfo& item_;
    ItemNameParts& out_;
};

}  // namespace

namespace tal::ui {

void ComposeItemNameParts(UIFrameWnd*, const ItemInfo& item, bool extraBoundary, bool withSlots, ItemNameParts& out) {
    ComposerParts parts(item, out);
    const int service = GetItemTextSources().serviceType;
    if (item.identified == 0) {
        parts.Add(&ItemInfo::GetUnidentifiedName);
        return;
    }
    // There is no return here: the prefix goes in front of whichever case below applies.
    if (item.type == 4 && item.IsPetEgg() && item.cards[3] == 1) parts.Add(&ItemInfo::FormatPetEggPrefix);
    // Tested before IsEquipType, so items of other types reach it too. This form never shows
    // slots.
    if (item.cards[0] == 254 && item.cards[1] == 0) {
        parts.AddRefine();
        if (service == 12 || service == 14) {
            parts.Add(&ItemInfo::GetItemName);
            parts.Add(&ItemInfo::GetElementText);
            parts.AddMaker();
        } else {
            parts.AddMaker();
            parts.Add(&ItemInfo::GetElementText);
            parts.Add(&ItemInfo::GetItemName);
        }
        return;
    }
    if (!item.IsEquipType()) {
        parts.Add(&ItemInfo::GetItemName);
        parts.AddSlots(withSlots);
        return;
    }
    // Comes before the forged test, so an item that passes both shows its card words and no maker.
    if (item.HasCards()) {
        parts.AddRefine();
        parts.Add(&ItemInfo::GetCardPrefixes);
        parts.Add(&ItemInfo::GetItemName);
        parts.Add(&ItemInfo::GetCardSuffixes);
        parts.AddSlots(withSlots);
        return;
    }
    if (item.IsForged()) {
        parts.AddRefine();
        if (service == 12) {
            parts.Add(&ItemInfo::GetItemName);
            parts.Add(&ItemInfo::GetElementText);
            parts.Add(&ItemInfo::GetStarText);
            parts.AddMaker();
        } else if (service == 14) {
            parts.Add(&ItemInfo::GetStarText);
            parts.Add(&ItemInfo::GetItemName);
            parts.Add(&ItemInfo::GetElementText);
            parts.AddMaker();
        } else {
            parts.Add(&ItemInfo::GetStarText);
            parts.AddMaker();
        }
        // Repeats the last end, directly after the maker in all three orders. With 12 bytes of
        // text so far, the ends finish 12, 12.
        if (extraBoundary) parts.AddEmpty();
        if (service != 12 && service != 14) {
            parts.Add(&ItemInfo::GetElementText);
            parts.Add(&ItemInfo::GetItemName);
        }
        return;
    }
    parts.AddRefine();
    parts.Add(&ItemInfo::GetItemName);
    parts.AddSlots(withSlots);
}

void InstallItemNameComposer() {
    // The builder's integer option becomes a flag here: any value but 0 asks for the slots.
    SetItemNamePartsBuilder([](UIFrameWnd* window, const ItemInfo& item, bool wrapped, int option,
                               ItemNameParts& out) { ComposeItemNameParts(window, item, wrapped, option != 0, out); });
}

}  // namespace tal::ui
