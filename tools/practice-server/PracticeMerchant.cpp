/*
 * Runs two shops through AnswerMerchant, which reads the packet id and either builds a list or
 * passes the entries to a purchase or a sale. Those collect their checked entries as picks and
 * touch the bag, the money or the stock only after the last check, so a refusal leaves everything
 * as it was. After a change the reply carries the result first, then the bag's lists, then the
 * money. The merchant's goods never run out, while the keeper's stock is shared by all players and
 * shrinks.
 */
#include "PracticeMerchant.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeTrade.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <climits>

namespace tal::practice {
namespace {

constexpr uint16_t kChoiceWindow = 0x00C4;
constexpr uint16_t kGoodsList = 0x00C6;
constexpr uint16_t kBuysList = 0x00C7;
constexpr uint16_t kBuyResult = 0x00CA;
constexpr uint16_t kSellResult = 0x00CB;
constexpr uint16_t kParaList = 0x0AA9;
constexpr uint16_t kParaResult = 0x0AAB;
constexpr int32_t kCarryTenths = 20000;  // what the practice character carries, in tenths
constexpr int32_t kMaxStack = 30000;
// Counts bag entries, not pieces: a stack of any size takes one.
constexpr size_t kBagRoom = 100;
constexpr uint8_t kDone = 0, kNoMoney = 1, kNoRoom = 2, kRefused = 3;

std::vector<uint8_t> Result(uint16_t id, uint8_t result) {
    ByteWriter w;
    w.U16(id);
    w.U8(result);
    return w.Bytes();
}

// The pointer leads into the static goods list, so it stays valid, and two picks of one good can
// be compared by address.
const MerchantGood* FindGood(uint32_t itemId) {
    for (const MerchantGood& good : MerchantGoods())
        if (good.itemId == itemId) return &good;
    return nullptr;
}

// Goods she sells herself bring half their price, 1200 / 2 = 600; anything else brings a flat 10.
int32_t SellPrice(uint32_t itemId) {
    const MerchantGood* good = FindGood(itemId);
    return good ? good->price / 2 : 10;
}

std::vector<uint8_t> GoodsList() {
    ByteWriter w;
    w.U16(kGoodsList);
    w.U16(0);
    for (const MerchantGood& good : MerchantGoods()) {
        w.U32(static_cast<uint32_t>(good.price));
        w.U32(static_cast<uint32_t>(good.price));
        w.U8(good.type);
        w.U32(good.itemId);
    }
    return w.Framed();
}

std::vector<uint8_t> BuysList(const PracticeItems& bag) {
    ByteWriter w;
    w.U16(kBuysList);
    w.U16(0);
    for (const tal::net::ListItem& item : bag.Items()) {
        // Worn items are left off the list, and Sell refuses them as well, so both must agree on
        // this rule.
        if (item.worn != 0) continue;
        const int32_t price = SellPrice(item.itemId);
        w.U16(static_cast<uint16_t>(item.index));
        w.U32(static_cast<uint32_t>(price));
        w.U32(static_cast<uint32_t>(price));
    }
    return w.Framed();
}

// The purchase checked whole before anything changes.
uint8_t Buy(PracticeItems& bag, ByteReader& r, size_t entries) {
    struct Pick {
        const MerchantGood* good;
        int32_t count;
    };
    std::vector<Pick> picks;
    int64_t total = 0;
    size_t newEntries = 0;
    for (size_t i = 0; i < entries; ++i) {
        const int32_t count = r.U16();
        const uint32_t itemId = r.U32();
        const MerchantGood* good = FindGood(itemId);
        if (!r.Ok() || !good || count < 1 || count > kMaxStack) return kRefused;
        const bool stacks = good->type == PracticeItems::kUsableType;
        // Usable goods share one entry per kind; every other good takes one entry per piece.
        if (stacks) {
            int32_t held = 0;
            for (const tal::net::ListItem& item : bag.Items())
                if (item.itemId == itemId) held = item.count;
            // Earlier picks of the same good count as held, so splitting a purchase over several
            // entries cannot pass the stack limit: 29990 held and picked plus 20 more is refused.
            // It also means only the first pick of a good not yet held adds a new entry.
            for (const Pick& p : picks)
                if (p.good == good) held += p.count;
            if (held + count > kMaxStack) return kRefused;
            if (held == 0) ++newEntries;
        } else {
            newEntries += static_cast<size_t>(count);
        }
        total += int64_t{count} * good->price;
        picks.push_back({good, count});
    }
    // Money is checked before room, so a player short of both is told about the money. The total
    // is kept in 64 bits because many large entries could overflow 32.
    if (total > bag.money) return kNoMoney;
    if (bag.Items().size() + newEntries > kBagRoom) return kNoRoom;
    // Nothing can be refused from here on. The count fits its 16-bit field because each entry was
    // held to kMaxStack, 30000.
    for (const Pick& pick : picks) {
        const bool stacks = pick.good->type == PracticeItems::kUsableType;
        for (int32_t n = 0; n < (stacks ? 1 : pick.count); ++n) {
            tal::net::ListItem item;
            item.itemId = pick.good->itemId;
            item.type = pick.good->type;
            item.count = static_cast<int16_t>(stacks ? pick.count : 1);
            item.locations = stacks ? 0 : 2;
            bag.Put(item);
        }
    }
    // The total is at most bag.money by now, so narrowing it loses nothing and the purse cannot go
    // below zero.
    bag.money -= static_cast<int32_t>(total);
    return kDone;
}

uint8_t Sell(PracticeItems& bag, ByteReader& r, size_t entries) {
    std::vector<std::pair<uint16_t, int32_t>> picks;
    for (size_t i = 0; i < entries; ++i) {
        const uint16_t index = r.U16();
        const int32_t count = r.U16();
        if (!r.Ok() || count < 1) return kRefused;
        const tal::net::ListItem* item = bag.Find(index);
        int32_t picked = count;
        // Entries naming one index are added up: with 10 held, entries of 6 and 5 ask for 11 and
        // the whole sale is refused.
        for (const auto& [other, n] : picks)
            if (other == index) picked += n;
        if (!item || item->worn != 0 || item->count < picked) return kRefused;
        picks.push_back({index, count});
    }
    int64_t earned = 0;
    for (const auto& [index, count] : picks) {
        tal::net::ListItem taken;
        // Only what really left the bag is paid for; four pieces at 25 add 100.
        if (bag.Take(index, count, taken)) earned += int64_t{SellPrice(taken.itemId)} * count;
    }
    // Added in 64 bits and capped at INT32_MAX, so a rich player's purse stops at the limit
    // instead of wrapping.
    bag.money = static_cast<int32_t>(std::min<int64_t>(int64_t{bag.money} + earned, INT32_MAX));
    return kDone;
}

// One line of the keeper's shop. The stock is the only field that changes; the index is what a
// by-index purchase must name along with the item id.
struct ParaGood {
    uint32_t itemId;
    uint8_t type;
    int32_t price;
    int32_t stock;
    uint16_t weightTenths;
    uint16_t index;
};

// The keeper's stock runs down as it sells, for as long as the server runs.
std::vector<ParaGood>& ParaStock() {
    // One vector serves every player. ParaBuy keeps pointers into it while it works, which holds
    // as long as no code adds or removes entries during a purchase.
    static std::vector<ParaGood> stock = {{11701, 0, 60, 40, 10, 1}, {1201, 4, 1500, 2, 500, 2}};
    return stock;
}

std::vector<uint8_t> ParaList() {
    ByteWriter w;
    w.U16(kParaList);
    w.U16(0);
    for (const ParaGood& g : ParaStock()) {
        w.U32(g.itemId);
        w.U8(g.type);
        w.U32(static_cast<uint32_t>(g.price));
        w.U32(static_cast<uint32_t>(g.stock));
        w.U16(g.weightTenths);
        w.U8(0);
        for (int i = 0; i < 4; ++i) w.U32(0);
        w.U16(g.index);
    }
    return w.Framed();
}

int32_t BagTenths(const PracticeItems& bag) {
    int32_t tenths = 0;
    for (const tal::net::ListItem& item : bag.Items()) tenths += item.count * 10;
    return tenths;
}

// A para purchase, checked whole: known entries, stock, florin and weight.
std::vector<uint8_t> ParaBuy(PracticeItems& bag, ByteReader& r, size_t entries, bool byIndex, bool& changed) {
    struct Pick {
        ParaGood* good;
        int32_t amount;
    };
    std::vector<Pick> picks;
    int64_t total = 0, tenths = BagTenths(bag);
    bool ok = true;
    for (size_t i = 0; i < entries && ok; ++i) {
        const uint32_t itemId = r.U32();
        // An amount above INT32_MAX turns negative here and is then refused by the test for at
        // least 1.
        const int32_t amount = static_cast<int32_t>(r.U32());
        // A purchase without indexes finds its good by item id alone, and the 0 is not compared.
        const uint16_t index = byIndex ? r.U16() : 0;
        ParaGood* good = nullptr;
        for (ParaGood& g : ParaStock())
            if (g.itemId == itemId && (!byIndex || g.index == index)) good = &g;
        // A good named twice takes from one stock: the entries count together.
        int64_t asked = amount;
        // Summed in 64 bits, since this happens before the amount's own range is checked. With 2
        // in stock, two entries of 1 pass, but entries of 2 and 1 ask for 3 and fail.
        for (const Pick& p : picks)
            if (p.good == good) asked += p.amount;
        ok = r.Ok() && good && amount >= 1 && amount <= kMaxStack && asked <= good->stock;
        if (!ok) break;
        total += int64_t{amount} * good->price;
        tenths += int64_t{amount} * good->weightTenths;
        picks.push_back({good, amount});
    }
    // The weight starts from what the bag already holds, and reaching the limit exactly is still
    // allowed: 19500 tenths plus one good of 500 makes 20000 and passes.
    ok = ok && total <= bag.money && tenths <= kCarryTenths;
    ByteWriter w;
    w.U16(kParaResult);
    w.U16(0);
    w.U8(ok ? 1 : 0);
    // A refused purchase still gets a packet, with 0 as its result and no entries after it; an
    // accepted one lists each pick as it was bought.
    if (ok) {
        for (const Pick& p : picks) {
            p.good->stock -= p.amount;
            const bool stacks = p.good->type == PracticeItems::kUsableType;
            for (int32_t n = 0; n < (stacks ? 1 : p.amount); ++n) {
                tal::net::ListItem item;
                item.itemId = p.good->itemId;
                item.type = p.good->type;
                item.count = static_cast<int16_t>(stacks ? p.amount : 1);
                item.locations = stacks ? 0 : 2;
                bag.Put(item);
            }
            w.U32(p.good->itemId);
            w.U16(static_cast<uint16_t>(p.amount));
            w.U32(static_cast<uint32_t>(p.good->price));
            w.U8(0);
            for (int i = 0; i < 4; ++i) w.U32(0);
            w.U16(p.good->index);
        }
        bag.money -= static_cast<int32_t>(total);
    }
    changed = ok;
    return w.Framed();
}

}  // namespace

const std::vector<MerchantGood>& MerchantGoods() {
    static const std::vector<MerchantGood> goods = {{11701, 0, 50}, {1201, 4, 1200}, {2205, 5, 800}};
    return goods;
}

bool IsMerchantRequest(uint16_t id, const uint8_t* packet, size_t length) {
    if (id == kMerchantChoice || id == kMerchantBuy || id == kMerchantSell) return true;
    if (id == kParaBuy || id == kParaBuyByIndex || id == kParaClose) return true;
    // A talk shares its id with talks to anyone else on the map, so the npc id inside the packet
    // decides; a packet too short to hold one is not claimed.
    if (id != kMerchantTalk) return false;
    ByteReader r(packet, length);
    r.Skip(2);
    const uint32_t npc = r.U32();
    return r.Ok() && (npc == kMerchantGid || npc == kParaKeeperGid);
}

MerchantReply AnswerMerchant(PracticeItems& bag, const uint8_t* packet, size_t length) {
    MerchantReply reply;
    ByteReader r(packet, length);
    const uint16_t id = r.U16();
    if (id == kMerchantTalk) {
        // Any npc other than the keeper gets the merchant's window here, so a talk should pass
        // IsMerchantRequest before it comes in.
        if (r.U32() == kParaKeeperGid) {
            reply.packets.push_back(ParaList());
            return reply;
        }
        ByteWriter w;
        w.U16(kChoiceWindow);
        w.U32(kMerchantGid);
        reply.packets.push_back(w.Bytes());
    } else if (id == kMerchantChoice) {
        const uint32_t npc = r.U32();
        const uint8_t sell = r.U8();
        if (!r.Ok() || npc != kMerchantGid) return reply;
        reply.packets.push_back(sell ? BuysList(bag) : GoodsList());
    } else if (id == kParaBuy || id == kParaBuyByIndex) {
        const uint16_t total = r.U16();
        // An entry is a 4-byte item id and a 4-byte amount, plus a 2-byte index in the newer form.
        // The first 4 bytes of the packet are its id and length, so a by-index packet of 24 bytes
        // holds (24 - 4) / 10 = 2 entries. A malformed one gets no answer.
        const size_t record = id == kParaBuyByIndex ? 10 : 8;
        if (!r.Ok() || total < 4 || total != length || (total - 4) % record != 0) return reply;
        reply.packets.push_back(ParaBuy(bag, r, (total - 4) / record, id == kParaBuyByIndex, reply.bagChanged));
        if (reply.bagChanged) {
            for (std::vector<uint8_t>& list : bag.InventoryLists()) reply.packets.push_back(std::move(list));
            reply.packets.push_back(PracticeTrade::MoneyPacket(bag.money));
        }
    } else if (id == kMerchantBuy || id == kMerchantSell) {
        const uint16_t total = r.U16();
        // A purchase entry is a 2-byte count and a 4-byte item id, a sale entry a 2-byte index and
        // a 2-byte count. Unlike the para shop, a malformed request here is answered with a
        // refusal.
        const size_t record = id == kMerchantBuy ? 6 : 4;
        if (!r.Ok() || total < 4 || total != length || (total - 4) % record != 0) {
            reply.packets.push_back(Result(id == kMerchantBuy ? kBuyResult : kSellResult, kRefused));
            return reply;
        }
        const size_t entries = (total - 4) / record;
        const uint8_t result = id == kMerchantBuy ? Buy(bag, r, entries) : Sell(bag, r, entries);
        reply.bagChanged = result == kDone;
        reply.packets.push_back(Result(id == kMerchantBuy ? kBuyResult : kSellResult, result));
        if (reply.bagChanged) {
            for (std::vector<uint8_t>& list : bag.InventoryLists()) reply.packets.push_back(std::move(list));
            reply.packets.push_back(PracticeTrade::MoneyPacket(bag.money));
        }
    }
    // The para shop's closing matches no branch and comes out empty, so nothing is sent for it.
    return reply;
}

// ---- The merchants' requests of a player on the map ----
namespace {

void MerchantRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    for (const auto& out : AnswerMerchant(client.items, r.p, static_cast<size_t>(r.n)).packets)
        server.Queue(client, out);
}

}  // namespace

void AddMerchantRequests(RequestTable& table) {
    // The talk id is left out because it belongs to the merchants only when it names one of them,
    // which IsMerchantRequest reads from the packet.
    table.Add({kMerchantChoice, kMerchantBuy, kMerchantSell, kParaBuy, kParaBuyByIndex, kParaClose}, MerchantRequest);
}

}  // namespace tal::practice
