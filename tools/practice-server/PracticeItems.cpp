/*
 * Keeps a vector of items addressed by index and serves the use requests made on it. Whether an
 * item is equipment decides how it moves: equipment keeps a record of its own, while usable items,
 * cards and ammunition stack by item id. Put, PutApart, Take and a Use that empties a stack can
 * change the vector's layout, so a pointer from Find must not be kept across them. UseItemRequest
 * tries a book, then a box, then an ordinary use.
 */
#include "PracticeItems.h"

#include "PracticeBank.h"
#include "PracticeClient.h"
#include "PracticeItemBoxes.h"
#include "PracticeRecoveryNotices.h"
#include "PracticeRequests.h"

#include <algorithm>
#include <cstdint>

namespace tal::practice {

using tal::net::ListItem;

namespace {

constexpr uint32_t kTonic = 11701;     // a usable tonic
constexpr uint32_t kBlade = 1201;      // a one-handed blade
constexpr uint32_t kCap = 2205;        // a cap, worn
constexpr uint32_t kWeaponSlot = 0x0002;
constexpr uint32_t kHeadTopSlot = 0x0100;

ListItem Usable(int16_t index, uint32_t itemId, int16_t count) {
    ListItem item;
    item.index = index;
    item.itemId = itemId;
    item.type = PracticeItems::kUsableType;
    item.count = count;
    return item;
}

ListItem Equipment(int16_t index, uint32_t itemId, uint8_t type, uint32_t locations, uint32_t worn) {
    ListItem item;
    item.index = index;
    item.itemId = itemId;
    item.type = type;
    item.locations = locations;
    item.worn = worn;
    return item;
}

// Equipment is whatever is not one of the three stacking types, so a type not named here counts as
// equipment too.
bool IsEquipment(const ListItem& item) {
    return item.type != PracticeItems::kUsableType && item.type != PracticeItems::kCardType &&
           item.type != PracticeItems::kAmmoType;
}

}  // namespace

PracticeItems::PracticeItems() {
    items_ = {Usable(2, kTonic, 12), Equipment(3, kBlade, kWeaponType, kWeaponSlot, 0),
              Equipment(4, kCap, kArmourType, kHeadTopSlot, kHeadTopSlot)};
}

std::vector<std::vector<uint8_t>> PracticeItems::Lists(uint8_t type) const {
    std::vector<ListItem> usable, equipment;
    for (const ListItem& item : items_) (IsEquipment(item) ? equipment : usable).push_back(item);
    return {tal::net::BuildItemListStart(type), tal::net::BuildItemListNormal(type, usable),
            tal::net::BuildItemListEquip(type, equipment), tal::net::BuildItemListEnd(type, 0)};
}

ListItem* PracticeItems::Find(uint16_t index) {
    auto it = std::find_if(items_.begin(), items_.end(), [index](const ListItem& i) { return i.index == index; });
    return it == items_.end() ? nullptr : &*it;
}

tal::net::ItemUsed PracticeItems::Use(uint16_t index, uint32_t accountId) {
    tal::net::ItemUsed used;
    used.index = index;
    used.actorId = accountId;
    auto it = std::find_if(items_.begin(), items_.end(), [index](const ListItem& i) { return i.index == index; });
    // This exit returns used with only the index and the account filled in, which stands for a
    // failed use.
    if (it == items_.end() || it->type != kUsableType || it->count <= 0) return used;
    used.itemId = it->itemId;
    used.remaining = --it->count;
    used.success = 1;
    // Erasing invalidates the iterator, so the id and the remaining count are read before it.
    if (it->count == 0) items_.erase(it);
    return used;
}

bool PracticeItems::Take(uint16_t index, int32_t count, ListItem& taken) {
    auto it = std::find_if(items_.begin(), items_.end(), [index](const ListItem& i) { return i.index == index; });
    if (it == items_.end() || count <= 0) return false;
    taken = *it;
    taken.worn = 0;
    // Equipment goes whole whatever the count, and asking for more than is held yields what is
    // there: 20 asked of 12 gives 12. The amount moved is therefore the one in taken.
    if (IsEquipment(*it) || count >= it->count) {
        items_.erase(it);
        return true;
    }
    // A true split: 5 taken of 12 leaves 7. The count is below the held one here, so it fits the
    // narrower type.
    taken.count = static_cast<int16_t>(count);
    it->count = static_cast<int16_t>(it->count - count);
    return true;
}

void PracticeItems::Put(ListItem item) {
    item.worn = 0;
    if (!IsEquipment(item)) {
        auto same = std::find_if(items_.begin(), items_.end(),
                                 [&item](const ListItem& i) { return !IsEquipment(i) && i.itemId == item.itemId; });
        if (same != items_.end()) {
            // The sum is made in a wider type and capped at 32767, so 32760 and 50 give 32767 and
            // the surplus is dropped instead of wrapping to a negative count.
            same->count = static_cast<int16_t>(std::min<int32_t>(same->count + item.count, INT16_MAX));
            return;
        }
    }
    PutApart(item);
}

void PracticeItems::PutApart(ListItem item) {
    item.worn = 0;
    // Starting from 1 makes 2 the first index of an empty bag and leaves 0 free to mean none in
    // IndexOf. With 2, 3 and 4 held the next is 5, but once the highest is removed its number is
    // given out again.
    int16_t last = 1;
    for (const ListItem& held : items_) last = std::max(last, held.index);
    item.index = static_cast<int16_t>(last + 1);
    items_.push_back(item);
}

int16_t PracticeItems::IndexOf(uint32_t itemId) const {
    int16_t newest = 0;
    for (const ListItem& held : items_)
        if (held.itemId == itemId) newest = std::max(newest, held.index);
    return newest;
}

// ---- The bag's request of a player on the map ----
namespace {

void UseItemRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    uint16_t index = 0;
    uint32_t user = 0;
    if (!tal::net::ReadUseItemRequest(r.p, r.n, index, user) || !client.ready) return;
    // A book is read, not used up: the use is answered as nothing used.
    if (const tal::net::ListItem* held = client.items.Find(index); held && held->itemId == kPracticeBookItem) {
        // success is not set and the held count is passed on unchanged, so the book stays in the
        // bag.
        tal::net::ItemUsed kept;
        kept.index = index;
        kept.itemId = held->itemId;
        kept.actorId = client.accountId;
        kept.remaining = held->count;
        server.Queue(client, BuildItemUsed(kept));
        return server.Queue(client, BuildBookPacket(held->itemId, 0));
    }
    // A box item opens its box instead of being used up.
    if (const auto box = UseBoxItem(client.items, index, client.accountId, client.itemBoxes); !box.empty()) {
        for (const std::vector<uint8_t>& answer : box) server.Queue(client, answer);
        return;
    }
    // The user is the connection's own character, whatever the request
    // names; the second map answers in the older form.
    const tal::net::ItemUsed used = client.items.Use(index, client.accountId);
    // A failed use is sent as well, so a request that gets this far is answered either way.
    server.Queue(client, client.SpeaksOlderForms() ? BuildOwnItemUsedOld(used) : BuildItemUsed(used));
    // The answer ends the item's pending state, which the request began.
    return server.Queue(client, BuildItemPendingCleared(index));
}

}  // namespace

void AddItemRequests(RequestTable& table) {
    table.Add(tal::net::kUseItemRequest, UseItemRequest);
}

}  // namespace tal::practice
