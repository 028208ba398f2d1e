/*
 * Keeps one card per actor in a hash table, fetches the missing ones from the server, and packs
 * the table into a replay block and back. GetCard queues an id that has no complete card, and
 * ProcessRequests turns the queue into at most one packet per call and notes it in sentRequests.
 * SetCard then fills the card and marks it complete, which ends the asking. The single-field
 * setters can make a card too, but they leave its completeness alone, so GetCard keeps asking for
 * the whole one.
 */
#include "contents/namecards/CActorNameCardHolder.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "network/CConnection.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

// One static card serves all missing ids, so GetCard can return a reference that outlives the
// call.
const CActorNameCard& EmptyCard() {
    static const CActorNameCard empty;
    return empty;
}

// An id and four length words: the least a saved card takes.
constexpr size_t kLeastCardRecord = 20;

// A parsed record waits here until the whole block has checked out, so a refused block never
// touches the cards.
struct LoadedCard {
    uint32_t id = 0;
    std::string texts[4];
};

}  // namespace

// The look-up comes before the limit, so a known id can still be updated when the holder is full.
// The pointer survives later insertions, but not the erasing of its card.
CActorNameCard* CActorNameCardHolder::Slot(uint32_t actorId) {
    auto it = cards.find(actorId);
    if (it != cards.end()) return &it->second;
    if (cards.size() >= kMaxCards) return nullptr;
    return &cards[actorId];
}

// A card that exists but is incomplete counts as missing: after SetName alone, this still returns
// the empty card and queues the id.
const CActorNameCard& CActorNameCardHolder::GetCard(uint32_t actorId) {
    auto it = cards.find(actorId);
    if (it != cards.end() && it->second.isComplete == 1) return it->second;
    if (!pendingIds.Contains(actorId)) pendingIds.Push(actorId);
    return EmptyCard();
}

std::string CActorNameCardHolder::GetName(uint32_t actorId) {
    CActorNameCard* card = Slot(actorId);
    return card ? card->name : std::string();
}

// The table has no order, so every card is compared. The found flag is needed because no id is
// below the starting 0.
uint32_t CActorNameCardHolder::FindIdByName(const std::string& name) const {
    bool found = false;
    uint32_t smallest = 0;
    for (const auto& [id, card] : cards)
        if (card.name == name && (!found || id < smallest)) {
            found = true;
            smallest = id;
        }
    return smallest;
}

const CActorNameCard* CActorNameCardHolder::Find(uint32_t actorId) const {
    auto it = cards.find(actorId);
    return it == cards.end() ? nullptr : &it->second;
}

void CActorNameCardHolder::SetName(uint32_t actorId, const std::string& name) {
    if (CActorNameCard* card = Slot(actorId)) card->name = name;
}

void CActorNameCardHolder::SetSecondLineTag(uint32_t actorId, const std::string& text) {
    if (CActorNameCard* card = Slot(actorId)) card->secondLineTag = text;
}

void CActorNameCardHolder::SetTitle(uint32_t actorId, const std::string& text) {
    if (CActorNameCard* card = Slot(actorId)) card->title = text;
}

void CActorNameCardHolder::SetCard(uint32_t actorId, const std::string& name, const std::string& nameSuffix,
                                   const std::string& secondLine, const std::string& secondLineTag,
                                   const std::string& title, const std::string& topLine, int32_t groupIconId) {
    CActorNameCard* card = Slot(actorId);
    if (!card) return;
    card->name = name;
    card->nameSuffix = nameSuffix;
    card->secondLine = secondLine;
    card->secondLineTag = secondLineTag;
    card->title = title;
    card->topLine = topLine;
    card->groupIconId = groupIconId;
    card->isComplete = 1;
}

void CActorNameCardHolder::ClearAll() {
    cards.clear();
    pendingIds.Clear();
    sentRequests.Clear();
}

// Ids that are complete or already in flight are popped and the loop goes on; a send ends the
// call. An id dropped as in flight is not lost, since the next GetCard queues it again.
void CActorNameCardHolder::ProcessRequests() {
    const uint32_t now = tal::platform::TimeGetTime();
    // Expiring first lets a timed-out id go out again in this same call. A request sent at 5000 ms
    // blocks its id up to 14999 and is dropped at 15000.
    sentRequests.Expire(now, kRequestTimeoutMs);
    while (!pendingIds.Empty()) {
        const uint32_t id = pendingIds.Front();
        pendingIds.PopFront();
        auto it = cards.find(id);
        if (it != cards.end() && it->second.isComplete == 1) continue;
        if (sentRequests.Contains(id)) continue;
        // Id 0 is taken off the queue without a request, and the ids behind it wait for the next
        // call.
        if (id == 0) return;
        tal::ByteWriter w;
        w.U16(kCardRequest);
        w.U32(id);
        CConnection& connection = connection_ ? *connection_ : CTalConnection::GetInstance();
        connection.Send(kCardRequestLength, w.Bytes().data());
        sentRequests.Push({id, now});
        return;
    }
}

// Writes a count, then for each card its id and four texts, each after its length. One card named
// "Bob" with the other texts empty takes 4 + 20 + 3 = 27 bytes. The title, top line and group icon
// are not written.
int CActorNameCardHolder::Save(std::vector<uint8_t>& out) const {
    if (cards.empty()) return 0;
    tal::ByteWriter w;
    w.Bytes().reserve(1024);
    w.I32(static_cast<int32_t>(cards.size()));
    std::vector<uint32_t> ids;
    ids.reserve(cards.size());
    for (const auto& entry : cards) ids.push_back(entry.first);
    // Hash order can vary, so sorting gives the same bytes for the same cards.
    std::sort(ids.begin(), ids.end());
    for (uint32_t id : ids) {
        const CActorNameCard& card = cards.at(id);
        w.U32(id);
        for (const std::string* text : {&card.name, &card.nameSuffix, &card.secondLine, &card.secondLineTag}) {
            w.I32(static_cast<int32_t>(text->size()));
            w.Raw(text->data(), text->size());
        }
    }
    out = std::move(w.Bytes());
    return static_cast<int>(cards.size());
}

int CActorNameCardHolder::Load(std::span<const uint8_t> block) {
    if (block.empty()) return 0;
    tal::ByteReader r(block.data(), block.size());
    const int32_t count = r.I32();
    if (!r.Ok()) {
        tal::Logf("name cards: a replay's card block of %zu bytes is too short", block.size());
        return 0;
    }
    // A count of zero or below means an empty list: the cards are dropped and the rest of the
    // block is not read. The result 0 therefore does not tell an emptied holder from a refused
    // block.
    if (count <= 0) {
        cards.clear();
        return 0;
    }
    // This bounds the allocation below. Dividing avoids an overflow in count times size: 100 bytes
    // after the count allow at most 5 cards.
    if (static_cast<size_t>(count) > r.Remaining() / kLeastCardRecord || static_cast<size_t>(count) > kMaxCards) {
        tal::Logf("name cards: a replay's card block counts %d cards in %zu bytes", count, block.size());
        return 0;
    }
    std::vector<LoadedCard> loaded(static_cast<size_t>(count));
    for (LoadedCard& card : loaded) {
        card.id = r.U32();
        for (std::string& text : card.texts) {
            const int32_t length = r.I32();
            if (length <= 0) continue;
            if (const uint8_t* bytes = r.Take(static_cast<size_t>(length)))
                text.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        }
        if (!r.Ok()) break;
    }
    // Bytes left over are refused as well as a short read, because either means the lengths and
    // the count disagree.
    if (!r.Ok() || r.Remaining() != 0) {
        tal::Logf("name cards: a replay's card block does not match its counts (%zu bytes)", block.size());
        return 0;
    }
    cards.clear();
    for (LoadedCard& card : loaded) {
        // An id that occurs twice shares one slot, cleared before each fill, so its last record
        // wins.
        CActorNameCard& slot = cards[card.id];
        slot.Clear();
        slot.name = std::move(card.texts[0]);
        slot.nameSuffix = std::move(card.texts[1]);
        slot.secondLine = std::move(card.texts[2]);
        slot.secondLineTag = std::move(card.texts[3]);
    }
    return count;
}
