// Item kinds, class numbers, name colours and image paths used with the
// item lists.
#include "gamestate/CGameState.h"
#include "script/ItemTables.h"

#include <algorithm>

namespace {

// "유저인터페이스\\item\\", "아이템\\" and the default sprite "사과".
constexpr const char* kItemBmpFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\";
constexpr const char* kItemSprFolder = "\xBE\xC6\xC0\xCC\xC5\xDB\\";
constexpr const char* kDefaultSprName = "\xBB\xE7\xB0\xFA";

// The id text goes into a scratch ItemInfo so that GetItemId reads the number out of it. A null
// name in the table becomes "", so the callers may build a string from the result or test its
// first character.
const char* ResourceNameOf(const std::string& idText, bool identified) {
    ItemInfo probe;
    probe.itemId = idText;
    const ITEM_DESC* desc = GetItemTableEntry(probe.GetItemId());
    const char* name = identified ? desc->identifiedResName : desc->unidentifiedResName;
    return name ? name : "";
}

}  // namespace

bool CGameState::IsKind4To15(int32_t type) {
    return (type >= 4 && type <= 15) && type != 6 && type != 7 && type != 10;
}

bool CGameState::IsKind18(int32_t type) { return type == 18; }

bool CGameState::IsKind0To2Or18(int32_t type) { return (type >= 0 && type <= 2) || type == 18; }

// Together with IsKind4To15 and IsKind0To2Or18 this splits the kinds 0 to 19 with no overlap: kind
// 5 belongs to the first, kind 18 to the second and kind 6 here.
bool CGameState::IsOtherKind3To19(int32_t type) {
    switch (type) {
    case 3:
    case 6:
    case 7:
    case 10:
    case 16:
    case 17:
    case 19: return true;
    default: return false;
    }
}

bool CGameState::IsId9001To9499(int32_t itemId) { return itemId >= 9001 && itemId <= 9499; }

int32_t CGameState::GetItemClassNum(int32_t itemId) {
    // Ids in these ranges answer -1 without a table lookup: 28998 gives -1, while 28999 is looked
    // up. ChangeOwnLook takes -1 for a left-hand item as the sign of a shield.
    if ((itemId >= 2101 && itemId <= 2199) || (itemId >= 28901 && itemId <= 28998) ||
        (itemId >= 460000 && itemId <= 469999))
        return -1;
    return GetItemTableEntry(itemId)->classNum;
}

uint32_t CGameState::GetItemNameColor(const ItemInfo& item) {
    // The order of the tests is the priority. An unidentified item is grey whatever cards or
    // binding it has, and a card colour other than 0 hides the yellow of a bindWord of 2.
    if (!item.identified) return 0xFFAAAAAA;
    if (uint32_t card = item.GetCardColour(); card != 0) return card;
    return item.bindWord == 2 ? 0xFFFFFF00 : 0xFFFFFFFF;
}

size_t CGameState::GetItemBmpPath(const std::string& idText, std::string& path, bool identified) {
    return MakeItemBmpPath(ResourceNameOf(idText, identified), path);
}

// Replaces whatever path held and returns its new length. An empty resource name gets no default
// here, unlike in GetItemSprPath, and leaves just the folder and ".bmp".
size_t CGameState::MakeItemBmpPath(const std::string& resourceName, std::string& path) {
    path = kItemBmpFolder + resourceName + ".bmp";
    return path.size();
}

std::string CGameState::GetItemSprPath(const std::string& idText, bool identified) {
    const char* name = ResourceNameOf(idText, identified);
    // The result has no file extension; the caller has to add one.
    return std::string(kItemSprFolder) + (*name ? name : kDefaultSprName);
}

bool CGameState::IsDigitText(std::string& text) {
    const size_t length = text.size();
    // The caller's text is changed even when the answer is false. Commas go and spaces at the end
    // restore the old length, so "1,234" becomes "1234 " and passes; "-5" fails on the minus sign,
    // and an empty text passes.
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    text.resize(length, ' ');
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == ' '; });
}
