/*
 * Joins split stacks of one item in a player's bag. OfferMerge notes the indexes that may be
 * joined in the ItemMergeSession and sends them, and AnswerMerge accepts only indexes from that
 * offer. Because the bag may have changed in between, it checks each stack against the bag again
 * before changing anything. An offer serves one request, whatever its outcome, and a cancel drops
 * it.
 */
#include "PracticeItemMerge.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeItemWindows.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <map>
#include <set>

namespace tal::practice {
namespace {

using tal::net::ListItem;

constexpr int16_t kHerbStack = 3;
constexpr uint8_t kMerged = 0, kNotMerged = 1;

std::vector<uint8_t> Result(uint16_t index, uint16_t count, uint8_t result) {
    tal::ByteWriter w;
    w.U16(kMergeResult);
    w.U16(index);
    w.U16(count);
    w.U8(result);
    return w.Bytes();
}

// Only these three types carry a count worth joining; all others are left out of the offer and
// refused in a request.
bool Stacks(const ListItem& item) {
    return item.type == PracticeItems::kUsableType || item.type == PracticeItems::kCardType ||
           item.type == PracticeItems::kAmmoType;
}

}  // namespace

ScenarioReply GiveHerbs(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.items) return {};
    PracticeItems& items = *player.items;
    const auto held = std::count_if(items.Items().begin(), items.Items().end(),
                                    [](const ListItem& item) { return item.itemId == kPracticeHerb; });
    // Room for two stacks is asked for even when only one is missing.
    if (held >= 2 || items.Items().size() + 2 > PracticeItems::kMostStacks) return {};
    ScenarioReply reply;
    // Fills up to two stacks: a player holding one gets one more, a player holding none gets two.
    // PutApart is used because the point is to have separate stacks to merge.
    for (auto i = held; i < 2; ++i) {
        ListItem herb;
        herb.itemId = kPracticeHerb;
        herb.count = kHerbStack;
        items.PutApart(herb);
        // Relies on PutApart adding the new stack at the end of the bag.
        reply.toPlayer.push_back(BuildItemObtained(items.Items().back()));
    }
    reply.holdingsChanged = true;
    return reply;
}

ScenarioReply OfferMerge(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    if (!argument.empty() || !player.items || !player.merge) return {};
    // Two passes are needed: whether a stack belongs in the offer depends on how many stacks of
    // its item the whole bag holds. Worn items count in neither pass.
    std::map<uint32_t, int> stacks;
    for (const ListItem& item : player.items->Items())
        if (Stacks(item) && item.worn == 0) ++stacks[item.itemId];
    ItemMergeSession& session = *player.merge;
    session.offered.clear();
    for (const ListItem& item : player.items->Items())
        if (Stacks(item) && item.worn == 0 && stacks[item.itemId] > 1)
            session.offered.push_back(static_cast<uint16_t>(item.index));
    tal::ByteWriter w;
    w.U16(kMergeList);
    w.U16(0);
    for (uint16_t index : session.offered) w.U16(index);
    return {{w.Framed()}, {}};
}

std::vector<std::vector<uint8_t>> AnswerMerge(PracticeItems& items, ItemMergeSession& session, const uint8_t* packet,
                                              int length, bool& changed) {
    changed = false;
    // The offer is taken out before the packet is even checked, so a damaged request uses it up as
    // well. The clear is there because a moved-from vector need not be empty.
    const std::vector<uint16_t> offered = std::move(session.offered);
    session.offered.clear();
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    r.U16();
    const uint16_t declared = r.U16();
    // The header is 4 bytes and each index 2, so joining two stacks takes a packet of 8.
    if (!r.Ok() || declared != length || (length - 4) % 2 != 0) return {};
    std::vector<uint16_t> chosen;
    std::set<uint16_t> seen;
    while (r.Remaining() >= 2) chosen.push_back(r.U16());
    uint32_t itemId = 0;
    int32_t total = 0;
    // A single stack has nothing to join.
    bool fits = chosen.size() >= 2;
    for (uint16_t index : chosen) {
        const ListItem* item = items.Find(index);
        // Refuses an index that is repeated, was not offered, is gone from the bag or is now worn,
        // and any item that differs from the first. A repeated index would otherwise add the same
        // stack to the total twice.
        if (!seen.insert(index).second || std::find(offered.begin(), offered.end(), index) == offered.end() || !item ||
            !Stacks(*item) || item->worn != 0 || (itemId != 0 && item->itemId != itemId)) {
            fits = false;
            break;
        }
        itemId = item->itemId;
        total += item->count;
    }
    const uint16_t first = chosen.empty() ? 0 : chosen.front();
    // Stack counts are 16-bit, so a total above 32767 is refused instead of cut short. Two herb
    // stacks of 3 give 6.
    if (!fits || total > INT16_MAX) return {Result(first, 0, kNotMerged)};
    for (size_t i = 1; i < chosen.size(); ++i) {
        ListItem taken;
        // No count can exceed INT16_MAX, so this asks for the whole stack.
        items.Take(chosen[i], INT16_MAX, taken);
    }
    // Found again by index, since the takes have changed the bag and an earlier pointer could be
    // stale.
    items.Find(first)->count = static_cast<int16_t>(total);
    changed = true;
    std::vector<std::vector<uint8_t>> answer = {Result(first, static_cast<uint16_t>(total), kMerged)};
    for (std::vector<uint8_t>& list : items.InventoryLists()) answer.push_back(std::move(list));
    return answer;
}

// ---- The merge's requests of a player on the map ----
namespace {

void MergeRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    bool changed = false;
    for (const std::vector<uint8_t>& out : AnswerMerge(client.items, client.merge, r.p, r.n, changed))
        server.Queue(client, out);
    // Saved only after a real join; a refused merge leaves the holdings as they were.
    if (changed) server.SaveHoldings(client);
}

void MergeCancel(PracticeServer&, PracticeServer::Client& client, const MapRequest&) {
    client.merge.offered.clear();
}

}  // namespace

void AddItemMergeRequests(RequestTable& table) {
    table.Add(kMergeRequest, MergeRequest);
    table.Add(kMergeCancel, MergeCancel);
}

}  // namespace tal::practice
