/*
 * Keeps a player's prepared set as pairs of inventory index and location, and turns each add,
 * remove or exchange request into the packets that answer it. The set holds no items, so Exchange
 * looks each index up in the bag again and copes with items that have gone. Add takes out entries
 * that overlap a new one, so that an exchange does not put two items on one location.
 */
#include "PracticeSwapSets.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/EquipPackets.h"

#include <algorithm>

namespace tal::practice {

namespace {

constexpr uint16_t kSwapAccepted = 0;
constexpr uint16_t kSwapRefused = 1;
// A removal of something the set does not hold: the client lets it pass.
constexpr uint16_t kSwapNothingThere = 2;

std::vector<uint8_t> SwapAnswer(uint16_t id, uint16_t index, uint32_t location, uint16_t result) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(index);
    w.U32(location);
    w.U16(result);
    return w.Bytes();
}

}  // namespace

PracticeSwapSets::Packets PracticeSwapSets::Add(PracticeItems& items, const uint8_t* packet, int length) {
    // A negative length would turn into a huge size in the cast, so it counts as an empty packet,
    // which then fails the Ok check.
    tal::ByteReader r(packet, static_cast<size_t>(std::max(length, 0)));
    r.U16();
    const uint16_t index = r.U16();
    const uint32_t asked = r.U32();
    if (!r.Ok()) return {};
    const tal::net::ListItem* item = items.Find(index);
    // Keeps the locations that were asked for and that the item fits: with locations 0x22 and
    // asked 0x02 the entry gets 0x02. No common bit leaves 0, which is refused below.
    const uint32_t location = item ? item->locations & asked : 0;
    const bool identified = item && (item->flags & 1) != 0;
    const bool damaged = item && (item->flags & 2) != 0;
    if (!item || item->type == PracticeItems::kUsableType || !identified || damaged || item->worn != 0 ||
        location == 0)
        return {SwapAnswer(kSwapSetAdded, index, asked, kSwapRefused)};
    Packets out;
    // What sat at those locations leaves the set first.
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The same index is taken out too, so adding an item again moves it instead of listing it
        // twice. With entries (3, 0x02) and (5, 0x20), adding index 7 at 0x22 sends two removals
        // and then the addition.
        if (it->first == static_cast<int16_t>(index) || (it->second & location) != 0) {
            out.push_back(SwapAnswer(kSwapSetRemoved, static_cast<uint16_t>(it->first), it->second, kSwapAccepted));
            // Erasing already gives the next entry, so the loop steps on by itself only when
            // nothing was erased.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    entries_.emplace_back(static_cast<int16_t>(index), location);
    out.push_back(SwapAnswer(kSwapSetAdded, index, location, kSwapAccepted));
    return out;
}

PracticeSwapSets::Packets PracticeSwapSets::Remove(const uint8_t* packet, int length) {
    tal::ByteReader r(packet, static_cast<size_t>(std::max(length, 0)));
    r.U16();
    const uint16_t index = r.U16();
    if (!r.Ok()) return {};
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [index](const auto& e) { return e.first == static_cast<int16_t>(index); });
    if (it == entries_.end()) return {SwapAnswer(kSwapSetRemoved, index, 0, kSwapNothingThere)};
    // Copied first, because the iterator is no longer valid after the erase.
    const uint32_t location = it->second;
    entries_.erase(it);
    return {SwapAnswer(kSwapSetRemoved, index, location, kSwapAccepted)};
}

// Works in two passes: the first takes off what is in the way, the second puts the set on. Wearing
// items in the first pass would let a later entry find one of them in its way and take it off
// again. With entry (5, 0x02) and item 3 worn at 0x02, item 3 comes off, item 5 goes on and the
// new set is (3, 0x02), so a second exchange swaps them back.
PracticeSwapSets::Packets PracticeSwapSets::Exchange(PracticeItems& items) {
    Packets out;
    std::vector<std::pair<int16_t, uint32_t>> nowWorn, nextSet;
    for (const auto& [index, location] : entries_) {
        tal::net::ListItem* item = items.Find(static_cast<uint16_t>(index));
        // Gone from the bag or put on since: the entry is dropped.
        if (!item || item->worn != 0) continue;
        for (const tal::net::ListItem& other : items.Items()) {
            // One shared bit is enough: an item worn at 0x22 comes off whole for an entry at 0x02
            // and enters the new set with 0x22.
            if (other.index == index || (other.worn & location) == 0) continue;
            out.push_back(tal::net::BuildTakeOffAnswer(static_cast<uint16_t>(other.index), other.worn, 0));
            nextSet.emplace_back(other.index, other.worn);
            // Cleared at once, so that a later entry overlapping the same item does not take it
            // off and record it a second time.
            items.Find(static_cast<uint16_t>(other.index))->worn = 0;
        }
        nowWorn.emplace_back(index, location);
    }
    for (const auto& [index, location] : nowWorn) {
        tal::net::ListItem* item = items.Find(static_cast<uint16_t>(index));
        item->worn = location;
        out.push_back(tal::net::BuildEquipAnswer(static_cast<uint16_t>(index), location, item->look, 0));
    }
    entries_ = std::move(nextSet);
    // Sent last and even when nothing changed places, so the client's set is replaced by the one
    // kept here.
    out.push_back(List());
    return out;
}

std::vector<uint8_t> PracticeSwapSets::List() const {
    tal::ByteWriter w;
    w.U16(kSwapSetList);
    // Four bytes of header and six for each entry: two entries make 16.
    w.U16(static_cast<uint16_t>(4 + 6 * entries_.size()));
    for (const auto& [index, location] : entries_) {
        w.U16(static_cast<uint16_t>(index));
        w.U32(location);
    }
    return w.Bytes();
}

std::vector<uint8_t> PracticeSwapSets::Clear() {
    entries_.clear();
    return {kSwapSetsCleared & 0xFF, kSwapSetsCleared >> 8};
}

// ---- The swap sets' requests of a player on the map ----
namespace {

void SwapSetRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    const auto answers = r.id == kSwapSetAdd      ? client.swapSets.Add(client.items, r.p, r.n)
                         : r.id == kSwapSetRemove ? client.swapSets.Remove(r.p, r.n)
                                                  : client.swapSets.Exchange(client.items);
    for (const std::vector<uint8_t>& answer : answers) server.Queue(client, answer);
}

}  // namespace

void AddSwapSetRequests(RequestTable& table) {
    table.Add({kSwapSetAdd, kSwapSetRemove, kSwapSetExchange}, SwapSetRequest);
}

}  // namespace tal::practice
