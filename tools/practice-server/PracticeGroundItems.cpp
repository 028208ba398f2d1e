/*
 * Lets players drop items from the bag and pick them up again. GroundDrop takes the count out of
 * the bag, saves the holdings, lays the item in the server's one ground list and shows it to the
 * map; GroundPickUp checks the bag for room, takes the item off that list, puts it in the bag and
 * tells the map. The list holds the items of every map together, oldest first, so each entry
 * carries its map name and the notices are sent by it.
 */
#include "PracticeGroundItems.h"

#include "PracticeClient.h"
#include "PracticeItemNews.h"
#include "PracticeItemWindows.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/GamePackets.h"

#include <algorithm>
#include <cstdlib>

namespace tal::practice {
namespace {

// Items dropped one after another on a cell lie apart.
constexpr uint8_t kSubCells[][2] = {{8, 8}, {4, 5}, {11, 6}, {6, 11}, {10, 10}};

}  // namespace

// The returned reference points into the list and holds until the next Lay or PickUp. The item
// pushed off is handed back as a copy, since the caller must still tell its map that it is gone.
const PracticeGroundItems::Lying& PracticeGroundItems::Lay(const std::string& mapName, int x, int y,
                                                           const tal::net::ListItem& item,
                                                           std::optional<Lying>& pushedOff) {
    pushedOff.reset();
    if (items_.size() >= kMostItems) {
        pushedOff = items_.front();
        items_.erase(items_.begin());
    }
    Lying lying;
    // The mask keeps ids between 0x50000000 and 0x5FFFFFFF, however many items are dropped.
    lying.objectId = kDroppedItemBase + (next_++ & 0x0FFFFFFF);
    lying.mapName = mapName;
    lying.x = x, lying.y = y;
    // The counter has already moved on here: the first item gets id 0x50000000 and spot 1, {4, 5},
    // and the fifth comes round to spot 0, {8, 8}.
    const auto& sub = kSubCells[next_ % std::size(kSubCells)];
    lying.subX = sub[0], lying.subY = sub[1];
    lying.item = item;
    items_.push_back(lying);
    return items_.back();
}

std::optional<PracticeGroundItems::Lying> PracticeGroundItems::PickUp(uint32_t objectId, const std::string& mapName,
                                                                      int x, int y) {
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const Lying& l) { return l.objectId == objectId; });
    // Reach is a square, measured on each axis alone: an item at (10, 10) can be taken from (12,
    // 8) but not from (13, 10). A failed test leaves the item lying.
    if (it == items_.end() || it->mapName != mapName || std::abs(it->x - x) > kReach || std::abs(it->y - y) > kReach)
        return std::nullopt;
    Lying taken = *it;
    items_.erase(it);
    return taken;
}

std::vector<uint8_t> PracticeGroundItems::Appearance(const Lying& lying) {
    tal::ByteWriter w;
    w.U16(kGroundItem);
    w.U32(lying.objectId);
    w.U32(lying.item.itemId);
    w.U16(0);  // word 1
    // Only the lowest flag bit goes out, as a byte of 0 or 1.
    w.U8(lying.item.flags & 1);
    w.I16(static_cast<int16_t>(lying.x));
    w.I16(static_cast<int16_t>(lying.y));
    w.U8(lying.subX);
    w.U8(lying.subY);
    w.I16(lying.item.count);
    w.U8(0);   // byte 1
    w.U16(0);  // word 2
    return w.Bytes();
}

std::vector<uint8_t> PracticeGroundItems::Removal(uint32_t objectId) {
    tal::ByteWriter w;
    w.U16(kObjectsRemoved);
    // The packet's whole length: two bytes of id, two of length and four for the one object.
    w.U16(8);
    w.U32(objectId);
    return w.Bytes();
}

// ---- The ground's requests of a player on the map ----
namespace {

std::string MapOf(PracticeServer& server, const PracticeServer::Client& client) {
    // A client without a map name of its own counts as standing on the server's configured map.
    return client.mapName.empty() ? server.Options().mapName : client.mapName;
}

void ToPlayersOn(PracticeServer& server, const std::string& mapName, const std::vector<uint8_t>& packet,
                 const PracticeServer::Client* except) {
    for (auto& other : server.Clients())
        if (other.get() != except && other->onMap && other->ready && MapOf(server, *other) == mapName)
            server.Queue(*other, packet);
}

void GroundDrop(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    tal::ByteReader in(r.p, static_cast<size_t>(r.n));
    in.Skip(2);
    const uint16_t index = in.U16();
    const int32_t count = in.U16();
    // The reads are judged together here, so a short packet is dropped before the bag is touched.
    if (!in.Ok() || !client.ready || client.dead || count <= 0) return;
    const tal::net::ListItem* held = client.items.Find(index);
    // What is worn stays on; a count above the stack drops nothing.
    if (!held || held->worn != 0 || held->count < count) return;
    tal::net::ListItem dropped;
    if (!client.items.Take(index, count, dropped)) return;
    for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
    server.SaveHoldings(client);
    const std::string mapName = MapOf(server, client);
    std::optional<PracticeGroundItems::Lying> pushedOff;
    const PracticeGroundItems::Lying& lying = server.GroundItems().Lay(mapName, client.x, client.y, dropped, pushedOff);
    // The item pushed off may lie on another map than the new one, so its removal goes to the
    // players there.
    if (pushedOff) ToPlayersOn(server, pushedOff->mapName, PracticeGroundItems::Removal(pushedOff->objectId), nullptr);
    ToPlayersOn(server, mapName, PracticeGroundItems::Appearance(lying), nullptr);
}

void GroundPickUp(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // Two bytes of packet id and four of object id.
    if (r.n < 6 || !client.ready || client.dead) return;
    const uint32_t objectId = Word(r.p + 2);
    const tal::net::ListItem* lyingItem = nullptr;
    // This first look only serves the question of room in the bag; the map and the reach are
    // tested by PickUp below.
    for (const PracticeGroundItems::Lying& l : server.GroundItems().Items())
        if (l.objectId == objectId) lyingItem = &l.item;
    // A new stack needs room in the bag; the item stays where it lies.
    if (!lyingItem) return;
    // Copied out because lyingItem points into the ground list and must not be used once PickUp
    // has erased from it.
    const uint8_t type = lyingItem->type;
    const bool stacks = type == PracticeItems::kUsableType || type == PracticeItems::kCardType ||
                        type == PracticeItems::kAmmoType;
    // Asked before PickUp, which removes the item for good. A full bag still takes a usable item,
    // card or ammunition of which it already holds a stack; an index of 0 or less means none is
    // held.
    if (client.items.Full() && (!stacks || client.items.IndexOf(lyingItem->itemId) <= 0)) return;
    const std::string mapName = MapOf(server, client);
    const std::optional<PracticeGroundItems::Lying> taken =
        server.GroundItems().PickUp(objectId, mapName, client.x, client.y);
    if (!taken) return;
    client.items.Put(taken->item);
    tal::net::ListItem obtained = taken->item;
    // Looked up after Put, because the index the item had on the ground means nothing in this bag.
    obtained.index = client.items.IndexOf(taken->item.itemId);
    server.Queue(client, BuildItemObtained(obtained));
    // The record above has no options: the list carries them.
    if (std::any_of(obtained.options.begin(), obtained.options.end(), [](const auto& o) { return o.id != 0; }))
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
    server.SaveHoldings(client);
    tal::net::ActorAction bend;
    bend.sourceId = client.accountId;
    bend.serverTick = server.Now();
    bend.type = 1;  // picks up
    // The others see the picker bend, he himself is left out; the removal after it goes to him as
    // well.
    ToPlayersOn(server, mapName, tal::net::BuildActorAction(bend), &client);
    ToPlayersOn(server, mapName, PracticeGroundItems::Removal(objectId), nullptr);
}

}  // namespace

void AddGroundItemRequests(RequestTable& table) {
    table.Add(kGroundDropRequest, GroundDrop);
    table.Add(tal::net::kPickupRequest, GroundPickUp);
}

}  // namespace tal::practice
