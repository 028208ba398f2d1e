#pragma once
// Deals a word opens: "!pointshop" the cash-point shop of the account's two
// balances, "!convert" the conversion of the bag's blades into florin,
// "!cashshop" the cash shop as an NPC opens it, "!topup N" N cash more
// (1 to 1,000) told to the open shop. Every purchase and conversion is
// checked against the offer, the bag and the balances; a refused one
// changes nothing.
#include "PracticeItems.h"
#include "PracticeScenarioWords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kPointShopGoods = 0x0287;
inline constexpr uint16_t kPointShopPurchase = 0x0288;
inline constexpr uint16_t kConversionList = 0x07E3;
inline constexpr uint16_t kConversionRequest = 0x07E4;
inline constexpr uint16_t kCashShopBalances = 0x08D3;
inline constexpr uint16_t kCashShopOpenedByNpc = 0x0A2B;
inline constexpr uint16_t kDealResult = 0x00CA;
inline constexpr int32_t kConversionPrice = 300;
inline constexpr int32_t kMostTopUp = 1000;
inline constexpr uint32_t kMostCash = 1000000;

// What one connection was offered: the point shop open, the conversion's kind (0: none).
struct DealWordSession {
    bool pointShopOpen = false;
    uint32_t conversionKind = 0;
};

ScenarioReply OpenPointShop(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply OpenConversion(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply OpenCashShopByNpc(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);
ScenarioReply TopUp(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument);

struct DealAnswer {
    std::vector<std::vector<uint8_t>> toPlayer;
    bool changed = false;  // the bag, purse or balances
};
// 0x0288 and 0x07E4, each answered once for its offer.
DealAnswer AnswerDeal(uint16_t id, ScenarioPlayer& player, DealWordSession& session, const uint8_t* packet, int length);

}  // namespace tal::practice
