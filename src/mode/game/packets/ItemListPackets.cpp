// The inventory, cart and storage lists: the newer start / items / end
// sequence with a list type, and the older one-packet storage lists.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ItemRecords.h"
#include "mode/game/packets/PacketTable.h"
#include "script/CPetEvolutionMgr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/storage/UIItemStoreWnd.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace tal::packets {
namespace {

// Fills the inventory, cart and storage from the server's lists. In the newer form a start packet
// clears or opens the target, item packets add records, and an end packet refreshes the windows,
// each naming its target by a list type. In the older form a single packet opens the storage
// window, adds its records and marks the window ready, with a table of ids, header sizes and
// record sizes choosing the layout. Both forms share the helpers for the storage window and add
// storage items through the same game state call.
constexpr int kItemListInventory = 0;
constexpr int kItemListCart = 1;
// Types above the cart and up to this one, 2 and 3, are both treated as storage; higher types are
// ignored.
constexpr int kItemListLastStorage = 3;
// The type byte is at offset 4, so records, or the storage name of a start packet, begin at 5.
constexpr int kItemListHeader = 5;
// The header of 5 plus a name of 24; a longer start packet is ignored.
constexpr int kItemListStartMaxLength = 29;
constexpr size_t kItemStorageNameSize = 24;
constexpr int kItemStorageWindow = 33;
constexpr int kItemCartWindow = 40;
constexpr int kItemRebuildMsg = 23;

// Returns false when the packet ends before the type, which the handlers pass on as a malformed
// packet.
bool ReadItemListType(const uint8_t* packet, int length, size_t offset, int& type) {
    ByteReader reader = ReaderAt(packet, length, offset);
    type = reader.U8();
    return reader.Ok();
}

void RebuildItemWindow(int windowId) {
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(windowId)) window->SendMsg(nullptr, kItemRebuildMsg);
}

// The content has arrived: the storage window stops showing its loading notice.
void MarkStorageReady() {
    if (auto* storage = dynamic_cast<UIItemStoreWnd*>(UIWindowMgr::GetInstance().GetWindow(kItemStorageWindow))) {
        storage->ready = true;
        storage->Invalidate();
    }
}

// The storage window's title and list-complete flag are the window's own:
// a newly made window starts without either.
void OpenItemStorageWindow(CGameMode& mode, const std::string& title) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Has to be asked before MakeWindow: afterwards the window exists and the old title and flag
    // would carry over to it.
    if (!windows.GetWindow(kItemStorageWindow)) {
        mode.storageListComplete = false;
        mode.storageWindowTitle.clear();
    }
    UIWindow* window = windows.MakeWindow(kItemStorageWindow);
    // An empty title keeps the one already set, as when an older list without a name arrives for
    // an open window.
    if (!title.empty()) mode.storageWindowTitle = title;
    if (auto* storage = dynamic_cast<UIItemStoreWnd*>(window); storage && storage->title && !title.empty())
        storage->title->SetTextClipped(title);
}

// 0x0B08: a list starts; the inventory and the cart are emptied first.
bool OnItemListStart(CGameMode& mode, const uint8_t* packet, int length, int) {
    int type = 0;
    if (!ReadItemListType(packet, length, 4, type)) return false;
    // Unlike a packet too short for its type, these cases count as handled and are skipped.
    if (length > kItemListStartMaxLength || type > kItemListLastStorage) return true;
    CGameState& state = GetGameState();
    if (type == kItemListInventory) {
        // The worn and costume sets go too, because the inventory list sends worn items again and
        // AddInventoryEquipItem puts them into those sets.
        state.ClearInventory();
        state.ClearEquipItems();
        state.ClearCostumeEquipItems();
    } else if (type == kItemListCart) {
        state.ClearCartList();
    } else {
        ByteReader reader = ReaderAt(packet, length, kItemListHeader);
        // Taking no more than what remains lets a name shorter than 24 bytes be read without
        // running past the packet.
        OpenItemStorageWindow(mode, reader.FixedString(std::min(kItemStorageNameSize, reader.Remaining())));
    }
    return true;
}

// 0x0B09: normal items of the list.
bool OnItemListNormal(CGameMode&, const uint8_t* packet, int length, int) {
    int type = 0;
    if (!ReadItemListType(packet, length, 4, type)) return false;
    if (type > kItemListLastStorage) return true;
    CGameState& state = GetGameState();
    const int count = RecordCount(length, kItemListHeader, kNormalItemRecordSize);
    ByteReader reader = ReaderAt(packet, length, kItemListHeader);
    ItemInfo item;
    // The count is tested before the read, so nothing is read past the last record. A failed read
    // ends the loop, and the items before it stay.
    for (int i = 0; i < count && ReadNormalItemRecord(reader, item); ++i) {
        if (type == kItemListInventory)
            state.UpdateInventoryItem(item, false);
        else if (type == kItemListCart)
            state.AddCartItem(item);
        else
            state.AddStorageItem(item, false);
    }
    return true;
}

// A pet egg whose pet is out: automatic feeding stays on only for pets that
// may be fed so.
void CheckPetEggInUse(CGameState& state) {
    // Looks the egg up by the stored pet index, so both that index and the inventory entry must be
    // in place. Without a pet manager no pet counts as feeding itself, and the flag is sent only
    // if automatic feeding is on.
    ItemInfo egg;
    state.GetInventoryItemByIndex(egg, state.m_pet.itemIndex);
    const CPetEvolutionMgr* pets = CPetEvolutionMgr::GetInstance();
    const bool autoFeeds = pets && pets->IsAutoFeedPet(egg.GetItemId());
    if (!autoFeeds && state.m_autoFeed.pet == 1) state.SendConfigFlag(0);
}

void AddInventoryEquipItem(CGameState& state, const ItemInfo& item) {
    // On a pet egg the damaged field marks that its pet is out.
    const bool eggInUse = CPetEvolutionMgr::IsPetEgg(item.GetItemId()) && item.damaged;
    if (eggInUse) state.m_pet.itemIndex = item.index;
    // A wear state of 0 means the item is not worn and belongs in the inventory; otherwise the
    // position decides between the costume set and the normal one.
    if (item.wearState == 0) {
        state.AddInventoryItem(item, false);
        state.UpdateInventoryItem(item, false);
    } else if (CGameState::IsCostumeLocation(item.wearState)) {
        state.SetCostumeItem(item);
    } else {
        state.EquipItem(item);
    }
    // Comes last because the check reads the egg back from the inventory by the index stored
    // above.
    if (eggInUse) CheckPetEggInUse(state);
}

// 0x0B0A: equipment of the list; worn items go to their sets.
bool OnItemListEquip(CGameMode&, const uint8_t* packet, int length, int) {
    int type = 0;
    if (!ReadItemListType(packet, length, 4, type)) return false;
    if (type > kItemListLastStorage) return true;
    CGameState& state = GetGameState();
    const int count = RecordCount(length, kItemListHeader, kEquipItemRecordSize);
    ByteReader reader = ReaderAt(packet, length, kItemListHeader);
    ItemInfo item;
    for (int i = 0; i < count && ReadEquipItemRecord(reader, item); ++i) {
        if (type == kItemListInventory)
            AddInventoryEquipItem(state, item);
        else if (type == kItemListCart)
            state.AddCartItem(item);
        else
            state.AddStorageItem(item, false);
    }
    return true;
}

// 0x0B0B: the list is complete; its windows show it.
bool OnItemListEnd(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader reader = ReaderAt(packet, length, 2);
    const int type = reader.U8();
    const int failed = reader.U8();
    if (!reader.Ok()) return false;
    // A list reported as failed leaves the windows as they are.
    if (failed != 0 || type > kItemListLastStorage) return true;
    if (type == kItemListInventory) {
        UIWindowMgr::GetInstance().RefreshItemWindows();
    } else if (type == kItemListCart) {
        RebuildItemWindow(kItemCartWindow);
    } else if (UIWindowMgr::GetInstance().GetWindow(kItemStorageWindow)) {
        RebuildItemWindow(kItemStorageWindow);
        mode.storageListComplete = true;
        // Skipped along with the flag above if the storage window was closed before the list
        // ended; a window made later starts without the flag.
        MarkStorageReady();
    }
    return true;
}

// ---- The older storage lists: one packet per kind of record ----

enum class OldLayout {
    // The names follow packet ids, but a layout can serve two: 0x0975 uses k0904 and 0x0976 uses
    // k0905, differing only in the header.
    k00A5, k01F0, k02EA, k0904, k0995,      // normal records
    k00A6, k0296, k02D1, k0905, k0996, k0A10  // equipment records
};

struct OldStorageList {
    uint16_t id;
    int header;
    int recordSize;
    OldLayout layout;
};

// A header of 28 is 4 bytes plus a storage name of 24. Record sizes must match what the readers
// consume: k00A5 takes 2 + 4 + 1 + 1 + 2 + 2 = 12, four cards make it 28, and the expiry time 32.
constexpr OldStorageList kOldStorageLists[] = {
    {0x00A5, 4, 12, OldLayout::k00A5},  {0x01F0, 4, 28, OldLayout::k01F0},  {0x02EA, 4, 32, OldLayout::k02EA},
    {0x0904, 4, 32, OldLayout::k0904},  {0x0975, 28, 32, OldLayout::k0904}, {0x0995, 28, 34, OldLayout::k0995},
    {0x00A6, 4, 30, OldLayout::k00A6},  {0x0296, 4, 34, OldLayout::k0296},  {0x02D1, 4, 38, OldLayout::k02D1},
    {0x0905, 4, 37, OldLayout::k0905},  {0x0976, 28, 37, OldLayout::k0905}, {0x0996, 28, 41, OldLayout::k0996},
    {0x0A10, 28, 67, OldLayout::k0A10},
};

void ReadItemCards(ByteReader& reader, ItemInfo& item) {
    for (int32_t& card : item.cards) card = static_cast<int32_t>(reader.U32());
}

// Records of one older layout; each starts with the index and the item id.
void ReadOldStorageRecord(ByteReader& reader, OldLayout layout, ItemInfo& item) {
    // The layouts fill different fields, so clearing first leaves those a layout lacks at their
    // cleared values.
    item.Clear();
    item.index = reader.I16();
    item.SetItemId(static_cast<int32_t>(reader.U32()));
    item.type = reader.U8();
    switch (layout) {
        case OldLayout::k00A5:
        case OldLayout::k01F0:
        case OldLayout::k02EA:
            item.identified = reader.U8();
            item.count = reader.I16();
            item.wearState = reader.U16();
            if (layout != OldLayout::k00A5) ReadItemCards(reader, item);
            if (layout == OldLayout::k02EA) item.expireTime = static_cast<int32_t>(reader.U32());
            return;
        case OldLayout::k0904: {
            item.count = reader.I16();
            item.wearState = reader.U16();
            ReadItemCards(reader, item);
            item.expireTime = static_cast<int32_t>(reader.U32());
            // A flag byte of 3 sets both fields here. In the equipment layouts bit 1 is the
            // damaged flag and the third flag moves to bit 2.
            const uint8_t flags = reader.U8();
            item.identified = flags & 1;
            item.thirdFlag = (flags >> 1) & 1;
            return;
        }
        case OldLayout::k0995:
        case OldLayout::k0A10:
            break;  // read whole below
        case OldLayout::k00A6:
        case OldLayout::k0296:
        case OldLayout::k02D1:
            item.identified = reader.U8();
            item.location = reader.U16();
            item.wearState = reader.U16();
            item.damaged = reader.U8();
            item.refine = reader.U8();
            ReadItemCards(reader, item);
            // This block grows by steps: 30 bytes, 34 with the expiry time, and 38 with the bind
            // word and look id.
            if (layout != OldLayout::k00A6) item.expireTime = static_cast<int32_t>(reader.U32());
            if (layout == OldLayout::k02D1) {
                item.bindWord = reader.U16();
                item.lookId = reader.U16();
            }
            // Equipment records carry no count; each stands for one item.
            item.count = 1;
            return;
        case OldLayout::k0905:
        case OldLayout::k0996: {
            // The two position fields are 16 bits wide in k0905 and 32 in k0996, which is the
            // whole difference between 37 and 41 bytes.
            if (layout == OldLayout::k0905) {
                item.location = reader.U16();
                item.wearState = reader.U16();
            } else {
                item.location = static_cast<int32_t>(reader.U32());
                item.wearState = static_cast<int32_t>(reader.U32());
            }
            item.refine = reader.U8();
            ReadItemCards(reader, item);
            item.expireTime = static_cast<int32_t>(reader.U32());
            item.bindWord = reader.U16();
            item.lookId = reader.U16();
            // A value of 5, binary 101, gives identified 1, damaged 0 and third flag 1.
            const uint8_t flags = reader.U8();
            item.identified = flags & 1;
            item.damaged = (flags >> 1) & 1;
            item.thirdFlag = (flags >> 2) & 1;
            item.count = 1;
            return;
        }
    }
}

bool OnOldStorageList(CGameMode& mode, const uint8_t* packet, int length, const OldStorageList& list) {
    if (length < list.header) return false;
    std::string title;
    // Only the 28-byte headers hold a name; for the others the title stays empty and the window
    // keeps its own.
    if (list.header > 4) title = ReaderAt(packet, length, 4).FixedString(kItemStorageNameSize);
    OpenItemStorageWindow(mode, title);
    CGameState& state = GetGameState();
    const int count = RecordCount(length, list.header, list.recordSize);
    for (int i = 0; i < count; ++i) {
        // Each record is located from the table's sizes and not from where the last read stopped:
        // with header 28 and size 34, record 2 starts at 96.
        ByteReader reader = ReaderAt(packet, length, static_cast<size_t>(list.header + i * list.recordSize));
        ItemInfo item;
        if (list.layout == OldLayout::k0995)
            ReadNormalItemRecord(reader, item);
        else if (list.layout == OldLayout::k0A10)
            ReadEquipItemRecord(reader, item);
        else
            ReadOldStorageRecord(reader, list.layout, item);
        // A record cut short is not added; those before it remain, and the window is still
        // rebuilt.
        if (!reader.Ok()) break;
        state.AddStorageItem(item, false);
    }
    // This form has no end packet, so every packet rebuilds the window and marks it ready.
    RebuildItemWindow(kItemStorageWindow);
    MarkStorageReady();
    return true;
}

// Gives each table row a function of its own with the common handler signature; the row is fixed
// at compile time, since the signature has no place for it.
template <size_t I>
bool OnOldStorageListAt(CGameMode& mode, const uint8_t* packet, int length, int) {
    return OnOldStorageList(mode, packet, length, kOldStorageLists[I]);
}

// The fold expands to one Add call per index, in table order, from 0 to 12 for the present 13
// rows.
template <size_t... I>
void AddOldStorageLists(PacketTable& table, std::index_sequence<I...>) {
    (table.Add(kOldStorageLists[I].id, OnOldStorageListAt<I>), ...);
}

}  // namespace

void AddItemListHandlers(PacketTable& table) {
    table.Add(0x0B08, OnItemListStart);
    table.Add(0x0B09, OnItemListNormal);
    table.Add(0x0B0A, OnItemListEquip);
    table.Add(0x0B0B, OnItemListEnd);
    // The index range comes from the table's size, so a new row is registered without a change
    // here.
    AddOldStorageLists(table, std::make_index_sequence<std::size(kOldStorageLists)>());
}

}  // namespace tal::packets
