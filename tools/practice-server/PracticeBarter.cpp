/*
 * Runs two traders who swap goods for tonics, the second also for florin. Talking to a trader
 * sends its offer list, where each row carries its place in the table as a key; a purchase sends
 * that key back, and it is used as an index into the same table. A purchase is checked in full
 * before anything is taken from the bag, so a refused one leaves the items and money as they were.
 */
#include "PracticeBarter.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace tal::practice {
namespace {

constexpr uint32_t kTonic = 11701;  // the practice character's tonics pay
constexpr uint32_t kBlade = 1201;
constexpr uint32_t kCap = 2205;
constexpr uint8_t kWeaponType = 5;
constexpr uint8_t kArmourType = 4;
constexpr uint32_t kWeaponSlot = 0x0002;
constexpr uint32_t kHeadTopSlot = 0x0100;
constexpr uint16_t kTalkRequest = 0x0090;
// Upper limit on the count in one purchase line, which also bounds the number of pieces PutGoods
// adds for it, even when the offer is unlimited.
constexpr int32_t kMostOfOne = 30000;

// Rows are filled by position, so the field order matters: the blade row reads as stock 2, 3
// tonics each, weight 500 tenths, which is 50.
struct Offer {
    uint32_t itemId;
    uint8_t type;
    int32_t count;   // -1: unlimited
    int32_t price;   // tonics per unit
    int32_t weight;  // tenths
};
// The entry key of an offer is its place in the list.
const Offer kOffers[] = {{kBlade, kWeaponType, 2, 3, 500}, {kCap, kArmourType, -1, 1, 100}};

// Unlike Offer, the weight comes before the prices here; a row copied from the other table would
// compile with its numbers in the wrong fields.
struct ExpandedOffer {
    uint32_t itemId;
    uint8_t type;
    int32_t count;
    int32_t weight;
    int32_t florin;
    int32_t tonics;  // 0: paid in florin alone
};
// A blade for money and two tonics; a cap for money alone.
const ExpandedOffer kExpandedOffers[] = {{kBlade, kWeaponType, 1, 500, 1500, 2}, {kCap, kArmourType, -1, 100, 300, 0}};

// Writes the finished size over bytes 2 and 3, low byte first, so the caller must have put a
// two-byte placeholder straight after the id. The plain offer is 4 + 2 * 25 = 54 bytes, giving 54
// and 0.
std::vector<uint8_t> WithLength(ByteWriter& w) {
    std::vector<uint8_t> bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

// Worn pieces don't count as payment. TakeFromStacks uses the same rule, so what is counted here
// can also be taken there.
int64_t Held(const PracticeItems& items, uint32_t itemId) {
    int64_t held = 0;
    for (const tal::net::ListItem& item : items.Items())
        if (item.itemId == itemId && item.worn == 0) held += item.count;
    return held;
}

// Takes amount of an item from the unworn stacks that hold it.
void TakeFromStacks(PracticeItems& items, uint32_t itemId, int64_t amount) {
    // The list is searched afresh on each round because Take changes the bag, and a stack pointer
    // from the round before may no longer hold. The last matching stack is used first: taking 5
    // from stacks of 3 and 4 takes 4 from the second, then 1 from the first. If no stack is left
    // or Take fails, the loop ends with the rest untaken, so callers compare with Held beforehand.
    while (amount > 0) {
        const tal::net::ListItem* stack = nullptr;
        for (const tal::net::ListItem& item : items.Items())
            if (item.itemId == itemId && item.worn == 0 && item.count > 0) stack = &item;
        if (!stack) return;
        tal::net::ListItem taken;
        const int32_t part = static_cast<int32_t>(std::min<int64_t>(amount, stack->count));
        if (!items.Take(static_cast<uint16_t>(stack->index), part, taken)) return;
        amount -= part;
    }
}

// The offer's type number is turned into the bag's own constant; anything other than kWeaponType
// becomes armour for the head slot, so a new kind of goods needs its own case here.
void PutGoods(PracticeItems& items, uint32_t itemId, uint8_t type, int32_t count) {
    tal::net::ListItem goods;
    goods.itemId = itemId;
    goods.type = type == kWeaponType ? PracticeItems::kWeaponType : PracticeItems::kArmourType;
    goods.locations = type == kWeaponType ? kWeaponSlot : kHeadTopSlot;
    // Equipment takes one place in the bag per piece.
    for (int32_t i = 0; i < count; ++i) items.Put(goods);
}

// A negative stock lifts only the stock limit: with -1 a count of 30000 passes and 30001 fails,
// while with a stock of 2 a count of 3 fails.
bool CountFits(int32_t count, int32_t stock) { return count >= 1 && count <= kMostOfOne && (stock < 0 || count <= stock); }

}  // namespace

bool IsBarterWord(const std::string& line) { return line == "!barter"; }
bool IsExpandedBarterWord(const std::string& line) { return line == "!barter2"; }

std::vector<uint8_t> BuildBarterOffer() {
    ByteWriter w;
    w.U16(kBarterOffer);
    w.U16(0);
    // Keys follow table order from 0, and TakeBarterPurchase indexes kOffers with them, so rows
    // must not be skipped or sorted here without changing the lookup too.
    int32_t key = 0;
    for (const Offer& o : kOffers) {
        w.U32(o.itemId);
        w.U8(o.type);
        w.I32(o.count);
        w.U32(kTonic);
        w.I32(o.price);
        w.I32(o.weight);
        w.I32(key++);
    }
    return WithLength(w);
}

std::vector<uint8_t> BuildExpandedBarterOffer() {
    ByteWriter w;
    w.U16(kExpandedBarterOffer);
    w.U16(0);
    // The row count is sent because rows differ in length, so it can't be worked out from the
    // packet size.
    w.I32(static_cast<int32_t>(std::size(kExpandedOffers)));
    int32_t key = 0;
    for (const ExpandedOffer& o : kExpandedOffers) {
        w.U32(o.itemId);
        w.U16(o.type);
        w.I32(o.count);
        w.I32(o.weight);
        w.I32(key++);
        w.I32(o.florin);
        // 1 announces the tonic block that follows, 0 means the row ends here: the blade's row
        // takes 38 bytes, the cap's 26.
        w.I32(o.tonics > 0 ? 1 : 0);
        if (o.tonics > 0) {
            w.U32(kTonic);
            w.U16(0);
            w.I32(o.tonics);
            w.U16(0);
        }
    }
    return WithLength(w);
}

std::vector<tal::net::ActorInfo> BarterTraders() {
    std::vector<tal::net::ActorInfo> traders(2);
    const char* names[] = {"Tobble Swapwright", "Ilse Cogbarter"};
    const uint32_t gids[] = {kBarterTraderGid, kExpandedTraderGid};
    // The names and gids are matched to the traders by index, so all three must grow together. The
    // traders stand at x 44 and 46.
    for (size_t i = 0; i < traders.size(); ++i) {
        tal::net::ActorInfo& t = traders[i];
        t.kind = tal::net::kKindNpc;
        t.gid = gids[i];
        t.job = 112;  // the sample NPC sprite
        t.name = names[i];
        t.x = 44 + 2 * static_cast<int>(i);
        t.y = 48;
    }
    return traders;
}

// The gid picks the list, and these are the same gids BarterTraders hands out. An empty result
// means the packet was too short, had another id or named someone else.
std::vector<uint8_t> AnswerTraderTalk(const uint8_t* packet, size_t length) {
    ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const uint32_t gid = r.U32();
    if (!r.Ok() || id != kTalkRequest) return {};
    if (gid == kBarterTraderGid) return BuildBarterOffer();
    if (gid == kExpandedTraderGid) return BuildExpandedBarterOffer();
    return {};
}

// Returns false with nothing changed if any line is bad or the tonics fall short; payment and
// goods move only after the whole list has been read.
bool TakeBarterPurchase(PracticeItems& items, const uint8_t* packet, size_t length) {
    constexpr size_t kEntry = 14;
    ByteReader r(packet, length);
    r.U16();
    const uint16_t total = r.U16();
    // The packet must be 4 bytes plus whole 14-byte lines, so two lines make 32. The minimum is
    // tested before the subtraction, which would wrap on an unsigned length below 4.
    if (!r.Ok() || total != length || length < 4 + kEntry || (length - 4) % kEntry != 0) return false;
    struct Bought {
        const Offer* offer;
        int32_t count;
    };
    std::vector<Bought> bought;
    int64_t tonics = 0;
    for (size_t i = 0; i < (length - 4) / kEntry; ++i) {
        const uint32_t itemId = r.U32();
        const int32_t count = r.I32();
        r.U16();  // where the client holds the exchange item: the server finds it itself
        const int32_t key = r.I32();
        if (!r.Ok() || key < 0 || key >= static_cast<int32_t>(std::size(kOffers))) return false;
        const Offer& offer = kOffers[key];
        // The key alone would find the offer, but the item id must agree with it, so a mismatched
        // line is refused rather than filled with other goods.
        if (offer.itemId != itemId || !CountFits(count, offer.count)) return false;
        bought.push_back({&offer, count});
        // Widened before multiplying so the total over many lines stays exact: 2 blades and 1 cap
        // cost 2 * 3 + 1 = 7 tonics.
        tonics += static_cast<int64_t>(offer.price) * count;
    }
    if (Held(items, kTonic) < tonics) return false;
    TakeFromStacks(items, kTonic, tonics);
    for (const Bought& b : bought) PutGoods(items, b.offer->itemId, b.offer->type, b.count);
    return true;
}

// Works like TakeBarterPurchase, but its 12-byte lines put the key before the count and have no
// field for the exchange item's place.
bool TakeExpandedBarterPurchase(PracticeItems& items, const uint8_t* packet, size_t length) {
    constexpr size_t kEntry = 12;
    ByteReader r(packet, length);
    r.U16();
    const uint16_t total = r.U16();
    if (!r.Ok() || total != length || length < 4 + kEntry || (length - 4) % kEntry != 0) return false;
    struct Bought {
        const ExpandedOffer* offer;
        int32_t count;
    };
    std::vector<Bought> bought;
    int64_t tonics = 0, florin = 0;
    for (size_t i = 0; i < (length - 4) / kEntry; ++i) {
        const uint32_t itemId = r.U32();
        const int32_t key = r.I32();
        const int32_t count = r.I32();
        if (!r.Ok() || key < 0 || key >= static_cast<int32_t>(std::size(kExpandedOffers))) return false;
        const ExpandedOffer& offer = kExpandedOffers[key];
        if (offer.itemId != itemId || !CountFits(count, offer.count)) return false;
        bought.push_back({&offer, count});
        tonics += static_cast<int64_t>(offer.tonics) * count;
        florin += static_cast<int64_t>(offer.florin) * count;
    }
    // Both payments are tested before either is taken, or a player short of florin would lose the
    // tonics. One blade and one cap need 2 tonics and 1500 + 300 = 1800 florin.
    if (Held(items, kTonic) < tonics || items.money < florin) return false;
    TakeFromStacks(items, kTonic, tonics);
    // The cast loses nothing, as florin was just found to be no larger than the purse.
    items.money -= static_cast<int32_t>(florin);
    for (const Bought& b : bought) PutGoods(items, b.offer->itemId, b.offer->type, b.count);
    return true;
}

// ---- The traders' requests of a player on the map ----
namespace {

// The request id chooses the parser, because the two line layouts differ. A refused purchase sends
// nothing back. The purse is sent only for the expanded trader, as the plain one never touches
// money.
void BarterPurchase(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    const bool paid = r.id == kBarterPurchase ? TakeBarterPurchase(client.items, r.p, static_cast<size_t>(r.n))
                                              : TakeExpandedBarterPurchase(client.items, r.p, static_cast<size_t>(r.n));
    if (!paid) return;
    for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
    if (r.id == kExpandedBarterPurchase) server.Queue(client, PracticeTrade::MoneyPacket(client.items.money));
}

// Nothing to undo on closing: each purchase is complete in its own packet and no open-shop state
// is kept here.
void BarterClose(PracticeServer&, PracticeServer::Client&, const MapRequest&) {}

}  // namespace

void AddBarterRequests(RequestTable& table) {
    table.Add({kBarterPurchase, kExpandedBarterPurchase}, BarterPurchase);
    table.Add({kBarterClose, kExpandedBarterClose}, BarterClose);
}

}  // namespace tal::practice
