#pragma once
// What the cart, the sale stock, the shops and the sale log share: their
// grip and scroll bar, the size rule of their grips, the item balloon and
// description, chat lines, buttons and the open-time text.
#include "script/ItemInfo.h"

#include <cstdint>
#include <string>

class UIItemBaseWnd;
class UIWindow;
struct UIWndInfo;

namespace tal::vending {

// Window ids of the player-shop family and their neighbours.
constexpr int kInventoryWnd = 8;
constexpr int kItemDescriptionWnd = 12;
constexpr int kNpcDialogWnd = 16;
constexpr int kNpcChoiceWnd = 17;
constexpr int kExchangeWnd = 31;
constexpr int kStorageWnd = 33;
constexpr int kCartWnd = 40;
constexpr int kVendingSetupWnd = 41;
constexpr int kVendingStockWnd = 42;
constexpr int kVendingShopWnd = 43;
constexpr int kVendingPurchaseWnd = 44;
constexpr int kVendingOwnShopWnd = 45;
constexpr int kBuyingSetupWnd = 174;
constexpr int kBuyingStockWnd = 175;
constexpr int kBuyingOwnShopWnd = 176;
constexpr int kBuyingShopWnd = 177;
constexpr int kBuyingSellWnd = 178;
constexpr int kBuyingSellStockWnd = 179;
constexpr int kPurchaseConfirmWnd = 230;
constexpr int kVendingLogWnd = 257;
constexpr int kBuyingLogWnd = 258;

// Window messages.
constexpr int kMsgControl = 6;
constexpr int kMsgAskCount = 13;
constexpr int kMsgResize = 14;
constexpr int kMsgRebuild = 23;
constexpr int kMsgShowItem = 24;
constexpr int kMsgOwner = 28;
constexpr int kMsgLayout = 34;
constexpr int kMsgCaption = 36;
constexpr int kMsgDropped = 38;
constexpr int kMsgCounters = 55;
constexpr int kMsgLimit = 119;
constexpr int kMsgRestore = 123;

// Game-mode messages.
constexpr int kModeEndDrag = 18;
constexpr int kModeEndDeal = 40;
constexpr int kModeInventoryToCart = 76;
constexpr int kModeCartToInventory = 77;
constexpr int kModeStorageToCart = 78;
constexpr int kModeCartToStorage = 79;
constexpr int kModeCloseVending = 81;
constexpr int kModeBuyFromVending = 83;
constexpr int kModeCloseBuyingStore = 270;
constexpr int kModeSellToBuyingStore = 273;
constexpr int kModeCloseTimedShop = 301;

// Drag kinds.
constexpr int kDragInventory = 1;
constexpr int kDragStorage = 6;
constexpr int kDragCart = 9;
constexpr int kDragVendingSetup = 10;
constexpr int kDragVendingStock = 11;
constexpr int kDragViewedShop = 12;
constexpr int kDragPurchaseCart = 13;
constexpr int kDragBuyingSetup = 19;
constexpr int kDragBuyingStock = 20;
constexpr int kDragSellCart = 21;
constexpr int kDragSellStock = 22;

// Controls.
constexpr int kOkControl = 169;
constexpr int kCancelControl = 170;
constexpr int kCloseControl = 186;
constexpr int kCheckControl = 198;
constexpr int kCloseShopControl = 491;

constexpr uint32_t kRed = 0x0000FF;
constexpr int32_t kMostOfOne = 30000;
constexpr int64_t kMostFlorin = 2147483647;
constexpr int kPlaceholderNameMsg = 581;

// The grip (kind 7 or 3) at the bottom-right corner and the bar down the
// right edge, both held by the base.
void MakeGripAndBar(UIItemBaseWnd& window, int kind);
// Grip and bar moved to the window's size.
void PlaceGripAndBar(UIItemBaseWnd& window);
// The cart's, stock's and own shop's grip rule: width 248/280/312, height
// 120 + 32 k up to 216; answers whether the size changed.
bool SnapMerchantSize(UIItemBaseWnd& window, int wantedWidth, int wantedHeight);
// The snapped width of a grip request: clamped to low..high, then 280 plus
// whole 32-pixel steps.
int SnapWidth(int wanted, int low, int high);
// 120 + whole 32-pixel steps, the request clamped to 120..most.
int SnapHeight(int wanted, int most);
// Message 34: the record (its kind's default when it does not fit) sizes
// and places the window.
void ApplyLayout(UIItemBaseWnd& window, UIWndInfo* record, const char* kind);
void StoreLayout(const UIWindow& window, UIWndInfo* record);

bool ReplayPlaying();
bool IsOpen(int windowId);
void CloseWindow(int windowId);
int ModeMsg(int message, intptr_t a = 0, intptr_t b = 0);
void EndDrag();
// A red (or other) chat line of a message-table text.
void ChatLine(const std::string& text, uint32_t colour = kRed);
std::string Thousands(int64_t value);
// The item's description window.
void ShowDescription(const ItemInfo& item);
// A balloon at the window point's cell corner, in the item's name colour.
void ShowItemBalloon(UIWindow& window, int px, int py, const std::string& text, const ItemInfo& item);
// "%s %d %s" (name, count, unit word), or the options text for items with
// random options.
std::string CountBalloonText(const ItemInfo& item, int optionsMsg);
// Days, hours, minutes and seconds of the time left, as message 2927 says them.
std::string RemainingTimeText(int64_t remainingMs);
// Black while more than a minute is left, red in the last.
uint32_t RemainingTimeColour(int64_t remainingMs);
uint32_t NowMs();
// The one-column windows' frame: title bar, the body in the list colour
// with its side edges, one slot per row at x 40 and the button bar.
void DrawListFrame(UIItemBaseWnd& window);
// The list's rows for the window's height; never below four.
int ListRows(int entries);

}  // namespace tal::vending
