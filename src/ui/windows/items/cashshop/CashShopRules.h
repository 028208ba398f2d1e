#pragma once
// The cash shop's rules that need no window: the purchase request, the free
// points typed by the player, the cart total, the search over the ordinary
// tabs and the tab kept in the registry.
#include "script/ItemInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class CGameState;

namespace tal::cashshop {

inline constexpr uint16_t kPurchaseRequest = 0x0848;
inline constexpr size_t kMaxRequestBytes = 2048;
inline constexpr int kTabCount = 11;
inline constexpr int kLimitedTab = 9;
inline constexpr int kSearchTab = 10;
inline constexpr int kLastOrdinaryTab = 7;

// The purchase of the cart with points: {u16 id, u16 length, u16 n, u32
// points, n x {u32 item id, u32 amount, u16 server tab}}. Empty for an empty
// cart or past kMaxRequestBytes.
std::vector<uint8_t> BuildPurchaseRequest(const std::vector<ItemInfo>& cart, int32_t points);

// Sum of price x count; 64 bits, so eight entries of large prices cannot wrap.
int64_t CartTotal(const std::vector<ItemInfo>& cart);

enum class PointsCheck { kOk, kNotDigits, kOverBalance, kOverTotal };
// The points-to-use text: decimal digits only (at most ten), no more than the
// free balance and no more than the cart total.
PointsCheck ReadFreePoints(const std::string& text, int64_t freeBalance, int64_t cartTotal, int32_t& points);

// Every good of tabs 0..7 whose name holds the text (bytes as they are), each
// item id once, in tab order. Ids are kept in a hash set: no list is walked
// per good.
std::vector<ItemInfo> SearchOrdinaryTabs(const CGameState& state, const std::string& text);

// The tab the player last chose, under one registry value; false when none is kept.
bool ReadSavedTab(int& tab);
void WriteSavedTab(int tab);

}  // namespace tal::cashshop
