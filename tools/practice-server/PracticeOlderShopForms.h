#pragma once
// The shop packets an older server speaks on the second map: another
// player's shop list under its older id, the short sale and purchase notices,
// and the buying store set up without a chosen cell (the request is opened
// on a free cell beside the owner, as the placed stores are) and shown to its
// owner in the older own-list form.
#include "PracticePlacedShop.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tal::practice::older {

inline constexpr uint16_t kShopList = 0x0133;
inline constexpr uint16_t kSoldShort = 0x0137;
inline constexpr uint16_t kBuyingSetup = 0x0810;
inline constexpr uint16_t kBuyingOpen = 0x0811;
inline constexpr uint16_t kBuyingOpened = 0x0813;
inline constexpr uint16_t kBoughtShort = 0x081B;

// A visitor's list (0x0800) under the older id; any other list unchanged.
std::vector<uint8_t> ShopList(std::vector<uint8_t> list);
// 0x09E5 as 0x0137 (index, amount) and 0x09E6 as 0x081B (item, amount,
// price); anything else unchanged.
std::vector<uint8_t> SaleNotice(const std::vector<uint8_t>& notice);
// The set-up of a buying store that opens where its owner stands.
std::vector<uint8_t> BuyingSetup();
// 0x0811 in the placed store's request form (0x0A92) on the cell given; empty
// for a cancel (open flag 0) or a request that cannot be read.
std::vector<uint8_t> AsPlacedBuyingRequest(const uint8_t* packet, int length, int x, int y);
// The owner's list of an open buying store (0x0813).
std::vector<uint8_t> OwnBuyingList(const placed::PlacedShop& shop);

}  // namespace tal::practice::older
