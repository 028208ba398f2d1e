/*
 * Runs the point shop, the conversion of items into money, and the cash balances behind them. A
 * chat word opens a window and notes it in the player's DealWordSession; the client's later packet
 * comes through DealRequest to AnswerDeal, which uses that note up and passes the packet to
 * BuyWithPoints or Convert. Both check the whole request before they change the bag or the
 * balances, so a refused deal leaves no half-done work. The changed flag in the answer tells
 * DealRequest to save the holdings.
 */
#include "PracticeDealWords.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeCashShop.h"
#include "PracticeTrade.h"
#include "PracticeWordNumbers.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace tal::practice {
namespace {

using tal::net::ListItem;

struct PointGoods {
    uint32_t itemId;
    uint32_t price;
    uint8_t type;
    uint32_t locations;
};
constexpr std::array<PointGoods, 3> kPointGoods = {{{11701, 20, PracticeItems::kUsableType, 0},
                                                    {2206, 400, PracticeItems::kArmourType, 0x0100},
                                                    {1202, 650, PracticeItems::kWeaponType, 0x0002}}};
// Keeps an amount well inside the 16-bit count of a stack.
constexpr int32_t kMostPointCount = 99;
constexpr uint8_t kBought = 0, kShortOfMoney = 1, kBagFull = 2;

const PointGoods* PointGoodsOf(uint32_t itemId) {
    for (const PointGoods& goods : kPointGoods)
        if (goods.itemId == itemId) return &goods;
    return nullptr;
}

std::vector<uint8_t> Balances(uint16_t id, const PracticeCashShop& shop) {
    tal::ByteWriter w;
    w.U16(id);
    w.U32(shop.cash);
    w.U32(shop.freeCash);
    return w.Bytes();
}

// Three bytes: the id, low byte first, then the result.
std::vector<uint8_t> DealResult(uint8_t result) { return {kDealResult & 0xFF, kDealResult >> 8, result}; }

DealAnswer BuyWithPoints(ScenarioPlayer& player, const uint8_t* packet, int length) {
    tal::ByteReader r(packet, static_cast<size_t>(length));
    r.U16();
    const uint16_t declared = r.U16();
    const uint32_t freeUsed = r.U32();
    const uint16_t count = r.U16();
    // The fixed part is 10 bytes and each row takes 6, so two rows make 22. A packet of another
    // size, or one without rows, gets no answer at all.
    if (!r.Ok() || declared != length || length != 10 + 6 * count || count == 0) return {};
    struct Want {
        const PointGoods* goods;
        int32_t count;
    };
    std::vector<Want> wants;
    std::set<uint32_t> seen;
    int64_t total = 0;
    size_t newStacks = 0;
    for (uint16_t i = 0; i < count; ++i) {
        const int32_t amount = r.U16();
        const PointGoods* goods = PointGoodsOf(r.U32());
        // Unknown goods, an item listed twice or an amount outside 1 to 99 refuse the whole
        // purchase, not just the row.
        if (!goods || !seen.insert(goods->itemId).second || amount <= 0 || amount > kMostPointCount) return {};
        total += int64_t{goods->price} * amount;
        // Usable goods take one stack whatever the amount, the others one for each piece. Five of
        // 11701 and two of 1202 cost 100 + 1300 = 1400 and count as 3 new stacks.
        newStacks += goods->type == PracticeItems::kUsableType ? 1 : static_cast<size_t>(amount);
        wants.push_back({goods, amount});
    }
    PracticeCashShop& shop = *player.cashShop;
    PracticeItems& items = *player.items;
    // The middle test keeps total - freeUsed from going negative, which the unsigned subtraction
    // from the cash below relies on. For a total of 1400 with 300 free points used, the cash must
    // cover 1100.
    if (freeUsed > shop.freeCash || freeUsed > total || total - freeUsed > shop.cash)
        return {{DealResult(kShortOfMoney)}, false};
    if (items.Items().size() + newStacks > PracticeItems::kMostStacks) return {{DealResult(kBagFull)}, false};
    for (const Want& want : wants) {
        ListItem item;
        item.itemId = want.goods->itemId;
        item.type = want.goods->type;
        item.locations = want.goods->locations;
        if (item.type == PracticeItems::kUsableType) {
            item.count = static_cast<int16_t>(want.count);
            items.Put(item);
        } else {
            // Each piece is put in alone, as counted in newStacks.
            for (int32_t n = 0; n < want.count; ++n) items.Put(item);
        }
    }
    shop.freeCash -= freeUsed;
    shop.cash -= static_cast<uint32_t>(total - freeUsed);
    DealAnswer answer{{DealResult(kBought)}, true};
    for (std::vector<uint8_t>& list : items.InventoryLists()) answer.toPlayer.push_back(std::move(list));
    return answer;
}

// Pays kConversionPrice for each chosen item. The request repeats the kind and carries 1 to go
// ahead; with another value there nothing happens, though AnswerDeal has already closed the
// window.
DealAnswer Convert(PracticeItems& items, uint32_t kind, const uint8_t* packet, int length) {
    tal::ByteReader r(packet, static_cast<size_t>(length));
    r.U16();
    const uint16_t declared = r.U16();
    const uint32_t asked = r.U32();
    const uint32_t go = r.U32();
    if (!r.Ok() || declared != length || (length - 12) % 4 != 0 || asked != kind || go != 1) return {};
    std::vector<uint16_t> chosen;
    std::set<uint16_t> seen;
    while (r.Remaining() >= 4) {
        const uint16_t index = r.U16();
        const uint16_t count = r.U16();
        const ListItem* item = items.Find(index);
        // A repeated index would be paid twice for one item, so it refuses the whole request, as
        // do a worn item, one of another type and a count other than 1.
        if (!seen.insert(index).second || !item || item->worn != 0 || item->type != kind || count != 1) return {};
        chosen.push_back(index);
    }
    if (chosen.empty()) return {};
    // Taken only now that every row has passed.
    for (uint16_t index : chosen) {
        ListItem taken;
        items.Take(index, 1, taken);
    }
    // Summed in 64 bits and capped, so a full purse stays at INT32_MAX instead of overflowing.
    items.money = static_cast<int32_t>(
        std::min<int64_t>(int64_t{items.money} + int64_t{kConversionPrice} * static_cast<int64_t>(chosen.size()), INT32_MAX));
    DealAnswer answer;
    for (std::vector<uint8_t>& list : items.InventoryLists()) answer.toPlayer.push_back(std::move(list));
    answer.toPlayer.push_back(PracticeTrade::MoneyPacket(items.money));
    answer.changed = true;
    return answer;
}

}  // namespace

ScenarioReply OpenPointShop(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.cashShop || !player.dealWords) return {};
    // Allows one purchase: AnswerDeal clears it with the next purchase packet, so the word must be
    // said again for another.
    player.dealWords->pointShopOpen = true;
    tal::ByteWriter w;
    w.U16(kPointShopGoods);
    w.U16(0);
    w.U32(player.cashShop->cash);
    w.U32(player.cashShop->freeCash);
    for (const PointGoods& goods : kPointGoods) {
        w.U32(goods.price);
        w.U32(goods.price);
        w.U8(goods.type);
        w.U32(goods.itemId);
    }
    return {{w.Framed()}, {}};
}

ScenarioReply OpenConversion(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.dealWords) return {};
    // The kind is kept here as well as sent, so that Convert can compare the client's request with
    // what was offered.
    player.dealWords->conversionKind = PracticeItems::kWeaponType;
    tal::ByteWriter w;
    w.U16(kConversionList);
    w.U32(PracticeItems::kWeaponType);
    return {{w.Bytes()}, {}};
}

ScenarioReply OpenCashShopByNpc(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.cashShop) return {};
    std::vector<uint8_t> opened = Balances(kCashShopOpenedByNpc, *player.cashShop);
    // Four bytes more than the balances: the client reads none of them.
    opened.insert(opened.end(), 4, 0);
    return {{opened}, {}};
}

ScenarioReply TopUp(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    int32_t amount = 0;
    if (!WordNumberIn(argument, 1, kMostTopUp, amount) || !player.cashShop) return {};
    PracticeCashShop& shop = *player.cashShop;
    // At the cap there is nothing to add, so no balances go out and no change is reported. Below
    // it, a top-up that passes the cap is credited only up to it.
    if (shop.cash >= kMostCash) return {};
    shop.cash = std::min<uint32_t>(shop.cash + static_cast<uint32_t>(amount), kMostCash);
    ScenarioReply reply{{Balances(kCashShopBalances, shop)}, {}};
    reply.holdingsChanged = true;
    return reply;
}

// The window is closed before the packet is judged, so even a damaged or refused request uses it
// up; only the early return above that leaves it open. Without an open window the request gets an
// empty answer. An id other than the purchase is taken for a conversion, so a further id
// registered in AddDealRequests needs its own branch here.
DealAnswer AnswerDeal(uint16_t id, ScenarioPlayer& player, DealWordSession& session, const uint8_t* packet, int length) {
    if (!player.items || !player.cashShop || length < 4) return {};
    if (id == kPointShopPurchase) {
        const bool open = session.pointShopOpen;
        session.pointShopOpen = false;
        return open ? BuyWithPoints(player, packet, length) : DealAnswer{};
    }
    const uint32_t kind = session.conversionKind;
    session.conversionKind = 0;
    return kind == 0 ? DealAnswer{} : Convert(*player.items, kind, packet, length);
}

// ---- The deals' requests of a player on the map ----
namespace {

void DealRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    ScenarioPlayer player = server.ScenarioPlayerOf(client);
    const DealAnswer answer = AnswerDeal(r.id, player, client.dealWords, r.p, r.n);
    for (const std::vector<uint8_t>& out : answer.toPlayer) server.Queue(client, out);
    // Saved only after a deal that went through; a refusal sends its result and leaves the stored
    // holdings alone.
    if (answer.changed) server.SaveHoldings(client);
}

}  // namespace

void AddDealRequests(RequestTable& table) {
    table.Add({kPointShopPurchase, kConversionRequest}, DealRequest);
}

}  // namespace tal::practice
