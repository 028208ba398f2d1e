/*
 * Answers chat words that act on a player's bag, and the two requests by which a client fits a
 * card into a blade. The word handlers return a ScenarioReply, which is empty when the word is
 * refused. The card requests are two steps sharing one CardSession: AnswerCardUse records the card
 * and the blades it offers, and AnswerCardInsert accepts one choice from that record. Pointers
 * into the bag may not survive a Put or Take, so indexes are kept across such calls and the
 * records looked up again.
 */
#include "PracticeItemResults.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeItemWindows.h"
#include "PracticeWordNumbers.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {
namespace {

using tal::net::ListItem;

constexpr uint32_t kAmmoLocation = 0x8000;
constexpr int32_t kHighestNotice = 3;
constexpr uint8_t kInsertDone = 0, kInsertFailed = 1;
constexpr uint8_t kCardSet = 1, kCardCleared = 2;

std::vector<uint8_t> WithWord(uint16_t id, uint16_t value) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(value);
    return w.Bytes();
}

// IndexOf answers 0 for an item that is not held, which becomes null here. Of several stacks of
// one item, this finds the one with the highest index.
ListItem* Held(PracticeItems& items, uint32_t itemId) {
    const int16_t index = items.IndexOf(itemId);
    return index == 0 ? nullptr : items.Find(static_cast<uint16_t>(index));
}

bool IsBlade(const ListItem& item) { return item.type == PracticeItems::kWeaponType; }

bool HasFreeSlot(const ListItem& item) {
    return std::find(item.cards.begin(), item.cards.end(), 0u) != item.cards.end();
}

// The stack given, as the bag now counts it, with only what came in the obtained packet.
std::vector<uint8_t> ObtainedOf(PracticeItems& items, uint32_t itemId, int16_t given) {
    // Works on a copy, so the bag keeps its full count: one card added to 3 leaves 4 in the bag
    // while the packet says 1. The item must already be in the bag, so callers Put it first.
    ListItem shown = *Held(items, itemId);
    shown.count = given;
    return BuildItemObtained(shown);
}

// The target is written before the card, the reverse of the order in which AnswerCardInsert reads
// them.
std::vector<uint8_t> InsertAnswer(uint16_t target, uint16_t card, uint8_t result) {
    tal::ByteWriter w;
    w.U16(kCardInserted);
    w.U16(target);
    w.U16(card);
    w.U8(result);
    return w.Bytes();
}

ScenarioReply WithLists(std::vector<std::vector<uint8_t>> first, const PracticeItems& items) {
    ScenarioReply reply;
    reply.toPlayer = std::move(first);
    for (std::vector<uint8_t>& list : items.InventoryLists()) reply.toPlayer.push_back(std::move(list));
    reply.holdingsChanged = true;
    return reply;
}

}  // namespace

std::vector<uint8_t> BuildAmmoReadied(uint16_t index) { return WithWord(kAmmoReadied, index); }

ScenarioReply Quiver(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.items) return {};
    PracticeItems& items = *player.items;
    ScenarioReply reply;
    // Arrows are added only when none are held, so repeating the word readies the same stack again
    // without growing it.
    if (!Held(items, kPracticeArrow)) {
        if (items.Full()) return {};
        ListItem arrows;
        arrows.itemId = kPracticeArrow;
        arrows.type = PracticeItems::kAmmoType;
        arrows.locations = kAmmoLocation;
        arrows.count = kQuiverCount;
        items.Put(arrows);
        reply.toPlayer.push_back(ObtainedOf(items, kPracticeArrow, kQuiverCount));
    }
    // Clears the ammunition stacks first, so that exactly one is readied afterwards. Items() is
    // read-only, hence the Find for each write; Find adds and removes nothing, so the loop stays
    // valid.
    for (const ListItem& other : items.Items())
        if (other.type == PracticeItems::kAmmoType) items.Find(static_cast<uint16_t>(other.index))->worn = 0;
    ListItem* held = Held(items, kPracticeArrow);
    held->worn = kAmmoLocation;
    reply.toPlayer.push_back(BuildAmmoReadied(static_cast<uint16_t>(held->index)));
    reply.holdingsChanged = true;
    return reply;
}

ScenarioReply AmmoNotice(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    int32_t result = 0;
    if (!WordNumberIn(argument, 0, kHighestNotice, result)) return {};
    return {{WithWord(kAmmoNotice, static_cast<uint16_t>(result))}, {}};
}

ScenarioReply ItemSkillNotice(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    int32_t result = 0;
    if (!WordNumberIn(argument, 0, kHighestNotice, result)) return {};
    return {{WithWord(kItemSkillNotice, static_cast<uint16_t>(result))}, {}};
}

ScenarioReply GiveCard(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.items) return {};
    PracticeItems& items = *player.items;
    const ListItem* held = Held(items, kPracticeCard);
    // A held stack can grow even in a full bag, since Put adds to it; only a first card needs room
    // for a new stack. With 19 held another is given, with 20 none.
    if (held ? held->count >= kMostCards : items.Full()) return {};
    ListItem card;
    card.itemId = kPracticeCard;
    card.type = PracticeItems::kCardType;
    items.Put(card);
    ScenarioReply reply;
    reply.toPlayer.push_back(ObtainedOf(items, kPracticeCard, 1));
    reply.holdingsChanged = true;
    return reply;
}

ScenarioReply Socket(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if ((!argument.empty() && argument != "off") || !player.items) return {};
    PracticeItems& items = *player.items;
    auto worn = std::find_if(items.Items().begin(), items.Items().end(), [](const ListItem& item) {
        return item.worn != 0 && item.type == PracticeItems::kArmourType;
    });
    if (worn == items.Items().end()) return {};
    const uint16_t capIndex = static_cast<uint16_t>(worn->index);
    ListItem* cap = items.Find(capIndex);
    tal::ByteWriter w;
    w.U16(kWornCardChanged);
    w.I16(static_cast<int16_t>(cap->worn));
    if (argument == "off") {
        auto last = std::find_if(cap->cards.rbegin(), cap->cards.rend(), [](uint32_t card) { return card != 0; });
        if (last == cap->cards.rend()) return {};
        const uint32_t broken = *last;
        *last = 0;
        // The distance from a reverse iterator to rend is one more than the slot number: a card in
        // slot 1 is 2 steps from rend, and 2 - 1 gives 1.
        w.I16(static_cast<int16_t>(cap->cards.rend() - last - 1));
        w.U32(broken);
        w.U8(kCardCleared);
        return {{w.Bytes()}, {}, true};
    }
    // The free slot is settled before Take, so a full cap costs no card. It is kept as a number
    // because the iterator points into a record that Take may move.
    const auto slot = std::find(cap->cards.begin(), cap->cards.end(), 0u);
    if (slot == cap->cards.end()) return {};
    const int16_t slotIndex = static_cast<int16_t>(slot - cap->cards.begin());
    ListItem taken;
    const ListItem* card = Held(items, kPracticeCard);
    if (!card || !items.Take(static_cast<uint16_t>(card->index), 1, taken)) return {};
    // Take may have moved the bag's records: the cap is found again.
    cap = items.Find(capIndex);
    cap->cards[static_cast<size_t>(slotIndex)] = kPracticeCard;
    w.I16(slotIndex);
    w.U32(kPracticeCard);
    w.U8(kCardSet);
    return WithLists({w.Bytes()}, items);
}

std::vector<uint8_t> AnswerCardUse(PracticeItems& items, CardSession& session, const uint8_t* packet, int length) {
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    r.U16();
    const uint16_t index = r.U16();
    // An earlier offer is dropped before the request is checked, so a failed use leaves nothing to
    // insert.
    session = {};
    const ListItem* card = items.Find(index);
    if (!r.Ok() || !card || card->type != PracticeItems::kCardType || card->count <= 0) return {};
    session.card = index;
    for (const ListItem& item : items.Items())
        if (IsBlade(item) && item.worn == 0 && HasFreeSlot(item)) session.targets.push_back(static_cast<uint16_t>(item.index));
    tal::ByteWriter w;
    w.U16(kCardTargets);
    // The size covers the id and itself, 4 bytes, plus 2 for each index: three blades give 10.
    // When no blade fits, the list still goes out with size 4.
    w.U16(static_cast<uint16_t>(4 + 2 * session.targets.size()));
    for (uint16_t target : session.targets) w.U16(target);
    return w.Bytes();
}

std::vector<uint8_t> AnswerCardInsert(PracticeItems& items, CardSession& session, const uint8_t* packet, int length,
                                      bool& changed) {
    changed = false;
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    r.U16();
    const uint16_t cardIndex = r.U16();
    const uint16_t targetIndex = r.U16();
    // The offer is spent by whatever insertion request comes, even a damaged one or a cancel, so
    // another insertion needs a new card use.
    const CardSession offered = session;
    session = {};
    if (!r.Ok() || (cardIndex == 0xFFFF && targetIndex == 0xFFFF)) return {};
    const ListItem* card = items.Find(cardIndex);
    // A cleared session has card 0, and the first test keeps that from matching a request for
    // index 0.
    const bool wasOffered = offered.card != 0 && cardIndex == offered.card &&
                            std::find(offered.targets.begin(), offered.targets.end(), targetIndex) != offered.targets.end();
    const ListItem* target = items.Find(targetIndex);
    ListItem taken;
    // The bag is checked again, since the card may have gone, or the blade been worn or filled,
    // after the list was sent.
    if (!wasOffered || !card || card->type != PracticeItems::kCardType || !target || !IsBlade(*target) ||
        target->worn != 0 || !HasFreeSlot(*target))
        return InsertAnswer(targetIndex, cardIndex, kInsertFailed);
    // Copied now because Take erases the record when the last card goes, and card would then
    // dangle.
    const uint32_t cardId = card->itemId;
    if (!items.Take(cardIndex, 1, taken)) return InsertAnswer(targetIndex, cardIndex, kInsertFailed);
    // Erasing a record shifts those behind it, so the blade is looked up again by its index, which
    // does not change. HasFreeSlot has already held for it, so the search below finds a zero slot.
    ListItem* blade = items.Find(targetIndex);
    *std::find(blade->cards.begin(), blade->cards.end(), 0u) = cardId;
    changed = true;
    return InsertAnswer(targetIndex, cardIndex, kInsertDone);
}

// ---- The cards' requests of a player on the map ----
namespace {

void CardUse(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    const std::vector<uint8_t> answer = AnswerCardUse(client.items, client.cards, r.p, r.n);
    if (!answer.empty()) server.Queue(client, answer);
}

void CardInsert(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    bool changed = false;
    const std::vector<uint8_t> answer = AnswerCardInsert(client.items, client.cards, r.p, r.n, changed);
    if (!answer.empty()) server.Queue(client, answer);
    if (changed) server.SaveHoldings(client);
}

}  // namespace

void AddItemResultRequests(RequestTable& table) {
    table.Add(kCardUseRequest, CardUse);
    table.Add(kCardInsertRequest, CardInsert);
}

}  // namespace tal::practice
