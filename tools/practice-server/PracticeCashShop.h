#pragma once
// The practice server's cash shop: the menu's cash-shop icon opens it with
// goods on several tabs, a limited sale and the account's two balances
// (cash and free cash). A purchase is checked again here against the
// server's own list: the goods, their tabs, the amounts, the stock and both
// balances; a refused one changes nothing.
#include "PracticeItems.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kCashShopTabOpen = 0x0B6D;   // u32 tab
inline constexpr uint16_t kCashShopOpenedOld = 0x0845;  // u32 cash, u32 points
inline constexpr uint16_t kCashShopPurchase = 0x0848;
inline constexpr uint16_t kCashShopClose = 0x084A;
inline constexpr uint16_t kCashShopSaleList = 0x0B4C;

struct CashGoods {
    uint32_t itemId = 0;
    uint32_t price = 0;
    uint16_t tab = 0;      // the tab word the goods come back with
    uint8_t type = 0;      // the item kind the bag keeps
    int32_t stock = 0;     // limited goods only
    int32_t sold = 0;
    uint32_t saleStart = 0, saleEnd = 0;
};

// True for an answer to a purchase that was paid.
inline bool CashPurchasePaid(const std::vector<uint8_t>& answer) {
    return answer.size() >= 8 && answer[6] == 0 && answer[7] == 0;
}

class PracticeCashShop {
public:
    PracticeCashShop();
    // The goods lists of every tab, then the shop opened at the tab (older:
    // opened in the older form, which names no tab).
    std::vector<std::vector<uint8_t>> Open(const uint8_t* packet, size_t length, bool older = false) const;
    // The limited sale's list.
    std::vector<uint8_t> SaleList() const;
    // The answer to a purchase; the goods go to items when it is paid.
    std::vector<uint8_t> Buy(const uint8_t* packet, size_t length, PracticeItems& items);

    const std::vector<CashGoods>& Goods() const { return goods_; }
    uint32_t cash = 5000;
    uint32_t freeCash = 1200;

private:
    std::vector<CashGoods> goods_;
};

}  // namespace tal::practice
