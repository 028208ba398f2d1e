/*
 * Sells looks from the sample catalogue to a player's character. TakeStylingPurchase makes all its
 * checks before it touches coupon, money or character, so a refused purchase changes nothing.
 * StylingPurchase runs it for a request from the map, then sends the look changes, the new
 * inventory and money, and last the result. The talk check and the open notice are the way into
 * the shop and keep no state.
 */
#include "PracticeStylist.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeNpc.h"

#include "SampleStylingAssets.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <array>
#include <string>

namespace tal::practice {
namespace {

constexpr uint16_t kStylistLookChange = 0x01D7;
constexpr int kStylistGoodsPerTable = 3;
// The sample catalogue's accessory tables sell the sample cap first.
constexpr int kStylistCapView = 5;
constexpr uint32_t kStylistCouponItem = 11701;
constexpr uint32_t kStylistCouponBoxItem = 7110;

// Look-change kinds of the character's look words.
enum StylistLookKind : uint8_t {
    kStylistHairStyle = 1,
    kStylistBottom = 3,
    kStylistTop = 4,
    kStylistMiddle = 5,
    kStylistHairColour = 6,
    kStylistClothes = 7,
    kStylistCostume = 13,
};

std::vector<uint8_t> StylistLookChange(uint32_t accountId, uint8_t kind, int32_t value) {
    ByteWriter w;
    w.U16(kStylistLookChange);
    w.U32(accountId);
    w.U8(kind);
    w.I32(value);
    w.I32(0);
    return w.Bytes();
}

bool StylistFelyn(int job) { return job >= 4217 && job <= 4221; }

// Takes one of the item id from the bag; false when none is held.
bool StylistTakeOne(PracticeItems& items, uint32_t itemId) {
    for (const tal::net::ListItem& item : items.Items()) {
        if (item.itemId != itemId || item.count < 1) continue;
        tal::net::ListItem taken;
        // Returns straight after Take, so the loop does not go on over a list that has just been
        // changed. The copy in taken is dropped: the item is used up, not moved.
        return items.Take(item.index, 1, taken);
    }
    return false;
}

// Looks without taking, so that the purchase can still be refused for another reason with the
// coupon left in the bag.
bool StylistHolds(const PracticeItems& items, uint32_t itemId) {
    for (const tal::net::ListItem& item : items.Items())
        if (item.itemId == itemId && item.count > 0) return true;
    return false;
}

}  // namespace

tal::net::ActorInfo Stylist() {
    tal::net::ActorInfo s;
    s.kind = tal::net::kKindNpc;
    s.gid = kStylistGid;
    s.job = 112;  // the sample NPC sprite
    s.name = "Wenna Combright";
    s.x = 48;
    s.y = 52;
    return s;
}

bool IsStylistTalk(const uint8_t* packet, size_t length) {
    ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const uint32_t gid = r.U32();
    return r.Ok() && id == kNpcTalkRequest && gid == kStylistGid;
}

std::vector<uint8_t> BuildStylingOpen() {
    ByteWriter w;
    w.U16(kStylingOpenNotice);
    w.U32(1);
    return w.Bytes();
}

std::vector<uint8_t> BuildStylingResult(uint8_t result) {
    ByteWriter w;
    w.U16(kStylingResult);
    w.U8(result);
    return w.Bytes();
}

// The request holds one position for each of seven tables: 0 leaves that part of the look alone,
// other values count the goods from 1. Positions 0, 3, 0, 1, 0, 0, 0 buy the third hair style,
// which needs a coupon, and the cap for the top of the head; hairStyle becomes 3, headTop becomes
// 5, and two notices come back.
StylingSale TakeStylingPurchase(tal::net::CharacterRecord& character, uint32_t accountId, PracticeItems& items,
                                const uint8_t* packet, size_t length) {
    StylingSale sale;
    ByteReader r(packet, length);
    const uint16_t id = r.U16();
    std::array<uint16_t, 7> positions{};
    for (uint16_t& p : positions) p = r.U16();
    // The id and seven positions of two bytes each make 16, so a longer packet is refused as well
    // as a short one.
    if (!r.Ok() || id != kStylingPurchase || length != 16) {
        sale.result = 2;
        return sale;
    }
    const bool felyn = StylistFelyn(character.job);
    // The order must match the positions in the packet, the rules by table number in the loop
    // below and the changes made at the end. The job picks between two tables for hair style,
    // clothes colour and body style; the other four are shared.
    const std::string tables[7] = {"HeadPalette",
                                   felyn ? "FelynHeadStyle" : "HeadStyle",
                                   felyn ? "FelynBodyPalette" : "BodyPalette",
                                   "TopAccessory",
                                   "MidAccessory",
                                   "BottomAccessory",
                                   felyn ? "FelynBodyStyle" : "BodyStyle"};
    bool any = false;
    int64_t total = 0;
    bool needsCoupon = false;
    for (size_t c = 0; c < positions.size(); ++c) {
        const int p = positions[c];
        if (p == 0) continue;
        any = true;
        // The body style table sells two goods, the others three.
        const int size = c == 6 ? 2 : kStylistGoodsPerTable;
        // Only the sample cap of the accessory tables has a view the server knows.
        if (p > size || (c >= 3 && c <= 5 && p != 1)) {
            sale.result = 2;
            return sale;
        }
        total += tal::tools::SampleStylingPrice(tables[c], p);
        if (c == 1 && p == 3) needsCoupon = true;
    }
    // A request with all seven positions at 0 buys nothing and is answered as not sold here.
    if (!any) {
        sale.result = 2;
        return sale;
    }
    const bool couponHeld = StylistHolds(items, kStylistCouponItem) || StylistHolds(items, kStylistCouponBoxItem);
    // The price of the whole choice is compared at once, so a player cannot end up with part of
    // it.
    if (total > items.money || (needsCoupon && !couponHeld)) {
        sale.result = 1;
        return sale;
    }
    // The coupon goes first and the box only when no coupon could be taken. The check above has
    // made sure that one of them is held.
    if (needsCoupon && !StylistTakeOne(items, kStylistCouponItem)) StylistTakeOne(items, kStylistCouponBoxItem);
    // The total was checked against the money held, so this does not take the balance below zero.
    items.money -= static_cast<int32_t>(total);
    // Sets the field and records its notice together, so that what the client is told matches the
    // character.
    auto change = [&](uint8_t kind, int16_t& field, int16_t value) {
        field = value;
        sale.lookChanges.push_back(StylistLookChange(accountId, kind, value));
    };
    if (positions[0]) change(kStylistHairColour, character.hairColour, static_cast<int16_t>(positions[0]));
    if (positions[1]) change(kStylistHairStyle, character.hairStyle, static_cast<int16_t>(positions[1]));
    if (positions[2]) change(kStylistClothes, character.clothesColour, static_cast<int16_t>(positions[2]));
    if (positions[3]) change(kStylistTop, character.headTop, kStylistCapView);
    if (positions[4]) change(kStylistMiddle, character.headMid, kStylistCapView);
    if (positions[5]) change(kStylistBottom, character.headBottom, kStylistCapView);
    // Costumes count from 0 while positions count from 1: position 1 sets costume 0 and position 2
    // costume 1.
    if (positions[6]) change(kStylistCostume, character.bodyCostume, static_cast<int16_t>(positions[6] - 1));
    sale.result = 0;
    return sale;
}

// ---- The stylist's requests of a player on the map ----
namespace {

void StylingPurchase(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready || !client.character) return;
    const StylingSale sale =
        TakeStylingPurchase(*client.character, client.accountId, client.items, r.p, static_cast<size_t>(r.n));
    for (const std::vector<uint8_t>& change : sale.lookChanges) {
        server.Queue(client, change);
        server.ToMap(change, &client);
    }
    // The lists are sent again because a coupon may have left the bag. A refused sale skips this
    // and has no look changes, so the client gets just the result.
    if (sale.result == 0) {
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
        server.Queue(client, PracticeTrade::MoneyPacket(client.items.money));
    }
    return server.Queue(client, BuildStylingResult(sale.result));
}

// The shop keeps nothing on the server while it is open, so a close has nothing to undo.
void StylingClose(PracticeServer&, PracticeServer::Client&, const MapRequest&) {}

}  // namespace

void AddStylistRequests(RequestTable& table) {
    table.Add(kStylingPurchase, StylingPurchase);
    table.Add(kStylingClose, StylingClose);
}

}  // namespace tal::practice
