/*
 * Runs player stalls: goods move between bag and cart, a stall opens with priced wares from the
 * cart, and others view it and buy. A ware holds only a cart index, a count and a price, so each
 * list is made by joining the wares with the cart's stacks, and the two must stay in step. The
 * vending functions check requests and change state, while VendingRequest picks the stall, calls
 * them and sends the results to the players concerned. Buy also serves placed shops, which carry a
 * stall of their own.
 */
#include "PracticeVending.h"

#include "PracticeClient.h"
#include "PracticeOlderShopForms.h"
#include "PracticePlacedShop.h"
#include "PracticeRequests.h"
#include "PracticeStallKeeper.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <map>

namespace tal::practice {

using tal::net::ListItem;

namespace {

constexpr uint16_t kCartCounts = 0x0121;
constexpr uint16_t kCartValues = 0x0ABD;
constexpr uint16_t kOwnList = 0x0136;
constexpr uint16_t kSign = 0x0131;
constexpr uint16_t kSignGone = 0x0132;
constexpr uint16_t kList = 0x0800;
constexpr uint16_t kTimedList = 0x0A8D;
constexpr uint16_t kVendingRefused = 0x0135;
constexpr uint16_t kSold = 0x09E5;
constexpr size_t kStallTitleBytes = 80;
constexpr uint8_t kCartType = 1;
constexpr uint8_t kRefusedFlorin = 1;
constexpr uint8_t kRefusedCount = 4;

// Wares of an invented kind, a few of each.
std::vector<ListItem> CartStart() {
    auto ware = [](int16_t index, uint32_t id, int16_t count) {
        ListItem item;
        item.index = index;
        item.itemId = id;
        item.type = PracticeItems::kUsableType;
        item.count = count;
        return item;
    };
    return {ware(2, 11701, 20), ware(3, 11702, 8)};
}

// Counts 10 for each piece, whatever the item: the starting 20 and 8 make 280.
int32_t WeightOf(const PracticeItems& cart) {
    int32_t weight = 0;
    for (const ListItem& item : cart.Items()) weight += item.count * 10;
    return weight;
}

// Price and count come from the caller, because a ware may offer fewer pieces than its stack
// holds. The look fields lengthen every record, so one list must use the same setting throughout.
void Record(ByteWriter& w, const ListItem& item, int32_t price, int32_t count, bool withLook) {
    w.I32(price);
    w.I16(static_cast<int16_t>(count));
    w.I16(item.index);
    w.U8(item.type);
    w.U32(item.itemId);
    w.U8(1);
    w.U8(0);
    w.U8(item.refine);
    for (uint32_t card : item.cards) w.U32(card);
    for (int i = 0; i < 5; ++i) w.U16(0), w.U16(0), w.U8(0);
    if (withLook) w.U32(item.locations), w.U16(item.look);
}

// Null when the index is not for sale. The pointer goes into stall.wares, so it must not be kept
// across an erase or a new opening.
PracticeStall::Ware* WareAt(PracticeStall& stall, int16_t index) {
    auto it = std::find_if(stall.wares.begin(), stall.wares.end(), [index](const auto& w) { return w.index == index; });
    return it == stall.wares.end() ? nullptr : &*it;
}

}  // namespace

PracticeStall::PracticeStall() : cart(CartStart()) {}

namespace vending {

// The set-up window asks before anything above this, the server refuses it.
constexpr int32_t kMostPrice = 1000000000;

// Every opening of any stall in this run, re-pricing included, lists its
// wares under an id of its own: a purchase names the list its buyer saw.
uint32_t NextStallShopId() {
    // Atomic, so two openings at the same moment still draw different ids.
    static std::atomic<uint32_t> next{1};
    return next++;
}

std::vector<std::vector<uint8_t>> CartPackets(const PracticeItems& cart) {
    ByteWriter w;
    w.U16(kCartCounts);
    w.U16(static_cast<uint16_t>(cart.Items().size()));
    w.U16(kCartMaxCount);
    w.U32(static_cast<uint32_t>(WeightOf(cart)));
    w.U32(kCartMaxWeight);
    // A cart value above 0: the character pulls one, and the cart window may open.
    ByteWriter pulled;
    pulled.U16(kCartValues);
    pulled.U32(1);
    pulled.U16(0);
    pulled.U16(0);
    // The pulled cart is announced ahead of its counts and its item lists.
    std::vector<std::vector<uint8_t>> out = {pulled.Bytes(), w.Bytes()};
    for (std::vector<uint8_t>& list : cart.Lists(kCartType)) out.push_back(std::move(list));
    return out;
}

// Serves both directions, with the packet's id choosing source and target. An open stall refuses
// any move, since its wares point at cart stacks by index and count.
bool MoveStack(PracticeStall& stall, PracticeItems& bag, const uint8_t* packet, int length) {
    ByteReader r(packet, static_cast<size_t>(length));
    const uint16_t id = r.U16();
    const uint16_t index = r.U16();
    const int32_t count = r.I32();
    if (!r.Ok() || length != 8 || stall.open || count <= 0) return false;
    PracticeItems& from = id == kToCart ? bag : stall.cart;
    PracticeItems& to = id == kToCart ? stall.cart : bag;
    // The limit is on stacks, not pieces, and is checked before Take so that a refusal leaves the
    // bag as it was.
    if (id == kToCart && static_cast<int>(stall.cart.Items().size()) >= kCartMaxCount) return false;
    ListItem moved;
    // Put runs only after Take has succeeded, otherwise goods could appear in the target without
    // leaving the source.
    if (!from.Take(index, count, moved)) return false;
    to.Put(moved);
    return true;
}

// Reads a set-up request and opens, re-prices or closes the stall. The new wares are gathered in a
// local list and checked first, so a false return leaves an already open stall with its old title,
// id and wares.
bool OpenStall(PracticeStall& stall, const uint8_t* packet, int length) {
    ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    const uint16_t declared = r.U16();
    const std::string title = r.FixedString(kStallTitleBytes);
    const uint8_t flag = r.U8();
    // The heading takes 85 bytes: id, length, 80 of title and the flag. Each ware adds 8, so two
    // wares make 101.
    if (!r.Ok() || declared != length || (length - 85) % 8 != 0) return false;
    if (flag == 0) {
        stall.open = false;
        stall.wares.clear();
        return true;
    }
    std::vector<PracticeStall::Ware> wares;
    std::map<int16_t, int32_t> asked;
    while (r.Remaining() >= 8) {
        PracticeStall::Ware ware;
        ware.index = r.I16();
        ware.count = r.U16();
        ware.price = r.I32();
        // Summed by index, because one stack may be named in several rows. With 20 in the cart,
        // rows of 12 and 12 reach 24 and the whole request is refused.
        asked[ware.index] += ware.count;
        const auto& held = stall.cart.Items();
        auto it = std::find_if(held.begin(), held.end(), [&](const ListItem& i) { return i.index == ware.index; });
        if (it == held.end() || ware.count <= 0 || asked[ware.index] > it->count || ware.price <= 0 ||
            ware.price > kMostPrice)
            return false;
        wares.push_back(ware);
    }
    if (wares.empty()) return false;
    stall.open = true;
    stall.title = title;
    // The new id makes purchases from an earlier list fail in Buy, even if the wares are the same.
    stall.shopId = NextStallShopId();
    stall.wares = std::move(wares);
    return true;
}

// The seller's own view, in records without the look fields. A ware whose index matches no cart
// stack is left out.
std::vector<uint8_t> OwnShopList(const PracticeStall& stall) {
    ByteWriter w;
    w.U16(kOwnList);
    w.U16(0);
    w.U32(stall.shopId);
    for (const PracticeStall::Ware& ware : stall.wares)
        for (const ListItem& item : stall.cart.Items())
            if (item.index == ware.index) Record(w, item, ware.price, ware.count, false);
    return w.Framed();
}

std::vector<uint8_t> ShopSign(uint32_t seller, const PracticeStall& stall) {
    ByteWriter w;
    w.U16(kSign);
    w.U32(seller);
    w.FixedString(stall.title, kStallTitleBytes);
    return w.Bytes();
}

std::vector<uint8_t> ShopSignGone(uint32_t seller) {
    ByteWriter w;
    w.U16(kSignGone);
    w.U32(seller);
    return w.Bytes();
}

namespace {

// Keeps the order of the wares, not of the cart. Count and price are the ware's, everything else
// is the stack's.
void ShopRecords(ByteWriter& w, const PracticeStall& stall) {
    for (const PracticeStall::Ware& ware : stall.wares)
        for (const ListItem& item : stall.cart.Items())
            if (item.index == ware.index) Record(w, item, ware.price, ware.count, true);
}

}  // namespace

std::vector<uint8_t> ShopList(uint32_t seller, const PracticeStall& stall) {
    ByteWriter w;
    w.U16(kList);
    w.U16(0);
    w.U32(seller);
    w.U32(stall.shopId);
    ShopRecords(w, stall);
    return w.Framed();
}

// Unlike ShopList, the heading also says whether the viewer owns the shop, then gives a closing
// time.
std::vector<uint8_t> TimedShopList(uint32_t seller, const PracticeStall& stall, bool own) {
    ByteWriter w;
    w.U16(kTimedList);
    w.U16(0);
    w.U32(seller);
    w.U32(stall.shopId);
    w.U8(own ? 1 : 0);
    w.U32(0);  // no closing time: the shop stays until sold out, closed or left
    ShopRecords(w, stall);
    return w.Framed();
}

// Sells rows of one order in two passes: the first checks every row and adds up the price, the
// second moves the goods, so a refusal changes nothing. A malformed order, a closed stall or a
// wrong owner returns with neither done nor a refusal set, and callers then stay silent.
Purchase Buy(PracticeStall& stall, uint32_t sellerAccount, PracticeItems& buyerBag, int32_t& buyerMoney,
             int32_t& sellerMoney, uint32_t buyerCharId, uint32_t now, const uint8_t* packet, int length) {
    Purchase out;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    const uint16_t declared = r.U16();
    const uint32_t owner = r.U32();
    const uint32_t shopId = r.U32();
    // The heading takes 12 bytes and each row 4, so an order of two rows is 20 long.
    if (!r.Ok() || declared != length || (length - 12) % 4 != 0 || !stall.open || owner != sellerAccount)
        return out;
    struct Want {
        int16_t index;
        int32_t count;
    };
    std::vector<Want> wants;
    // Repeated rows count together: with 5 left, two rows of 3 reach 6, and the refusal reports 5.
    std::map<int16_t, int32_t> asked;
    int64_t total = 0;
    // Fills in the refusal and hands back the result without marking it done.
    auto refuse = [&](int16_t index, int32_t count, uint8_t why) {
        ByteWriter w;
        w.U16(kVendingRefused);
        w.U16(static_cast<uint16_t>(index));
        w.I16(static_cast<int16_t>(count));
        w.U8(why);
        out.refusal = w.Bytes();
        return out;
    };
    // A list since changed (re-priced, closed and opened again) sells nothing
    // at the prices it showed: the buyer is told, and looks again.
    if (shopId != stall.shopId) {
        // Steps over the first row's count to reach its index. An order without rows reports index
        // 0.
        r.Skip(2);
        const int16_t index = r.I16();
        return refuse(r.Ok() ? index : 0, 0, kRefusedCount);
    }
    while (r.Remaining() >= 4) {
        Want want;
        want.count = r.U16();
        want.index = r.I16();
        PracticeStall::Ware* ware = WareAt(stall, want.index);
        asked[want.index] += want.count;
        if (!ware || want.count <= 0 || asked[want.index] > ware->count)
            return refuse(want.index, ware ? ware->count : 0, kRefusedCount);
        // The sum needs 64 bits: three pieces at 1000000000 come to 3000000000, beyond what an
        // int32_t holds.
        total += int64_t{ware->price} * want.count;
        wants.push_back(want);
    }
    if (wants.empty()) return out;
    // The order is paid whole or not at all, and the refusal names its first row.
    if (total > buyerMoney) return refuse(wants.front().index, wants.front().count, kRefusedFlorin);
    for (const Want& want : wants) {
        PracticeStall::Ware* ware = WareAt(stall, want.index);
        ListItem moved;
        if (!stall.cart.Take(static_cast<uint16_t>(want.index), want.count, moved)) continue;
        buyerBag.Put(moved);
        // The ware shrinks along with the cart stack, so the next list shows what is left.
        ware->count -= want.count;
        ByteWriter w;
        w.U16(kSold);
        w.U16(static_cast<uint16_t>(want.index));
        w.U16(static_cast<uint16_t>(want.count));
        w.U32(buyerCharId);
        w.U32(now);
        w.U32(static_cast<uint32_t>(ware->price));
        out.sold.push_back(w.Bytes());
    }
    // Wares sold out go only after the loop, so that WareAt still finds them for every row of the
    // order.
    stall.wares.erase(std::remove_if(stall.wares.begin(), stall.wares.end(), [](const auto& w) { return w.count <= 0; }),
                      stall.wares.end());
    // The total was checked against this balance, so the result cannot fall below zero.
    buyerMoney = static_cast<int32_t>(buyerMoney - total);
    // Added in 64 bits and capped: 2147483000 plus 1000 would overflow, and becomes 2147483647.
    sellerMoney = static_cast<int32_t>(std::min<int64_t>(int64_t{sellerMoney} + total, INT32_MAX));
    // Callers read this flag after the purchase to tell whether the shop sign must go.
    if (stall.wares.empty()) stall.open = false;
    out.done = true;
    return out;
}

}  // namespace vending
// Only reports a purchase: Buy has already changed the bags and balances, so it must run first.
void PracticeServer::SettlePurchase(Client& buyer, Client* seller, const tal::practice::vending::Purchase& bought) {
    for (const std::vector<uint8_t>& list : buyer.items.InventoryLists()) Queue(buyer, list);
    Queue(buyer, PracticeTrade::MoneyPacket(buyer.items.money));
    // The owner of a placed shop may be off the map, and then only the buyer is told.
    if (!seller) return;
    const bool older = seller->SpeaksOlderForms();
    for (const std::vector<uint8_t>& sold : bought.sold) Queue(*seller, older ? tal::practice::older::SaleNotice(sold) : sold);
    Queue(*seller, PracticeTrade::MoneyPacket(seller->items.money));
}

// ---- The stall's requests of a player on the map ----
namespace {

void VendingRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    namespace vend = vending;
    if (!client.ready) return;
    // Null for the player himself as well as for an absent owner, so nobody views or buys from his
    // own stall as a customer.
    auto seller = [&](uint32_t accountId) -> PracticeServer::Client* {
        PracticeServer::Client* owner = server.OnMapClient(accountId);
        return owner == &client ? nullptr : owner;
    };
    auto cartChanged = [&](PracticeServer::Client& holder) {
        for (const std::vector<uint8_t>& bytes : vend::CartPackets(holder.stall.cart)) server.Queue(holder, bytes);
    };
    if (r.id == vend::kToCart || r.id == vend::kFromCart) {
        if (!vend::MoveStack(client.stall, client.items, r.p, r.n)) return;
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
        cartChanged(client);
    } else if (r.id == vend::kOpen) {
        NoteStallRequest(r.p, static_cast<size_t>(r.n));
        // Read before OpenStall, which clears the flag on a closing request. The map hears that a
        // sign is gone only if one was up.
        const bool wasOpen = client.stall.open;
        // A refused re-pricing leaves the earlier shop open, so its sign stays.
        if (!vend::OpenStall(client.stall, r.p, r.n)) return server.Queue(client, StallRefused());
        if (client.stall.open) {
            // The result first: the sale list is printed from the set-up, which the own list replaces.
            server.Queue(client, {0x28, 0x0A, 0});
            server.Queue(client, vend::OwnShopList(client.stall));
            server.ToMap(vend::ShopSign(client.accountId, client.stall), nullptr);
        } else if (wasOpen) {
            server.ToMap(vend::ShopSignGone(client.accountId), nullptr);
        }
    } else if (r.id == vend::kClose) {
        if (!client.stall.open) return;
        client.stall.open = false;
        client.stall.wares.clear();
        server.ToMap(vend::ShopSignGone(client.accountId), nullptr);
    } else if (r.id == vend::kView) {
        // Two bytes of id and four of shop number must be there before Word reads them.
        if (r.n < 6) return;
        // The second map shows another's shop in the older form.
        auto aged = [&](std::vector<uint8_t> list) {
            return client.SpeaksOlderForms() ? older::ShopList(std::move(list)) : list;
        };
        // The same field may name a placed shop or a seller's account. Placed shops are looked up
        // first, and their owner gets the own list.
        if (const placed::PlacedShop* shop = server.PlacedShopById(Word(r.p + 2)))
            return server.Queue(
                client, shop->ownerAccount == client.accountId ? placed::OwnList(*shop) : aged(placed::List(*shop)));
        PracticeServer::Client* owner = seller(Word(r.p + 2));
        if (owner && owner->stall.open) server.Queue(client, aged(vend::ShopList(owner->accountId, owner->stall)));
    } else {
        if (r.n < 12) return;
        if (placed::PlacedShop* shop = server.PlacedShopById(Word(r.p + 4))) {
            if (shop->buying || !client.character || shop->ownerAccount == client.accountId) return;
            PracticeServer::Client* owner = seller(shop->ownerAccount);
            // Takes the seller's place when the owner is off the map, as Buy needs a balance to
            // credit.
            int32_t unpaid = 0;
            // The shop's id goes in as the seller, because that is the number the buyer's packet
            // carries and Buy compares the two.
            const vend::Purchase bought = vend::Buy(
                shop->stall, shop->id, client.items, client.items.money, owner ? owner->items.money : unpaid,
                static_cast<uint32_t>(client.character->charId), static_cast<uint32_t>(std::time(nullptr)), r.p, r.n);
            if (!bought.done) {
                if (!bought.refusal.empty()) server.Queue(client, bought.refusal);
                return;
            }
            server.SettlePurchase(client, owner, bought);
            // Comes after the settlement, and shop is not read again once it is closed.
            if (shop->Empty()) server.ClosePlacedShop(shop->id);
            return;
        }
        PracticeServer::Client* owner = seller(Word(r.p + 4));
        if (!owner || !client.character) return;
        const vend::Purchase bought = vend::Buy(owner->stall, owner->accountId, client.items, client.items.money,
                                                owner->items.money, static_cast<uint32_t>(client.character->charId),
                                                static_cast<uint32_t>(std::time(nullptr)), r.p, r.n);
        if (!bought.done) {
            if (!bought.refusal.empty()) server.Queue(client, bought.refusal);
            return;
        }
        server.SettlePurchase(client, owner, bought);
        // The seller's cart is sent anew after the sale, followed by the remaining wares or, once
        // sold out, by the sign's removal for the whole map.
        cartChanged(*owner);
        if (owner->stall.open)
            server.Queue(*owner, vend::OwnShopList(owner->stall));
        else
            server.ToMap(vend::ShopSignGone(owner->accountId), nullptr);
    }
}

}  // namespace

void AddVendingRequests(RequestTable& table) {
    // The handler treats any id it does not name as a purchase, so a further id added here needs a
    // branch of its own there.
    table.Add({vending::kToCart, vending::kFromCart, vending::kOpen, vending::kClose, vending::kView, vending::kBuy},
              VendingRequest);
}

}  // namespace tal::practice
