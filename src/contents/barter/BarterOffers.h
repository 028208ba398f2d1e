#pragma once
// Reads the two barter offers the server sends (0x0B0E and 0x0B56). A list
// is outside input: one that is cut, or longer than its records, or whose
// counts claim more than the packet holds, is refused whole.
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "script/BarterItem.h"

#include <cstdint>
#include <vector>

namespace tal::barter {

constexpr uint16_t kBarterOffer = 0x0B0E;
constexpr uint16_t kExpandedBarterOffer = 0x0B56;
constexpr int kOfferHeader = 4;
constexpr int kOfferRecord = 25;
constexpr int kExpandedHeader = 8;
constexpr int kExpandedItemHead = 26;
constexpr int kCurrencyRecord = 12;

// packet: the whole packet, its id at 0; length: its framed length.
// False, with out empty, when the list is refused.
bool ReadBarterOffer(const uint8_t* packet, int length, std::vector<ItemCombineEntry>& out);
bool ReadExpandedBarterOffer(const uint8_t* packet, int length, std::vector<ExpandedBarterOfferItem>& out);

}  // namespace tal::barter
