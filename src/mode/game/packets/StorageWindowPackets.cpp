// The server packets that feed storage and its category and search windows:
// the counts, one stack stored or taken out, and the storage closed. The
// content itself comes with the item lists.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ItemRecords.h"
#include "mode/game/packets/PacketTable.h"
#include "network/StoragePackets.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::packets {
namespace {

constexpr int kStorageCountWindows[] = {33, 146, 147, 148, 149, 150, 151, 152, 309, 153};
constexpr int kStorageCountsMsg = 55;

// A stack move was answered: the windows may send the next one.
void StorageMoveAnswered() {
    if (UIDragRecord* drag = tal::ui::GameModeDragRecord()) drag->requestReady = 1;
}

bool OnStorageCounts(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t used = r.U16();
    const uint16_t capacity = r.U16();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (int id : kStorageCountWindows)
        if (UIWindow* window = windows.GetWindow(id)) window->SendMsg(nullptr, kStorageCountsMsg, used, capacity);
    return true;
}

bool OnStorageAdded(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    ItemInfo item;
    item.Clear();
    item.index = r.U16();
    item.count = static_cast<int32_t>(r.U32());
    item.SetItemId(static_cast<int32_t>(r.U32()));
    item.type = r.U8();
    item.identified = r.U8();
    item.damaged = r.U8();
    item.refine = r.U8();
    for (int32_t& card : item.cards) card = static_cast<int32_t>(r.U32());
    ReadItemOptions(r, item);
    if (!r.Ok() || item.index == 0 || item.count <= 0) return false;
    GetGameState().AddStorageItem(item, true);
    StorageMoveAnswered();
    return true;
}

bool OnStorageRemoved(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    ItemInfo item;
    item.Clear();
    item.index = r.U16();
    item.count = static_cast<int32_t>(r.U32());
    if (!r.Ok()) return false;
    GetGameState().RemoveStorageCount(item);
    StorageMoveAnswered();
    return true;
}

// The next opening sends the whole content again, so nothing of it is kept.
bool OnStorageClosed(CGameMode&, const uint8_t*, int, int) {
    GetGameState().ClearStorageList();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (int id : kStorageCountWindows) windows.DeleteWindow(id);
    StorageMoveAnswered();
    return true;
}

}  // namespace

void AddStorageWindowHandlers(PacketTable& table) {
    table.Add(net::kStorageCounts, OnStorageCounts);
    table.Add(net::kStorageAdded, OnStorageAdded);
    table.Add(net::kStorageRemoved, OnStorageRemoved);
    table.Add(net::kStorageClosed, OnStorageClosed);
}

}  // namespace tal::packets
