#pragma once
// The practice server's carts and stalls: every character pulls a cart with
// a few wares, moves stacks between bag and cart, opens a stall from it and
// buys from another character's stall. The server checks what the client
// checked already: the stall, the counts and the buyer's florin.
#include "PracticeItems.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

struct PracticeStall {
    struct Ware {
        int16_t index = 0;
        int32_t count = 0;
        int32_t price = 0;
    };
    PracticeStall();
    PracticeItems cart;
    bool open = false;
    std::string title;
    uint32_t shopId = 0;
    std::vector<Ware> wares;
};

namespace vending {

constexpr uint16_t kToCart = 0x0126, kFromCart = 0x0127, kView = 0x0130, kClose = 0x012E, kOpen = 0x01B2,
                   kBuy = 0x0801;
constexpr int32_t kCartMaxCount = 100, kCartMaxWeight = 8000;

inline bool IsVendingPacket(uint16_t id) {
    return id == kToCart || id == kFromCart || id == kView || id == kClose || id == kOpen || id == kBuy;
}

// The cart pulled (0x0ABD), its counts (0x0121) and its lists.
std::vector<std::vector<uint8_t>> CartPackets(const PracticeItems& cart);
// 0x0126 / 0x0127: a stack between bag and cart; false when nothing moved
// (or the stall is open: its wares stay where they are).
bool MoveStack(PracticeStall& stall, PracticeItems& bag, const uint8_t* packet, int length);
// 0x01B2: the stall opens with the wares the cart holds (or closes for the
// flag 0); false for a request that cannot be read or lists nothing held.
// Each opening, one of a stall already open too, has a shop id new in this run.
bool OpenStall(PracticeStall& stall, const uint8_t* packet, int length);
// The seller's own list (0x0136), the sign over the seller (0x0131) and its end (0x0132).
std::vector<uint8_t> OwnShopList(const PracticeStall& stall);
std::vector<uint8_t> ShopSign(uint32_t seller, const PracticeStall& stall);
std::vector<uint8_t> ShopSignGone(uint32_t seller);
// Another player's look at the stall (0x0800).
std::vector<uint8_t> ShopList(uint32_t seller, const PracticeStall& stall);
// The same list as a shop with a closing time (0x0A8D); the owner's copy
// (own) gives the owner's window its close-shop button.
std::vector<uint8_t> TimedShopList(uint32_t seller, const PracticeStall& stall, bool own);

struct Purchase {
    bool done = false;
    std::vector<uint8_t> refusal;          // 0x0135 to the buyer
    std::vector<std::vector<uint8_t>> sold;  // 0x09E5 per ware to the seller
};
// 0x0801 from a buyer of the given character id with the florin they hold:
// every ware is checked first, then the goods and florin move. One that
// names another list of the stall than its current one is refused.
Purchase Buy(PracticeStall& stall, uint32_t sellerAccount, PracticeItems& buyerBag, int32_t& buyerMoney,
             int32_t& sellerMoney, uint32_t buyerCharId, uint32_t now, const uint8_t* packet, int length);

}  // namespace vending
}  // namespace tal::practice
