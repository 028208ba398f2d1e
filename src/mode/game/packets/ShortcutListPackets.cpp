// The shortcut list: one set of shortcut records as the server keeps it
// (for set 0 with the two quick-slot records), stored in the game state;
// the bar then turns to the page the server remembers.
//
// 0x0A00, 269 bytes: u16 id; u8 the set (high four bits) and its page
// offset (low four bits); 36 records of 7 bytes; 2 quick-slot records of 7
// bytes (read for set 0 only).
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::packets {
namespace {

constexpr uint16_t kShortcutListId = 0x0A00;
constexpr int kShortcutListLength = 269;
constexpr int kShortcutBarWnd = 36;
constexpr int kShortcutQuickWnd = 159;
constexpr int kShortcutTurnMsg = 143;
constexpr int kShortcutPages = 4;

bool OnShortcutList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kShortcutListLength) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t head = r.U8();
    const int set = head >> 4;
    const int page = head & 0x0F;
    // Only two sets exist; a list of another is not stored.
    if (set != 0 && set != 1) return true;
    CGameState& state = GetGameState();
    if (!state.ReadShortcutBar(set, r)) return false;
    const int steps = page - state.GetShortcutPageOffset(set) + kShortcutPages;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* bar = windows.GetWindow(kShortcutBarWnd)) {
        bar->SendMsg(nullptr, kShortcutTurnMsg, steps, set);
    } else {
        // No bar to turn yet: the offset waits for it in the game state.
        state.SetShortcutPageOffset(set, page % kShortcutPages);
    }
    if (UIWindow* quick = windows.GetWindow(kShortcutQuickWnd)) quick->SendMsg(nullptr, kShortcutTurnMsg, steps, set);
    return true;
}

}  // namespace

void AddShortcutListHandlers(PacketTable& table) { table.Add(kShortcutListId, OnShortcutList); }

}  // namespace tal::packets
