/*
 * Runs the synthesis and upgrade boxes from opening to result. UseBoxItem opens a box and notes
 * its id in the ItemBoxSession; MakeInBox and UpgradeInBox accept a request only for the box noted
 * there and still in the bag. Each checks everything before it touches the bag, so a refusal
 * changes nothing and leaves the box open. Success spends the box and clears the note, so the next
 * make needs a new opening, and a close notice clears it too.
 */
#include "PracticeItemBoxes.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "SampleItemBoxAssets.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/ItemPackets.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tal::practice {
namespace {

using tal::net::ListItem;

// One synthesis recipe. Each chosen stack must put in exactly the amount listed for its item,
// needStacks is the exact number of stacks in a request, and maxRefine is the highest refine an
// ingredient may have.
struct SynthesisBox {
    uint32_t boxId;
    std::vector<std::pair<uint32_t, int>> ingredients;  // item id, amount a put
    size_t needStacks;
    uint8_t maxRefine;
};

// One upgrade box. Both refine bounds are inclusive and apply to the target before the upgrade, so
// a maxRefine of 9 lets an item go from 9 to 10.
struct UpgradeBox {
    uint32_t boxId;
    std::vector<uint32_t> targets;
    uint8_t minRefine, maxRefine;
};

// The server's copy of the sample data's tables.
const std::vector<SynthesisBox>& SynthesisBoxes() {
    static const std::vector<SynthesisBox> boxes = {
        {tal::tools::kSampleSynthesisBox, {{tal::tools::kSampleTonic, 5}, {tal::tools::kSamplePebble, 1}}, 2, 10},
        {tal::tools::kSampleSynthesisBox2, {{tal::tools::kSamplePebble, 2}}, 1, 0},
    };
    return boxes;
}

const std::vector<UpgradeBox>& UpgradeBoxes() {
    static const std::vector<UpgradeBox> boxes = {
        {tal::tools::kSampleUpgradeBox, {1201}, 0, 9},
        {tal::tools::kSampleUpgradeBox2, {1201, 2205}, 4, 12},
    };
    return boxes;
}

std::vector<uint8_t> Answer(uint16_t id, uint16_t result) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(result);
    return w.Bytes();
}

// Finds the box by item id instead of bag index, because the make and upgrade requests name only
// the id. The pointer leads into the bag, so it should not be kept across a Take or Put.
const ListItem* HeldBox(PracticeItems& items, uint32_t boxId) {
    for (const ListItem& item : items.Items())
        if (item.itemId == boxId && item.count > 0) return &item;
    return nullptr;
}

ListItem Usable(uint32_t itemId, int16_t count) {
    ListItem item;
    item.itemId = itemId;
    item.type = PracticeItems::kUsableType;
    item.count = count;
    return item;
}

}  // namespace

// Three pebbles cover the pebble part of kSampleSynthesisBox; the five tonics it also asks for are
// not handed out here.
bool GiveItemBoxItems(PracticeItems& items) {
    items.Put(Usable(tal::tools::kSampleSynthesisBox, 1));
    items.Put(Usable(tal::tools::kSampleUpgradeBox, 1));
    items.Put(Usable(tal::tools::kSamplePebble, 3));
    return true;
}

std::vector<std::vector<uint8_t>> UseBoxItem(PracticeItems& items, uint16_t index, uint32_t accountId,
                                             ItemBoxSession& session) {
    // Null for an index the bag does not hold. An item that is no box also yields an empty answer
    // further down, which tells the caller that the use was not handled here.
    const ListItem* held = items.Find(index);
    if (!held) return {};
    const uint32_t id = held->itemId;
    const bool synthesis = std::any_of(SynthesisBoxes().begin(), SynthesisBoxes().end(),
                                       [id](const SynthesisBox& box) { return box.boxId == id; });
    const bool upgrade = std::any_of(UpgradeBoxes().begin(), UpgradeBoxes().end(),
                                     [id](const UpgradeBox& box) { return box.boxId == id; });
    if (!synthesis && !upgrade) return {};
    // The box is spent by the make, not by opening it.
    tal::net::ItemUsed kept;
    // The count goes back unchanged as the remaining amount, so the client sees a use that
    // consumed nothing.
    kept.index = index;
    kept.itemId = id;
    kept.actorId = accountId;
    kept.remaining = held->count;
    tal::ByteWriter open;
    open.U16(synthesis ? kItemBoxOpen : kUpgradeBoxOpen);
    open.U32(id);
    (synthesis ? session.openBox : session.openUpgradeBox) = id;
    return {tal::net::BuildItemUsed(kept), open.Bytes()};
}

std::vector<uint8_t> MakeInBox(PracticeItems& items, const uint8_t* packet, size_t length, ItemBoxSession& session,
                               bool& changed) {
    changed = false;
    tal::ByteReader r(packet, length);
    r.Skip(2);
    const uint16_t declared = r.U16();
    const uint32_t boxId = r.U32();
    // Ok comes first: it shows that the 8 header bytes were there, so length - 8 cannot wrap
    // around. The rest must be whole pairs of index and amount, 4 bytes each; a request with two
    // stacks is 16 bytes long.
    if (!r.Ok() || declared != length || (length - 8) % 4 != 0) return Answer(kItemBoxMade, kBoxRefused);
    const auto box = std::find_if(SynthesisBoxes().begin(), SynthesisBoxes().end(),
                                  [boxId](const SynthesisBox& b) { return b.boxId == boxId; });
    if (box == SynthesisBoxes().end() || boxId != session.openBox || !HeldBox(items, boxId))
        return Answer(kItemBoxMade, kBoxRefused);
    std::vector<std::pair<uint16_t, int>> stacks;
    // Each bag index counts once; otherwise one stack could be listed twice to reach needStacks.
    std::set<uint16_t> seen;
    while (r.Remaining() >= 4) {
        const uint16_t index = r.U16();
        const int amount = r.U16();
        const ListItem* held = items.Find(index);
        if (!held || !seen.insert(index).second) return Answer(kItemBoxMade, kBoxRefused);
        const auto ingredient = std::find_if(box->ingredients.begin(), box->ingredients.end(),
                                             [held](const auto& i) { return i.first == held->itemId; });
        // The amount must match exactly, not just suffice: with kSampleSynthesisBox a tonic stack
        // of 8 passes when the request puts in 5, and fails when it puts in 6.
        if (ingredient == box->ingredients.end() || amount != ingredient->second || held->count < amount ||
            held->refine > box->maxRefine)
            return Answer(kItemBoxMade, kBoxRefused);
        stacks.emplace_back(index, amount);
    }
    if (stacks.size() != box->needStacks) return Answer(kItemBoxMade, kBoxRefused);
    ListItem taken;
    // Nothing has been taken up to here. From this point no check can refuse, so the ingredients,
    // the box and the product change hands together.
    for (const auto& [index, amount] : stacks) items.Take(index, amount, taken);
    // The box is looked up again because the takes above have changed the bag since it was
    // checked.
    items.Take(HeldBox(items, boxId)->index, 1, taken);
    items.Put(Usable(tal::tools::kSampleSynthesisProduct, 1));
    session.openBox = 0;
    changed = true;
    return Answer(kItemBoxMade, kBoxDone);
}

std::vector<uint8_t> UpgradeInBox(PracticeItems& items, const uint8_t* packet, size_t length,
                                  ItemBoxSession& session, bool& changed) {
    changed = false;
    tal::ByteReader r(packet, length);
    r.Skip(2);
    const uint32_t boxId = r.U32();
    const uint16_t index = r.U16();
    // The size is not compared with a declared length here, since this request carries none; it
    // only has to be long enough for the box id and the index.
    if (!r.Ok()) return Answer(kUpgradeBoxDone, 1);
    const auto box = std::find_if(UpgradeBoxes().begin(), UpgradeBoxes().end(),
                                  [boxId](const UpgradeBox& b) { return b.boxId == boxId; });
    ListItem* target = items.Find(index);
    if (box == UpgradeBoxes().end() || boxId != session.openUpgradeBox || !HeldBox(items, boxId) || !target ||
        std::find(box->targets.begin(), box->targets.end(), target->itemId) == box->targets.end() ||
        target->refine < box->minRefine || target->refine > box->maxRefine)
        return Answer(kUpgradeBoxDone, 1);
    // Raised while target still points at the checked item; the Take below changes the bag, and
    // the pointer may not outlast that.
    ++target->refine;
    ListItem taken;
    items.Take(HeldBox(items, boxId)->index, 1, taken);
    session.openUpgradeBox = 0;
    changed = true;
    return Answer(kUpgradeBoxDone, kBoxDone);
}

// Any id other than kItemBoxClosed clears the upgrade box; only the two close ids are registered
// to get here.
void BoxClosed(ItemBoxSession& session, uint16_t packetId) {
    ++session.closeNotices;
    if (packetId == kItemBoxClosed)
        session.openBox = 0;
    else
        session.openUpgradeBox = 0;
}

// ---- The boxes' requests of a player on the map ----
namespace {

void ItemBoxRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    bool changed = false;
    const std::vector<uint8_t> answer =
        r.id == kItemBoxMake ? MakeInBox(client.items, r.p, static_cast<size_t>(r.n), client.itemBoxes, changed)
                             : UpgradeInBox(client.items, r.p, static_cast<size_t>(r.n), client.itemBoxes, changed);
    // The fresh bag lists are queued ahead of the result, so the client already has the new bag
    // when it hears the outcome. A refusal sends the result alone.
    if (changed)
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
    return server.Queue(client, answer);
}

void ItemBoxClosed(PracticeServer&, PracticeServer::Client& client, const MapRequest& r) {
    return BoxClosed(client.itemBoxes, r.id);
}

}  // namespace

void AddItemBoxRequests(RequestTable& table) {
    table.Add({kItemBoxMake, kUpgradeBoxRequest}, ItemBoxRequest);
    table.Add({kItemBoxClosed, kUpgradeBoxClosed}, ItemBoxClosed);
}

}  // namespace tal::practice
