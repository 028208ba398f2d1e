#pragma once
// What the four barter windows share: their grips, bars and buttons, the
// refusals they print, the player's free weight and the need tool tips.
#include <cstdint>
#include <map>
#include <string>

class UIFrameWnd;
class UIItemBaseWnd;
class UIResizer;
class UIScrollBar;
class UIWindow;
struct ItemInfo;

namespace tal::barter_ui {

inline constexpr int kItemCountWindow = 15;
inline constexpr int kExchangeWindow = 31;
inline constexpr int kBarterMarket = 334;
inline constexpr int kBarterCart = 335;
inline constexpr int kExpandedMarket = 341;
inline constexpr int kExpandedCart = 342;

inline constexpr int kMsgControl = 6;
inline constexpr int kMsgResize = 14;
inline constexpr int kMsgRebuild = 23;
inline constexpr int kMsgLayout = 34;
inline constexpr int kMsgDrop = 38;
inline constexpr int kBuyControl = 169;
inline constexpr int kCancelControl = 170;

// Game-mode messages.
inline constexpr int kEndDrag = 18;
inline constexpr int kCloseDeal = 40;
inline constexpr int kBarterPurchase = 308;
inline constexpr int kExpandedPurchase = 321;

// Drag kinds.
inline constexpr int kDragOffer = 31;
inline constexpr int kDragCartEntry = 4;
inline constexpr int kDragExpandedCartEntry = 32;

inline constexpr int kMostOfOneItem = 30000;
inline constexpr uint32_t kRed = 0x000000FF;
inline constexpr uint32_t kColourKey = 0xFFFF00FF;

// A 16 x 16 grip of that kind at the bottom-right corner.
UIResizer* MakeGrip(UIWindow& parent, int kind);
// A vertical bar at (width - 15, 14).
UIScrollBar* MakeBar(UIWindow& parent, int length);

// The item-list frame of a barter list: side tiles and the list's
// background down to the button bar, the bar, and an empty cell at the
// start of every row of rowHeight pixels.
void DrawListFrame(UIFrameWnd& window, int rowCount, int rowHeight);
// The plain lists' resize to an already snapped size; the grip, bar and
// row count follow.
void ResizeBarterList(UIItemBaseWnd& window, int w, int h, int bottomSpace);

// Window-manager message 3 (the chat window up) when asked, then a red line.
void Refuse(int message, bool chatFirst);
void RefuseWith(int message, int64_t value, bool chatFirst);
// The game mode's message, or nothing outside it.
void ToGameMode(int message);

bool InTrade();
// Equipment-like items and type 18 move one unit at a time.
bool OneAtATime(int type);
// The carry weight left, less what the cart weighs, truncated.
int FreeWeight(float cartWeight);
int32_t HeldFlorin();
// Whether count units of that unit weight still fit.
bool WeightFits(int unitWeight, float cartWeight, int count);

// The item's identified name from the item table.
std::string ItemTableName(int32_t itemId);
// Message 3553 filled with a name and an amount.
std::string NeedLine(const std::string& name, int64_t amount);
// Opens the item information window with that item.
void ShowItemInfo(const ItemInfo& item);
// Balloon at a point of a window, in a colour (-1: the default).
void ShowBalloon(UIWindow& window, const std::string& text, int x, int y, uint32_t colour);

// How many inventory entries a purchase adds beyond what the character
// holds now, counted the way the purchase checks count them.
int UsedSlots();
int SlotLimit();
// An item id text as a number, 0 when it is none.
int32_t IdOf(const std::string& idText);
// The count of the first inventory item with that id, 0 when none.
int32_t InventoryCountOf(int32_t itemId);

// The slots a cart's purchase leaves taken: one more for each entry that
// moves one at a time or that the bag holds none of, as the cart judges it.
template <typename Entries, typename HoldsNone>
int SlotsAfterPurchase(const Entries& cart, HoldsNone holdsNone) {
    int used = UsedSlots();
    for (const auto& e : cart)
        if (OneAtATime(e.type) || holdsNone(e)) ++used;
    return used;
}

// Whether any item id, the cart's counts summed by id text, would pass the
// most of one item once bought.
template <typename Entries>
bool PassesMostOfOneItem(const Entries& cart) {
    std::map<std::string, int64_t> chosen;
    for (const auto& e : cart) chosen[e.itemId] += e.count;
    for (const auto& [idText, total] : chosen)
        if (InventoryCountOf(IdOf(idText)) + total > kMostOfOneItem) return true;
    return false;
}

}  // namespace tal::barter_ui
