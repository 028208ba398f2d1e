/*
 * Offers a player lists of things to make, an egg to hatch or carts to choose, and carries out the
 * choice that comes back. The Offer functions write what was offered into the player's
 * MakingSession and build the packet; AnswerMaking later compares the request with that session,
 * so a choice counts only if it was offered. An answer uses up its offer whether it fits or not.
 * MakingRequest sends the resulting packets and saves the holdings when they changed.
 */
#include "PracticeMakingLists.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeItemResults.h"
#include "PracticeItemWindows.h"
#include "PracticeTrade.h"
#include "PracticeWordNumbers.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <array>

namespace tal::practice {
namespace {

using tal::net::ListItem;

constexpr int16_t kArrowKind = 2;
constexpr uint32_t kFireArrow = 1773;
constexpr uint8_t kEggType = 7;
// The goods of each making kind: a tonic, the cap, the blade.
constexpr std::array<std::array<uint32_t, 2>, 3> kMakingGoods = {{{11701, 11702}, {2205, 2206}, {1201, 1202}}};
// Carts of the sample sprites: the handcart, two of its looks, the gift box.
constexpr std::array<uint8_t, 4> kCartKinds = {1, 2, 3, 10};
constexpr uint32_t kCartValue = 0x5A17;

// The count is not set here; Make fills it in.
ListItem Goods(uint32_t itemId, uint8_t type, uint32_t locations) {
    ListItem item;
    item.itemId = itemId;
    item.type = type;
    item.locations = locations;
    return item;
}

// Making kind 1 makes tonics, 2 caps, 3 blades.
ListItem MadeOfKind(uint32_t itemId, int16_t kind) {
    if (kind == 2) return Goods(itemId, PracticeItems::kArmourType, 0x0100);
    if (kind == 3) return Goods(itemId, PracticeItems::kWeaponType, 0x0002);
    return Goods(itemId, PracticeItems::kUsableType, 0);
}

// Arrow lists pass a null kind because their packet has no such field. The zero after the id holds
// the place of the length.
std::vector<uint8_t> IdList(uint16_t id, const std::vector<uint32_t>& goods, const int16_t* kind) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(0);
    if (kind) w.U16(static_cast<uint16_t>(*kind));
    for (uint32_t good : goods) w.U32(good);
    return w.Framed();
}

// The goods made into the bag, paid from the purse; nothing when the purse or bag cannot take it.
MakingAnswer Make(PracticeItems& items, ListItem made, int16_t count) {
    // Both tests come before the first change, so a refusal costs nothing and gives an empty
    // answer with `changed` false.
    if (items.money < kMakingPrice || items.Full()) return {};
    made.count = count;
    items.Put(made);
    items.money -= kMakingPrice;
    // Read back from the bag to get the index the client needs. The count is then set to the
    // number just made, since the entry may hold more than that.
    ListItem shown = *items.Find(static_cast<uint16_t>(items.IndexOf(made.itemId)));
    shown.count = count;
    return {{BuildItemObtained(shown), PracticeTrade::MoneyPacket(items.money)}, true};
}

}  // namespace

// Arrows and the making kinds share the session's kind and goods, so a new offer of either
// replaces the one before. The egg and the carts have fields of their own.
ScenarioReply OfferArrows(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.making) return {};
    MakingSession& session = *player.making;
    session.kind = kArrowKind;
    session.goods = {kPracticeArrow, kFireArrow};
    return {{IdList(kArrowList, session.goods, nullptr)}, {}};
}

ScenarioReply OfferMaking(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    int32_t kind = 1;
    // No argument means kind 1. A number out of range gives no reply and leaves an earlier offer
    // standing.
    if ((!argument.empty() && !WordNumberIn(argument, 1, kHighestMakingKind, kind)) || !player.making) return {};
    MakingSession& session = *player.making;
    session.kind = static_cast<int16_t>(kind);
    // Kinds count from 1 and rows from 0: kind 2 takes row 1, items 2205 and 2206. A higher
    // kHighestMakingKind needs another row in the table.
    const auto& goods = kMakingGoods[static_cast<size_t>(kind - 1)];
    session.goods.assign(goods.begin(), goods.end());
    return {{IdList(kMakingList, session.goods, &session.kind)}, {}};
}

ScenarioReply OfferEgg(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.making || !player.items) return {};
    PracticeItems& items = *player.items;
    ScenarioReply reply;
    // One egg at a time: a second word offers the one held.
    if (items.IndexOf(kPracticeEgg) == 0) {
        // A full bag ends the request before any egg is offered.
        if (items.Full()) return {};
        ListItem egg;
        egg.itemId = kPracticeEgg;
        egg.type = kEggType;
        items.Put(egg);
        reply.toPlayer.push_back(BuildItemObtained(*items.Find(static_cast<uint16_t>(items.IndexOf(kPracticeEgg)))));
        // Set only when an egg was added; offering the one already held changes no holdings.
        reply.holdingsChanged = true;
    }
    player.making->egg = static_cast<uint16_t>(items.IndexOf(kPracticeEgg));
    tal::ByteWriter w;
    w.U16(kPetEggList);
    // The whole packet length, written by hand: id 2, length 2 and one index of 2.
    w.U16(6);
    w.U16(player.making->egg);
    reply.toPlayer.push_back(w.Bytes());
    return reply;
}

ScenarioReply OfferCarts(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.making) return {};
    MakingSession& session = *player.making;
    session.carts.assign(kCartKinds.begin(), kCartKinds.end());
    // The older offer carries no value, so its choice comes back as the older request.
    session.cartValue = player.olderForms ? 0 : kCartValue;
    tal::ByteWriter w;
    w.U16(player.olderForms ? kCartOfferOld : kCartOffer);
    w.U16(0);
    w.U32(session.cartValue);
    for (uint8_t kind : session.carts) w.U8(kind);
    return {{w.Framed()}, {}};
}

// Expects only the ids registered in AddMakingRequests: whatever is not arrows, making or hatching
// is read as a cart choice. A negative length is treated as an empty packet.
MakingAnswer AnswerMaking(uint16_t id, PracticeItems& items, MakingSession& session, const uint8_t* packet, int length) {
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    r.U16();
    if (id == kArrowRequest || id == kMakingRequest) {
        // The arrow request has no kind field, so reading one would shift the item id.
        const int16_t kind = id == kArrowRequest ? kArrowKind : static_cast<int16_t>(r.U16());
        const uint32_t good = r.U32();
        const bool offered = r.Ok() && session.kind == kind &&
                             std::find(session.goods.begin(), session.goods.end(), good) != session.goods.end();
        // Cleared before the result is used, so one offer makes at most one thing and a repeated
        // request finds nothing offered.
        session.kind = 0;
        session.goods.clear();
        if (!offered) return {};
        if (id == kArrowRequest) return Make(items, Goods(good, PracticeItems::kAmmoType, 0x8000), kArrowsMade);
        return Make(items, MadeOfKind(good, kind), 1);
    }
    if (id == kHatchRequest) {
        const uint16_t index = r.U16();
        const uint16_t offered = session.egg;
        session.egg = 0;
        const ListItem* egg = items.Find(index);
        ListItem taken;
        // The bag may have changed since the offer, so the index must still hold the egg. Take
        // stands last because it removes the item, and must not run when another test fails.
        if (!r.Ok() || index != offered || !egg || egg->itemId != kPracticeEgg || !items.Take(index, 1, taken)) return {};
        MakingAnswer answer;
        for (std::vector<uint8_t>& list : items.InventoryLists()) answer.toPlayer.push_back(std::move(list));
        answer.changed = true;
        return answer;
    }
    // The cart choices: the newer carries the offer's value back.
    const uint8_t kind = id == kCartRequest ? r.U8() : static_cast<uint8_t>(r.U16());
    // The older request has no value and counts as 0, which matches only an offer made in the
    // older form; after a newer offer it is refused.
    const uint32_t value = id == kCartRequest ? r.U32() : 0;
    const bool offered = r.Ok() && value == session.cartValue &&
                         std::find(session.carts.begin(), session.carts.end(), kind) != session.carts.end();
    session.carts.clear();
    // The choice stays in the session; no packet is returned and the holdings are not marked as
    // changed.
    if (offered) session.cart = kind;
    return {};
}

// ---- The making lists' requests of a player on the map ----
namespace {

// Saves only after a real change, so refused requests and cart choices cause no write.
void MakingRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    const MakingAnswer answer = AnswerMaking(r.id, client.items, client.making, r.p, r.n);
    for (const std::vector<uint8_t>& out : answer.toPlayer) server.Queue(client, out);
    if (answer.changed) server.SaveHoldings(client);
}

}  // namespace

// A new id added here needs its own branch in AnswerMaking, or it is taken for the older cart
// request.
void AddMakingRequests(RequestTable& table) {
    table.Add({kArrowRequest, kMakingRequest, kHatchRequest, kCartRequest, kCartRequestOld}, MakingRequest);
}

}  // namespace tal::practice
