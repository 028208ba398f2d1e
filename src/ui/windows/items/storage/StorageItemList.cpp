/*
 * Builds the item lists of the storage, category and search windows, and sorts and filters them.
 * CollectStorageItems fills a list from the storage in the game state, CategoryOf and ItemFlagOf
 * decide what belongs in it, and ComposeSortNames then overwrites the extraText of each entry with
 * its drawn name. Sorting and filtering compare that text alone and compose it again on each call,
 * so they can be run in either order.
 */
#include "ui/windows/items/storage/StorageItemList.h"

#include "gamestate/CGameState.h"
#include "platform/CodePage.h"
#include "script/CItemInfoMgr.h"
#include "ui/framework/ItemNameParts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tal::storage {
namespace {

// Indexed by category. The last id breaks the run, so a category cannot be found by subtracting
// 146 from a window id.
constexpr int kWindowIds[kCategoryCount] = {146, 147, 148, 149, 150, 151, 152, 309};

// char_traits<char> compares as unsigned characters, the shorter first
// when one name starts the other.
bool NameLess(const ItemInfo& a, const ItemInfo& b) { return a.extraText.compare(b.extraText) < 0; }

}  // namespace

int CategoryWindowId(int category) {
    return category >= 0 && category < kCategoryCount ? kWindowIds[category] : -1;
}

int CategoryOfWindow(int windowId) {
    for (int c = 0; c < kCategoryCount; ++c)
        if (kWindowIds[c] == windowId) return c;
    return -1;
}

// The flag outranks the kind: kind 4 gives category 2 with flag 0 but category 4 with flag 1. No
// kind leads to 4 by itself.
int CategoryOf(int kind, int32_t itemFlag) {
    if (itemFlag != 0) return kFlaggedCategory;
    switch (kind) {
        case 0: case 1: case 2: return 0;
        case 18: return 1;
        case 4: case 11: case 12: case 13: case 14: return 2;
        case 5: case 8: case 9: case 15: return 3;
        case 10: case 16: case 17: case 19: return 5;
        case 6: return 6;
        case 3: case 7: return 7;
        default: return -1;
    }
}

int32_t ItemFlagOf(const ItemInfo& item) {
    CItemInfoMgr* table = CItemInfoMgr::GetInstance();
    if (!table || item.itemId.empty()) return 0;
    // strtol reports overflow through errno but does not reset it, so a leftover error would
    // reject a good id.
    errno = 0;
    char* end = nullptr;
    const long id = std::strtol(item.itemId.c_str(), &end, 10);
    // The whole text has to be a number: "501" passes, while "501x" leaves end at the x and gives
    // 0. The range test matters where long is wider than 32 bits.
    if (errno != 0 || end == item.itemId.c_str() || *end != '\0' || id < INT32_MIN || id > INT32_MAX) return 0;
    return table->GetItemFlag(static_cast<int32_t>(id));
}

void CollectStorageItems(std::list<ItemInfo>& out, int category) {
    out.clear();
    // Walked in place: a position look-up per item would make a large storage quadratic.
    for (const ItemInfo& item : GetGameState().m_itemLists.storage) {
        if (item.index == 0) continue;
        // An unflagged item of a kind in no category gets -1 and matches none of the categories 0
        // to 7, but kAllCategories still lists it.
        if (category == kAllCategories || CategoryOf(item.type, ItemFlagOf(item)) == category) out.push_back(item);
    }
}

bool ComposeSortNames(std::list<ItemInfo>& items, UIFrameWnd* window) {
    if (items.empty()) return false;
    for (ItemInfo& item : items) item.SetExtraText(tal::ui::BuildItemNameParts(window, item, true, 0).text);
    return true;
}

void SortByNameAscending(std::list<ItemInfo>& items, UIFrameWnd* window) {
    if (!ComposeSortNames(items, window)) return;
    items.sort(NameLess);  // a stable merge sort
}

void SortByNameDescending(std::list<ItemInfo>& items, UIFrameWnd* window) {
    SortByNameAscending(items, window);
    items.reverse();
}

bool FilterByName(std::list<ItemInfo>& items, const std::string& text, UIFrameWnd* window) {
    if (!ComposeSortNames(items, window)) return false;
    items.remove_if([&](const ItemInfo& item) { return item.extraText.find(text) == std::string::npos; });
    return true;
}

bool ContainsMultibyte(const std::string& text, const std::string& needle, int codePage) {
    if (needle.empty()) return true;
    const int n = static_cast<int>(text.size());
    for (int at = 0; at < n;) {
        // Near the end of the text fewer bytes than the needle are left, and the shorter piece
        // compares as unequal.
        if (text.compare(static_cast<size_t>(at), needle.size(), needle) == 0) return true;
        // Moves by a whole character, so a one-byte needle equal to the second byte of a
        // double-byte character is not found there. The step has to be at least 1 for the loop to
        // end.
        at += tal::platform::CharBytes(codePage, text.data() + at, n - at);
    }
    return false;
}

bool FilterByNameMultibyte(std::list<ItemInfo>& items, const std::string& text, int codePage, UIFrameWnd* window) {
    if (!ComposeSortNames(items, window)) return false;
    items.remove_if([&](const ItemInfo& item) { return !ContainsMultibyte(item.extraText, text, codePage); });
    return true;
}

}  // namespace tal::storage
