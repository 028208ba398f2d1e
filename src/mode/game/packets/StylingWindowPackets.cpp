// The server packets that open and feed the styling shop, its look, preview figure and purchase panel.
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include <cstdint>

namespace tal::packets {
namespace {

constexpr uint16_t kOpenWindowNotice = 0x0A69;
constexpr uint32_t kOpenStylingShop = 1;

// 0x0A69: the server opens a window by kind; kind 1 is the styling shop
// (an open shop is reused).
bool StylingOnOpenWindow(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t kind = r.U32();
    if (!r.Ok()) return false;
    if (kind == kOpenStylingShop) UIWindowMgr::GetInstance().MakeWindow(UIStylingShopWnd::kWindowId);
    return true;
}

}  // namespace

void AddStylingWindowHandlers(PacketTable& table) { table.Add(kOpenWindowNotice, StylingOnOpenWindow); }

}  // namespace tal::packets
