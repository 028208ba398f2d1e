// The collection slot machine's opener. The server names no packet for it:
// the practice server sends the start request's own layout back, and the
// client opens window 196 holding the value that its click will send.
//
// 0x08B5, 6 bytes (server to client): u16 id; u32 the value for the start request.
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::packets {
namespace {

constexpr uint16_t kCollectionOpenId = 0x08B5;
constexpr int kCollectionOpenLength = 6;
constexpr int kCollectionWnd = 196;
constexpr int kCollectionValueMsg = 80;

bool OnCollectionOpen(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kCollectionOpenLength) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t value = r.I32();
    if (!r.Ok()) return false;
    if (UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kCollectionWnd))
        window->SendMsg(nullptr, kCollectionValueMsg, 0, value);
    return true;
}

}  // namespace

void AddCollectionPacketHandlers(PacketTable& table) { table.Add(kCollectionOpenId, OnCollectionOpen); }

}  // namespace tal::packets
