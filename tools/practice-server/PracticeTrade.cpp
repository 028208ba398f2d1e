/*
 * Runs a trade between two accounts, from the question to the moving of the goods.
 * PracticeTrade::Handle keeps the state by account id and returns packets with their addressees;
 * it sees names, bags and money only through the Players callbacks that
 * PracticeServer::TradePlayers fills in. The steps are ask, answer, add, lock by both sides and
 * commit by both sides. The last commit leaves two Settled records, and DeliverTrade, after
 * queueing the packets and running the trade bot's replies, has SettleTrades move the goods.
 */
#include "PracticeTrade.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <map>
#include <set>

namespace tal::practice {
namespace {

constexpr size_t kTradeNameField = 24;
constexpr int kTradeNobody = 1;
constexpr int kTradeAccepted = 3;
constexpr int kTradeRefused = 4;
constexpr int kTradeMoneyKind = 20;
// The exchange holds ten items a side.
constexpr size_t kTradeItemSlots = 10;

std::vector<uint8_t> TradeByte(uint16_t id, int value) {
    tal::ByteWriter w;
    w.U16(id);
    w.U8(static_cast<uint8_t>(value));
    return w.Bytes();
}

std::vector<uint8_t> TradeBare(uint16_t id) {
    tal::ByteWriter w;
    w.U16(id);
    return w.Bytes();
}

}  // namespace

std::vector<uint8_t> PracticeTrade::MoneyPacket(int64_t money) {
    tal::ByteWriter w;
    w.U16(kMoneyValue);
    w.U16(kTradeMoneyKind);
    // The field is unsigned, so a negative sum is sent as 0 and not as a huge number.
    w.U64(static_cast<uint64_t>(std::max<int64_t>(money, 0)));
    return w.Bytes();
}

std::vector<PracticeTrade::Settled> PracticeTrade::TakeSettled() {
    std::vector<Settled> out;
    // Hands the records over and empties the list in one step, so that no trade is settled twice.
    out.swap(settled_);
    return out;
}

// Ends the trade for both accounts and tells both. An account that is not trading gets no packets,
// and a cancel is sent without the result byte.
std::vector<PracticeTrade::Out> PracticeTrade::End(uint32_t accountId, uint16_t id, int result) {
    std::vector<Out> out;
    auto it = sides_.find(accountId);
    if (it == sides_.end()) return out;
    // Copied before the loop, because the first erase removes the side that the iterator points
    // to.
    const uint32_t partner = it->second.partner;
    for (uint32_t who : {accountId, partner}) {
        out.push_back({who, id == kCancelled ? TradeBare(kCancelled) : TradeByte(id, result)});
        sides_.erase(who);
    }
    return out;
}

// Also drops a question still waiting for this account's answer. The partner alone is told, as the
// account itself is leaving.
std::vector<PracticeTrade::Out> PracticeTrade::Leave(uint32_t accountId) {
    asking_.erase(accountId);
    auto it = sides_.find(accountId);
    if (it == sides_.end()) return {};
    const uint32_t partner = it->second.partner;
    sides_.erase(accountId);
    sides_.erase(partner);
    return {{partner, TradeBare(kCancelled)}};
}

// Each request must have its exact size and fit the state of the trade; one that does not read or
// comes out of turn is mostly dropped without an answer.
std::vector<PracticeTrade::Out> PracticeTrade::Handle(uint32_t from, const std::vector<uint8_t>& packet,
                                                      const Players& players) {
    tal::ByteReader r(packet.data(), packet.size());
    const uint16_t id = r.U16();
    switch (id) {
    case kAsk: {
        const uint32_t target = r.U32();
        if (!r.Ok() || packet.size() != 6) return {};
        const std::string name = players.nameOf ? players.nameOf(target) : std::string();
        // An empty name means that the target is not there to trade and gives code 1. Asking
        // oneself, or asking while either side is already trading, gives code 2.
        if (target == from || name.empty() || IsTrading(target) || IsTrading(from))
            return {{from, TradeByte(kAnswered, name.empty() ? kTradeNobody : 2)}};
        // Kept under the target, one question at a time: when two players ask the same target
        // before it answers, the answer goes to the later one.
        asking_[target] = from;
        tal::ByteWriter w;
        w.U16(kAsked);
        w.FixedString(players.nameOf(from), kTradeNameField);
        return {{target, w.Bytes()}};
    }
    case kAnswer: {
        const uint8_t answer = r.U8();
        auto it = asking_.find(from);
        if (!r.Ok() || packet.size() != 3 || it == asking_.end()) return {};
        const uint32_t asker = it->second;
        // The question is used up whatever the answer is, so the same one cannot start a second
        // trade.
        asking_.erase(it);
        // Any value but 3 counts as a refusal. The asker is looked at again because it may have
        // begun another trade since asking.
        if (answer != kTradeAccepted || IsTrading(asker)) return {{asker, TradeByte(kAnswered, kTradeRefused)}};
        // Both sides are made together, each naming the other; the commit relies on finding the
        // partner's side this way.
        sides_[from] = Side{asker, false, false, {}, 0};
        sides_[asker] = Side{from, false, false, {}, 0};
        return {{asker, TradeByte(kAnswered, kTradeAccepted)}, {from, TradeByte(kAnswered, kTradeAccepted)}};
    }
    case kAdd: {
        const uint16_t index = r.U16();
        // Read as signed, so a count above INT32_MAX turns negative and is refused with the zero
        // counts below.
        const auto count = static_cast<int32_t>(r.U32());
        auto it = sides_.find(from);
        if (!r.Ok() || packet.size() != 8 || it == sides_.end()) return {};
        tal::ByteWriter result;
        result.U16(kAddResult);
        result.U16(index);
        if (it->second.locked || count <= 0) {
            result.U8(kTradeNobody);
            return {{from, result.Bytes()}};
        }
        // Index 0 stands for money and has no item id. For any other index an id of 0 means that
        // the bag holds nothing there.
        const int32_t itemId = index == 0 ? 0 : (players.itemIdOf ? players.itemIdOf(from, index) : 0);
        Side& side = it->second;
        // Money adds up over several requests. With 1000 held and 700 already offered, a step of
        // 400 would make 1100 and is refused, and the offer stays at 700.
        const bool tooMuchMoney = index == 0 && players.moneyOf && side.money + count > players.moneyOf(from);
        // Counts additions, not different items: the same stack added in two parts takes two of
        // the ten places. Money takes none. Whether the counts are really held is checked at the
        // lock and the commit.
        const bool full = index != 0 && side.items.size() >= kTradeItemSlots;
        if ((index != 0 && itemId == 0) || tooMuchMoney || full) {
            result.U8(kTradeNobody);
            return {{from, result.Bytes()}};
        }
        if (index == 0)
            side.money += count;
        else
            side.items.push_back({index, itemId, count});
        result.U8(0);
        tal::ByteWriter offer;
        offer.U16(kPartnerItem);
        offer.U32(static_cast<uint32_t>(itemId));
        offer.U8(0);
        // The partner's box shows the whole sum offered, not this step of it.
        offer.I32(index == 0 ? static_cast<int32_t>(std::min<int64_t>(side.money, INT32_MAX)) : count);
        offer.U8(1);
        offer.U8(0);
        offer.U8(0);
        for (int card = 0; card < 4; ++card) offer.U32(0);
        return {{from, result.Bytes()}, {it->second.partner, offer.Bytes()}};
    }
    case kLock: {
        auto it = sides_.find(from);
        if (packet.size() != 2 || it == sides_.end() || it->second.locked) return {};
        // What was offered has gone meanwhile: nobody trades on it.
        if (players.holds && !players.holds(from, it->second.items, it->second.money)) return End(from, kCancelled, 0);
        // From here on kAdd refuses this side's changes, so the partner can rely on what it sees.
        // Byte 0 tells a player of its own lock, 1 of the partner's.
        it->second.locked = true;
        return {{from, TradeByte(kLocked, 0)}, {it->second.partner, TradeByte(kLocked, 1)}};
    }
    case kCancel:
        if (packet.size() != 2) return {};
        // Allowed at any point of the trade, even after locking or after one side's commit.
        return End(from, kCancelled, 0);
    case kCommit: {
        auto it = sides_.find(from);
        if (packet.size() != 2 || it == sides_.end()) return {};
        Side& mine = it->second;
        Side& theirs = sides_[mine.partner];
        if (!mine.locked || !theirs.locked) return {};
        // The first commit is noted without a packet to either side; the second one carries the
        // trade out.
        mine.committed = true;
        if (!theirs.committed) return {};
        // Each side is checked again as the goods move: a side that no longer
        // holds its offer ends the trade for both, and nothing moves.
        if (players.holds && (!players.holds(from, mine.items, mine.money) ||
                              !players.holds(mine.partner, theirs.items, theirs.money)))
            return End(from, kCancelled, 0);
        // One record for each direction, copied before End erases the sides that mine and theirs
        // refer to. The goods have not moved yet: SettleTrades does that.
        settled_.push_back({from, mine.partner, mine.items, mine.money});
        settled_.push_back({mine.partner, from, theirs.items, theirs.money});
        return End(from, kResult, 0);
    }
    default:
        return {};
    }
}

// The callbacks look things up when they are called, so the checks at lock and commit see the bags
// as they are then, not as they were when the offer was made.
PracticeTrade::Players PracticeServer::TradePlayers() {
    PracticeTrade::Players players;
    players.nameOf = [this](uint32_t accountId) -> std::string {
        if (accountId == PracticeTradeBot::kGid) return PracticeTradeBot::Name();
        for (auto& other : clients_)
            if (other->onMap && other->ready && other->accountId == accountId) return other->character->name;
        return {};
    };
    players.itemIdOf = [this](uint32_t accountId, uint16_t index) -> int32_t {
        if (const PracticeItems* bag = TradeBagOf(accountId))
            for (const tal::net::ListItem& item : bag->Items())
                if (static_cast<uint16_t>(item.index) == index) return static_cast<int32_t>(item.itemId);
        return 0;
    };
    players.moneyOf = [this](uint32_t accountId) -> int64_t {
        const PracticeItems* bag = TradeBagOf(accountId);
        return bag ? bag->money : 0;
    };
    players.holds = [this](uint32_t accountId, const std::vector<PracticeTrade::Offer>& offers, int64_t money) {
        PracticeItems* bag = TradeBagOf(accountId);
        if (!bag || money > bag->money) return false;
        std::map<uint16_t, int32_t> offered;  // by index, summed
        for (const PracticeTrade::Offer& offer : offers) {
            const tal::net::ListItem* held = bag->Find(offer.index);
            // The index may have been filled by another item since the offer, so the id is
            // compared as well.
            if (!held || static_cast<int32_t>(held->itemId) != offer.itemId) return false;
            const bool equipment = held->type != PracticeItems::kUsableType;
            // Summed because each part may fit alone: from a stack of 10, offers of 6 and 5 pass
            // one by one but make 11 together, and the trade is refused. For equipment a sum other
            // than 0 means that the piece was already offered.
            int32_t& sum = offered[offer.index];
            // Equipment goes whole, once; a stack as far as it reaches.
            if (equipment ? sum != 0 : int64_t{sum} + offer.count > held->count) return false;
            sum += offer.count;
        }
        return true;
    };
    return players;
}

// Gathers what TradeInSecondMapForm needs beyond the packet itself. facts.item points into the
// partner's bag, so it must be used before that bag changes.
tal::practice::TradePartnerFacts PracticeServer::TradePartnerOf(uint32_t accountId, const std::vector<uint8_t>& bytes) {
    tal::practice::TradePartnerFacts facts;
    const uint32_t partner = trade_.PartnerOf(accountId);
    if (Client* other = OnMapClient(partner); other && other->character) {
        facts.number = static_cast<uint32_t>(other->character->charId);
        facts.level = static_cast<uint16_t>(std::clamp<int>(other->status.baseLevel, 0, 0xFFFF));
    }
    // An offer names its item by id: the partner's own of that id tells the rest.
    if (bytes.size() >= 6 && (bytes[0] | bytes[1] << 8) == PracticeTrade::kPartnerItem)
        if (PracticeItems* bag = TradeBagOf(partner)) {
            // The item id sits in bytes 2 to 5, low byte first: B1 04 00 00 is 0x04B1, item 1201.
            const uint32_t itemId = bytes[2] | bytes[3] << 8 | bytes[4] << 16 | static_cast<uint32_t>(bytes[5]) << 24;
            for (const tal::net::ListItem& item : bag->Items())
                if (item.itemId == itemId) facts.item = &item;
        }
    return facts;
}

PracticeItems* PracticeServer::TradeBagOf(uint32_t accountId) {
    return TradeBagOf(accountId, trade_.PartnerOf(accountId));
}

// Takes the partner as an argument for SettleTrades: by then End has erased the sides, and
// PartnerOf could no longer tell whose trade the bot's bag belongs to. Gives null for an account
// that is not on the map.
PracticeItems* PracticeServer::TradeBagOf(uint32_t accountId, uint32_t partner) {
    if (accountId == PracticeTradeBot::kGid) return tradeBot_.BagFor(partner);
    Client* holder = OnMapClient(accountId);
    return holder ? &holder->items : nullptr;
}

void PracticeServer::DeliverTrade(const std::vector<PracticeTrade::Out>& answers) {
    // The bot's answers come back through the trade in the order she sends
    // them; a bound keeps a fault in her rules from looping.
    constexpr int kBotRequestBound = 32;
    std::deque<std::vector<uint8_t>> botRequests;
    // The bot's replies are put in a queue and not handled here, so the players get the packets of
    // this round before those that her replies cause.
    const auto deliver = [&](const std::vector<PracticeTrade::Out>& outs) {
        for (const PracticeTrade::Out& out : outs)
            if (out.to == PracticeTradeBot::kGid)
                for (std::vector<uint8_t>& request : tradeBot_.React(out.bytes))
                    botRequests.push_back(std::move(request));
        // The bot's id is no account's: what is hers reaches no connection.
        static_assert(PracticeTradeBot::kGid < AccountStore::kFirstAccountId);
        for (const PracticeTrade::Out& out : outs) {
            Client* to = OnMapClient(out.to);
            if (!to) continue;
            if (!to->SpeaksOlderForms()) {
                Queue(*to, out.bytes);
                continue;
            }
            Queue(*to, tal::practice::TradeInSecondMapForm(out.bytes, TradePartnerOf(out.to, out.bytes)));
        }
    };
    deliver(answers);
    // Each reply goes through Handle like a player's request and may bring further ones. What is
    // still waiting after 32 is dropped with the queue.
    for (int handled = 0; !botRequests.empty() && handled < kBotRequestBound; ++handled) {
        const std::vector<uint8_t> request = std::move(botRequests.front());
        botRequests.pop_front();
        deliver(trade_.Handle(PracticeTradeBot::kGid, request, TradePlayers()));
    }
    // Comes after the packets are queued, so a player gets the trade's result before the new lists
    // and money.
    SettleTrades();
}

void PracticeServer::SettleTrades() {
    std::set<uint32_t> changed;
    for (const PracticeTrade::Settled& settled : trade_.TakeSettled()) {
        PracticeItems* giver = TradeBagOf(settled.giver, settled.taker);
        PracticeItems* taker = TradeBagOf(settled.taker, settled.giver);
        // The bags are looked up again, and a record is passed over when either one is gone.
        if (!giver || !taker) continue;
        for (const PracticeTrade::Offer& offer : settled.items) {
            tal::net::ListItem item;
            // The taker gets the item only if the giver's bag gave it up, so a failed take does
            // not create a copy.
            if (giver->Take(offer.index, offer.count, item)) taker->Put(item);
        }
        // Limited to what the giver has now: an offer of 500 from a purse of 300 moves 300, and
        // the giver does not fall below zero.
        const int64_t money = std::clamp<int64_t>(settled.money, 0, giver->money);
        giver->money = static_cast<int32_t>(giver->money - money);
        // Added in 64 bits and then capped, so a full purse stays at INT32_MAX and does not wrap
        // round.
        taker->money = static_cast<int32_t>(std::min<int64_t>(taker->money + money, INT32_MAX));
        changed.insert(settled.giver);
        changed.insert(settled.taker);
    }
    // A trade leaves two records, but the set names each account once, so the lists go out a
    // single time to each player. The bot has no connection and is passed over.
    for (auto& other : clients_) {
        if (!other->onMap || !changed.count(other->accountId)) continue;
        for (const std::vector<uint8_t>& list : other->items.InventoryLists()) Queue(*other, list);
        Queue(*other, PracticeTrade::MoneyPacket(other->items.money));
    }
}

// ---- The trade requests of a player on the map ----
namespace {

void TradeRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    // The sender is taken from the connection and not from the packet, so a player can act for its
    // own side only.
    server.DeliverTrade(server.Trade().Handle(client.accountId, r.packet, server.TradePlayers()));
}

}  // namespace

void AddTradeRequests(RequestTable& table) {
    table.Add({PracticeTrade::kAsk, PracticeTrade::kAnswer, PracticeTrade::kAdd, PracticeTrade::kLock,
               PracticeTrade::kCancel, PracticeTrade::kCommit},
              TradeRequest);
}

}  // namespace tal::practice
