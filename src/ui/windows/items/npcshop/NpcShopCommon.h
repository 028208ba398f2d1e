#pragma once
// What the NPC deal windows share: the snapped sizes of the lists and carts,
// the price and total texts in florin or cash, the dragged item as a record,
// refusal lines and the replay-record walk.
#include "script/ItemInfo.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class UIWindow;
struct UIDragRecord;

namespace tal::npcshop {

inline constexpr int kShopListWnd = 22;
inline constexpr int kPurchaseWnd = 23;
inline constexpr int kSellWnd = 24;
inline constexpr int kItemInfoWnd = 12;
inline constexpr int kItemCountWnd = 15;
inline constexpr int kTradeWnd = 31;
inline constexpr int kConvertListWnd = 160;
inline constexpr int kConvertCartWnd = 161;
inline constexpr int kParaShopWnd = 254;
inline constexpr int kParaCartWnd = 255;
inline constexpr int kParaResultWnd = 256;

// Game-mode messages.
inline constexpr int kModeEndDrag = 18;
inline constexpr int kModeBuy = 34;
inline constexpr int kModeSell = 35;
inline constexpr int kModeEndDeal = 40;
inline constexpr int kModeCashBuy = 249;
inline constexpr int kModeParaBuy = 262;
inline constexpr int kModeParaBuyByIndex = 263;
inline constexpr int kModeConvert = 266;
inline constexpr int kModeConvertCancel = 267;
inline constexpr int kModeParaClose = 292;

// Window messages.
inline constexpr int kMsgControl = 6;
inline constexpr int kMsgAskCount = 13;
inline constexpr int kMsgResize = 14;
inline constexpr int kMsgRebuild = 23;
inline constexpr int kMsgItemInfo = 24;
inline constexpr int kMsgLayout = 34;
inline constexpr int kMsgMode = 36;
inline constexpr int kMsgDrop = 38;
inline constexpr int kMsgRestore = 123;

inline constexpr int kButtonOk = 169;
inline constexpr int kButtonCancel = 170;
inline constexpr int kDragAllBoxId = 198;
inline constexpr int kYes = 172;

inline constexpr int kDragShopList = 3;
inline constexpr int kDragPurchase = 4;
inline constexpr int kDragSell = 5;

// No list entry or purchase holds more of one item.
inline constexpr int32_t kMaxStack = 30000;
inline constexpr int kUnitWordMsg = 588;  // the unit word after a count
inline constexpr int kCashWordMsg = 1307;
inline constexpr uint32_t kRefusalColour = 0x0000FF;
inline constexpr const char* kPortalCoin = "Pona";

// A list or cart size asked for by a grip: widths 248, 280 or 312, heights
// 120 + 32 k up to 312.
int SnapWidth(int wanted);
int SnapHeight(int wanted);

std::string Thousands(int64_t value);
// The unit after a price: "Z", or in cash mode a letter by service.
const char* PriceLetter(bool cash);
// The word after a price: "Florin", or in cash mode a word by service.
std::string CurrencyWord(bool cash);
// " %s %s" or " %d -> %s %s" when the deal price differs.
std::string PriceText(const ItemInfo& item, const std::string& unit);
// "Total : %s Florin" or its cash form.
std::string TotalText(int64_t total, bool cash);

// The item the drag carries, as the lists keep it.
ItemInfo ItemFromDrag(const UIDragRecord& drag);
UIDragRecord* CurrentDrag();
bool TradeOpen();
bool ReplayPlaying();
bool DragAll();
void SetDragAll(int value);
int ModeMsg(int msg, intptr_t a = 0, intptr_t b = 0);
void BeginDrag(int kind, const ItemInfo& item, int count);

// The chat window brought up, then the line in the colour.
void ChatLine(const std::string& text, uint32_t colour = kRefusalColour);
void SendTo(int windowId, int msg, intptr_t a = 0, intptr_t b = 0);
UIWindow* Make(int windowId);
// Window 12 told about the item (flag 0: the same item again closes it).
void ShowItemInfo(const ItemInfo& item, int flag);
// The tool tip at the cell's corner in the item's name colour.
void ShowItemBalloon(UIWindow& window, int x, int y, const ItemInfo& item, const std::string& text);

// Walks replay records after the first (whose tag must be beginTag); visit
// answers true to stop. False when the first tag differs. Lengths that run
// past the buffer end the walk.
bool WalkRecords(std::span<const uint8_t> bytes, uint16_t beginTag,
                 const std::function<bool(uint16_t, std::span<const uint8_t>)>& visit);
std::vector<uint8_t> EmptyRecords(std::initializer_list<uint16_t> tags);

}  // namespace tal::npcshop
