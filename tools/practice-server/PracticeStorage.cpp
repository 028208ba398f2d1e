/*
 * Holds a character's stored stacks and moves items between them and the inventory. Open or
 * OpenInAge lists the contents and sets the open flag, without which Answer ignores requests;
 * Answer then reads the packet and passes it to Store or TakeOut, or closes the storage. Stacks
 * carry their own indexes, separate from the inventory's, and a successful move returns the
 * inventory lists, the change and the new counts together.
 */
#include "PracticeStorage.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeNpc.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/StoragePackets.h"

#include <algorithm>

namespace tal::practice {
namespace {

constexpr uint8_t kStorageList = 2;
constexpr uint32_t kStoredDraught = 11742;  // a few bottles kept from the start

// Decides two things: which list an item goes into, and that it takes an entry of its own instead
// of joining a stack.
bool IsEquipment(const tal::net::ListItem& item) { return item.type == 4 || item.type == 5; }

// The count is passed apart from the item, because Store reports the amount moved and not the
// whole stack: 3 added to 4 is sent as 3.
tal::net::StoredStack AsStored(const tal::net::ListItem& item, uint32_t count) {
    tal::net::StoredStack s;
    s.index = static_cast<uint16_t>(item.index);
    s.count = count;
    s.itemId = item.itemId;
    s.type = item.type;
    s.identified = item.flags & 1;
    s.refine = item.refine;
    s.cards = item.cards;
    return s;
}

// The older lists: by age, each list's header (the later ones carry the
// storage's name) and how its records are written.
constexpr size_t kOlderStorageNameBytes = 24;
constexpr const char* kOlderStorageName = "Vault";

void WriteOlderCards(tal::ByteWriter& w, const tal::net::ListItem& item) {
    for (uint32_t card : item.cards) w.U32(card);
}

// Ages 1 to 3 give the identified bit a byte of its own before the count, with cards from age 2
// and the expiry at age 3. Later ages send the whole flags byte last, and age 6 widens the worn
// field to 32 bits. An age 1 record comes to 12 bytes.
void WriteOlderNormal(tal::ByteWriter& w, int age, const tal::net::ListItem& item) {
    w.I16(item.index);
    w.U32(item.itemId);
    w.U8(item.type);
    if (age <= 3) {
        w.U8(item.flags & 1);
        w.I16(item.count);
        w.U16(static_cast<uint16_t>(item.worn));
        if (age >= 2) WriteOlderCards(w, item);
        if (age == 3) w.U32(item.expireTime);
        return;
    }
    w.I16(item.count);
    if (age <= 5)
        w.U16(static_cast<uint16_t>(item.worn));
    else
        w.U32(item.worn);
    WriteOlderCards(w, item);
    w.U32(item.expireTime);
    w.U8(item.flags);
}

void WriteOlderEquipment(tal::ByteWriter& w, int age, const tal::net::ListItem& item) {
    w.I16(item.index);
    w.U32(item.itemId);
    w.U8(item.type);
    if (age <= 3) {
        w.U8(item.flags & 1);
        w.U16(static_cast<uint16_t>(item.locations));
        w.U16(static_cast<uint16_t>(item.worn));
        // Bit 1 of the flags has its own byte here; later ages send it inside the flags byte at
        // the end.
        w.U8((item.flags >> 1) & 1);
        w.U8(item.refine);
        WriteOlderCards(w, item);
        if (age >= 2) w.U32(item.expireTime);
        if (age == 3) {
            w.U16(item.bindType);
            w.U16(item.look);
        }
        return;
    }
    if (age <= 5) {
        w.U16(static_cast<uint16_t>(item.locations));
        w.U16(static_cast<uint16_t>(item.worn));
    } else {
        w.U32(item.locations);
        w.U32(item.worn);
    }
    w.U8(item.refine);
    WriteOlderCards(w, item);
    w.U32(item.expireTime);
    w.U16(item.bindType);
    w.U16(item.look);
    if (age == 7) {
        // The newest record's options, none used.
        w.U8(0);
        w.Zeros(25);
    }
    w.U8(item.flags);
}

}  // namespace

int VaultWordAge(const std::string& line) {
    // Eight characters leave room for one digit, so "!vault 3" gives 3, while "!vault 33" has nine
    // and gives 0, meaning the line is not this word.
    if (line.size() != 8 || line.compare(0, 7, "!vault ") != 0) return 0;
    const int age = line[7] - '0';
    return age >= kOldestStorageAge && age <= kNewestOlderStorageAge ? age : 0;
}

StorageAgeIds StorageListsOfAge(int age) {
    switch (age) {
        case 1: return {0x00A5, 0x00A6};
        case 2: return {0x01F0, 0x0296};
        case 3: return {0x02EA, 0x02D1};
        case 4: return {0x0904, 0x0905};
        case 5: return {0x0975, 0x0976};
        case 6: return {0x0995, 0x0996};
        default: return {0x0995, 0x0A10};
    }
}

std::vector<std::vector<uint8_t>> PracticeStorage::OpenInAge(int age) {
    age = std::clamp(age, kOldestStorageAge, kNewestOlderStorageAge);
    open = true;
    const StorageAgeIds ids = StorageListsOfAge(age);
    std::vector<std::vector<uint8_t>> out;
    for (const bool equipment : {false, true}) {
        tal::ByteWriter w;
        w.U16(equipment ? ids.equipment : ids.normal);
        w.U16(0);
        if (age >= 5) w.FixedString(kOlderStorageName, kOlderStorageNameBytes);
        for (const tal::net::ListItem& s : stacks) {
            if (IsEquipment(s) != equipment) continue;
            // Ages 6 and 7 share the normal list's id, so age 7 writes those records as age 6; its
            // extra bytes belong to equipment alone.
            if (equipment)
                WriteOlderEquipment(w, age, s);
            else
                WriteOlderNormal(w, age == 7 ? 6 : age, s);
        }
        out.push_back(w.Framed());
    }
    out.push_back(Counts());
    return out;
}

bool IsStorageKeeperTalk(const uint8_t* packet, size_t length) {
    tal::ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const uint32_t gid = r.U32();
    return r.Ok() && id == kNpcTalkRequest && gid == kStorageKeeperGid;
}

bool IsStorageRequest(uint16_t id) {
    return id == tal::net::kStorageFromInventory || id == tal::net::kStorageToInventory ||
           id == tal::net::kStorageClose;
}

void PracticeStorage::Restore(std::vector<tal::net::ListItem> kept) {
    stacks = std::move(kept);
    // Numbering resumes one past the highest kept index, so that new stacks do not reuse one: kept
    // indexes 2 and 7 give 8, an empty list gives 1.
    nextIndex_ = 1;
    for (const tal::net::ListItem& stack : stacks) nextIndex_ = std::max<int16_t>(nextIndex_, static_cast<int16_t>(stack.index + 1));
}

// A new storage starts with one stack; Restore replaces the whole list, this stack included.
PracticeStorage::PracticeStorage() {
    tal::net::ListItem draught;
    draught.index = nextIndex_++;
    draught.itemId = kStoredDraught;
    draught.type = PracticeItems::kUsableType;
    draught.count = 4;
    stacks.push_back(draught);
}

std::vector<uint8_t> PracticeStorage::Counts() const {
    return tal::net::BuildStorageCounts(static_cast<uint16_t>(stacks.size()), kCapacity);
}

std::vector<std::vector<uint8_t>> PracticeStorage::Open() {
    open = true;
    std::vector<tal::net::ListItem> normal, equipment;
    for (const tal::net::ListItem& s : stacks) (IsEquipment(s) ? equipment : normal).push_back(s);
    return {tal::net::BuildItemListStart(kStorageList), tal::net::BuildItemListNormal(kStorageList, normal),
            tal::net::BuildItemListEquip(kStorageList, equipment), tal::net::BuildItemListEnd(kStorageList, 0),
            Counts()};
}

std::vector<std::vector<uint8_t>> PracticeStorage::Store(PracticeItems& items, uint16_t index, uint32_t count) {
    const tal::net::ListItem* held = items.Find(index);
    // Worn items are refused. A held count of 0 is treated as one, so a single piece can still be
    // moved.
    if (!held || held->worn != 0 || count == 0 || count > static_cast<uint32_t>(std::max<int16_t>(held->count, 1)))
        return {};
    const bool equipment = IsEquipment(*held);
    // Stacks merge by item id alone, and equipment matches none.
    auto same = std::find_if(stacks.begin(), stacks.end(), [&](const tal::net::ListItem& s) {
        return !equipment && !IsEquipment(s) && s.itemId == held->itemId;
    });
    // Checked before Take, because an item taken out with no entry free would have no place to go.
    // Joining an existing stack needs no free entry.
    if (same == stacks.end() && stacks.size() >= kCapacity) return {};
    tal::net::ListItem taken;
    if (!items.Take(index, static_cast<int32_t>(count), taken)) return {};
    const uint32_t moved = equipment ? 1 : count;
    tal::net::ListItem* stored = nullptr;
    if (same != stacks.end()) {
        same->count = static_cast<int16_t>(std::min<int32_t>(same->count + static_cast<int32_t>(moved), INT16_MAX));
        stored = &*same;
    } else {
        // The entry gets a storage index in place of whatever Take left there, since later
        // requests name the stack by it.
        taken.index = nextIndex_++;
        taken.count = static_cast<int16_t>(moved);
        stacks.push_back(taken);
        stored = &stacks.back();
    }
    std::vector<std::vector<uint8_t>> out = items.InventoryLists();
    out.push_back(tal::net::BuildStorageAdded(AsStored(*stored, moved)));
    out.push_back(Counts());
    return out;
}

std::vector<std::vector<uint8_t>> PracticeStorage::TakeOut(PracticeItems& items, uint16_t index, uint32_t count) {
    auto it = std::find_if(stacks.begin(), stacks.end(), [&](const tal::net::ListItem& s) { return s.index == index; });
    if (it == stacks.end() || count == 0 || count > static_cast<uint32_t>(std::max<int16_t>(it->count, 1))) return {};
    // Copied first, since the erase below invalidates the iterator.
    tal::net::ListItem given = *it;
    const uint32_t moved = IsEquipment(*it) ? 1 : count;
    given.count = static_cast<int16_t>(moved);
    it->count = static_cast<int16_t>(it->count - static_cast<int32_t>(moved));
    // Taking 3 of 4 leaves a stack of 1; taking all 4 removes the entry. The remaining entries
    // keep their indexes, so the ones already listed still hold.
    if (it->count <= 0 || IsEquipment(*it)) stacks.erase(it);
    items.Put(given);
    std::vector<std::vector<uint8_t>> out = {tal::net::BuildStorageRemoved(index, moved)};
    for (std::vector<uint8_t>& list : items.InventoryLists()) out.push_back(std::move(list));
    out.push_back(Counts());
    return out;
}

std::vector<std::vector<uint8_t>> PracticeStorage::Answer(PracticeItems& items, const uint8_t* packet, size_t length) {
    if (!open || !packet || length < 2) return {};
    const uint16_t id = static_cast<uint16_t>(packet[0] | (packet[1] << 8));
    // The close is settled before ReadStorageMove because it needs no index or count. Once closed,
    // further requests get an empty answer until the storage is opened again.
    if (id == tal::net::kStorageClose) {
        open = false;
        return {tal::net::BuildStorageClosed()};
    }
    uint16_t requestId = 0, index = 0;
    uint32_t count = 0;
    if (!tal::net::ReadStorageMove(packet, static_cast<int>(length), requestId, index, count)) return {};
    if (id == tal::net::kStorageFromInventory) return Store(items, index, count);
    if (id == tal::net::kStorageToInventory) return TakeOut(items, index, count);
    return {};
}

// ---- The storage's requests of a player on the map ----
namespace {

void StorageRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    for (const std::vector<uint8_t>& out : client.storage.Answer(client.items, r.p, static_cast<size_t>(r.n)))
        server.Queue(client, out);
}

}  // namespace

void AddStorageRequests(RequestTable& table) {
    // One handler serves all three ids, as Answer tells them apart by the packet's first two
    // bytes. Another id would need a branch there and a place in IsStorageRequest.
    table.Add({tal::net::kStorageFromInventory, tal::net::kStorageToInventory, tal::net::kStorageClose},
              StorageRequest);
}

}  // namespace tal::practice
