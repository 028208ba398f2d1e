#pragma once
// The practice map's merchant: talking to her offers buy or sell; buying
// lists her goods, selling lists what of the bag she takes at half price.
// Every purchase and sale is checked again here (money, counts, the bag's
// room) before the bag changes; the client's checks are only a courtesy.
#include "PracticeItems.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint32_t kMerchantGid = 30005;
inline constexpr int kMerchantX = 40;
inline constexpr int kMerchantY = 46;
inline constexpr const char* kMerchantName = "Odalys the Merchant";
inline constexpr uint16_t kMerchantTalk = 0x0090;
inline constexpr uint16_t kMerchantChoice = 0x00C5;
inline constexpr uint16_t kMerchantBuy = 0x00C8;
inline constexpr uint16_t kMerchantSell = 0x00C9;
// The para-shop keeper beside her sells from a small stock, by index.
inline constexpr uint32_t kParaKeeperGid = 30006;
inline constexpr int kParaKeeperX = 38;
inline constexpr int kParaKeeperY = 46;
inline constexpr const char* kParaKeeperName = "Brannoc the Stockkeeper";
inline constexpr uint16_t kParaBuy = 0x09D6;
inline constexpr uint16_t kParaBuyByIndex = 0x0AAA;
inline constexpr uint16_t kParaClose = 0x09D8;

struct MerchantGood {
    uint32_t itemId;
    uint8_t type;
    int32_t price;
};

const std::vector<MerchantGood>& MerchantGoods();

// Packets the merchant answers with; the bag and money may have changed.
struct MerchantReply {
    std::vector<std::vector<uint8_t>> packets;
    bool bagChanged = false;
};

// True when the request is the merchant's or the keeper's: a talk to one of
// them, a choice, a purchase, a sale or the para shop's requests.
bool IsMerchantRequest(uint16_t id, const uint8_t* packet, size_t length);
MerchantReply AnswerMerchant(PracticeItems& bag, const uint8_t* packet, size_t length);

}  // namespace tal::practice
