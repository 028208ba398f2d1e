#pragma once
// Shops set on a cell of the map: "!shop" opens the set-up of a shop that
// sells stacks from the bag, "!buyshop" that of a buying store. The server
// checks the chosen cell and the request, puts the shop on the cell as an
// actor with its sign, and re-checks every purchase and sale against what
// the shop still holds.
#include "PracticeItems.h"
#include "PracticeVending.h"
#include "network/GamePackets.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tal::practice::placed {

constexpr uint16_t kOpenVending = 0x0A7F, kCancelVending = 0x0A8C, kOpenBuying = 0x0A92, kCancelBuying = 0x0A94,
                   kSellToBuying = 0x0819, kCloseShop = 0x0A80;
constexpr uint8_t kVendingSlots = 5, kBuyingSlots = 3;
// The answers to an open request, as the set-up window reads them.
constexpr uint8_t kOpened = 0, kCorrect = 1, kTooClose = 2, kCellRefused = 3;

bool IsShopWord(const std::string& line);
bool IsBuyShopWord(const std::string& line);
inline bool IsPlacedShopPacket(uint16_t id) {
    return id == kOpenVending || id == kCancelVending || id == kOpenBuying || id == kCancelBuying || id == kCloseShop;
}

struct PlacedShop {
    struct Want {
        uint32_t itemId = 0;
        int32_t count = 0;
        int32_t price = 0;
    };
    uint32_t id = 0;  // the shop's actor on the map, also its owner id in the shop packets
    uint32_t ownerAccount = 0;
    std::string ownerName;
    bool buying = false;
    int x = 0, y = 0;
    PracticeStall stall;  // a selling shop's goods, taken out of the owner's bag
    int32_t florinLimit = 0;  // a buying store's florin still to spend
    std::vector<Want> wants;  // what a buying store still takes
    bool Empty() const { return buying ? wants.empty() || florinLimit <= 0 : !stall.open; }
};

// The set-ups: 0x0A7E with the bag's positions that may be sold, 0x0A93.
std::vector<uint8_t> VendingSetup(const PracticeItems& bag);
std::vector<uint8_t> BuyingSetup();

// 0 when the cell may take a shop, else kTooClose or kCellRefused.
using CellCheck = std::function<uint8_t(int x, int y)>;

struct OpenAnswer {
    uint8_t result = kCorrect;
    std::optional<PlacedShop> shop;
};
// 0x0A7F: the wares must lie in the bag (not worn) in the counts asked, at
// prices of 1 to 1,000,000,000; on success they leave the bag for the shop.
OpenAnswer OpenVending(const uint8_t* packet, int length, PracticeItems& bag, uint32_t shopId, const CellCheck& cell);
// 0x0A92: 1 to 9,999 of each item (once each), prices of 1 to 99,990,000,
// and a florin limit the owner holds that covers every price.
OpenAnswer OpenBuying(const uint8_t* packet, int length, int32_t ownerFlorin, uint32_t shopId, const CellCheck& cell);
// 0x0A81 for a selling shop (100) or a buying store (101).
std::vector<uint8_t> OpenResult(bool buying, uint8_t result);

// The shop's actor and the sign over it.
tal::net::ActorInfo ShopActor(const PlacedShop& shop, int16_t job);
std::vector<uint8_t> Sign(const PlacedShop& shop);
// What a visitor sees: a selling shop's goods (0x0800), a buying store's wants (0x0A91).
std::vector<uint8_t> List(const PlacedShop& shop);
// What the owner sees of the open shop (0x0A8D or 0x0A91 marked as the
// owner's): the owner's window with the button that closes the shop.
std::vector<uint8_t> OwnList(const PlacedShop& shop);

struct SaleAnswer {
    bool done = false;
    std::vector<std::vector<uint8_t>> bought;  // 0x09E6 per entry, for the owner's log
};
// 0x0819 from a player selling to a buying store: every entry checked
// first (the item at its position in the seller's bag, wanted, counts,
// the florin left), then goods and florin move. Not done: nothing moved.
SaleAnswer SellTo(PlacedShop& shop, PracticeItems& sellerBag, int32_t& sellerFlorin, PracticeItems* ownerBag,
                  int32_t& ownerFlorin, uint32_t sellerCharId, uint32_t now, const uint8_t* packet, int length);

// 0x0A80, the owner's close: the shop id it names, 0 for a packet of
// another length.
uint32_t ClosedShopId(const uint8_t* packet, int length);
// A selling shop's unsold goods go back to the owner's bag.
void ReturnGoods(PlacedShop& shop, PracticeItems& ownerBag);

}  // namespace tal::practice::placed
