/*
 * Gives the NPC deal windows their common arithmetic, texts and short routes to the window
 * manager, game mode and drag host. It keeps no state of its own; the drag-all flag, for one,
 * lives in the window manager. The replay helpers share one record layout, a 16-bit tag and a
 * 32-bit length followed by that many bytes.
 */
#include "ui/windows/items/npcshop/NpcShopCommon.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace tal::npcshop {
namespace {

constexpr int kNpcShopServiceKoin = 6;

}  // namespace

// Division truncates toward zero, so widths from 249 to 311 all give 280. 232 gives -48 / 32 = -1
// and so 248, while 320 gives 40 / 32 = 1 and so 312.
int SnapWidth(int wanted) { return 280 + (std::clamp(wanted, 232, 320) - 280) / 32 * 32; }

int SnapHeight(int wanted) {
    const int h = std::min(wanted, 336);
    // Rounds down to a step: 200 gives 120 + 32 * 2 = 184, and the cap of 336 gives 312. Smaller
    // sizes need the separate branch, since 50 would otherwise come out as 120 - 64 = 56.
    return h >= 120 ? 120 + 32 * ((h - 120) / 32) : 120;
}

std::string Thousands(int64_t value) {
    // The longest 64-bit value needs 19 digits, six separators, a sign and the terminator, 27
    // characters in all.
    char buffer[32];
    return FormatThousands64(value, buffer, sizeof buffer);
}

const char* PriceLetter(bool cash) {
    if (!cash) return UIFrameWnd::kMoneyUnit;
    const int service = GetClientInfo().serviceType;
    // Tested before the general case, because any other nonzero service falls into the next line.
    if (service == kNpcShopServiceKoin) return "K";
    if (service != 0) return "P";
    return GetGameState().m_identity.partnerPortalFlag == 1 ? "H" : "C";
}

std::string CurrencyWord(bool cash) {
    if (!cash) return "Florin";
    const int service = GetClientInfo().serviceType;
    if (service == kNpcShopServiceKoin) return "Koin";
    if (service != 0) return "Point";
    return GetGameState().m_identity.partnerPortalFlag == 1 ? kPortalCoin : MsgStr(kCashWordMsg);
}

std::string PriceText(const ItemInfo& item, const std::string& unit) {
    if (item.price == item.secondPrice) return " " + Thousands(item.secondPrice) + " " + unit;
    // The first price is written as plain digits and only the second is grouped. Both forms begin
    // with a space, so callers can append them directly to a name.
    return " " + std::to_string(item.price) + " -> " + Thousands(item.secondPrice) + " " + unit;
}

std::string TotalText(int64_t total, bool cash) {
    std::string word = "Florin";
    if (cash) {
        const int service = GetClientInfo().serviceType;
        if (service == kNpcShopServiceKoin) word = "Koin";
        else if (service != 0) word = "Point";
        else word = GetGameState().m_identity.partnerPortalFlag == 1 ? kPortalCoin : "\xC4\xB3\xBD\xC3";
    }
    return "Total : " + Thousands(total) + " " + word;
}

ItemInfo ItemFromDrag(const UIDragRecord& drag) {
    ItemInfo item;
    item.index = drag.itemIndex;
    item.price = drag.price;
    item.secondPrice = drag.dealPrice;
    item.count = drag.count;
    item.type = drag.itemType;
    item.identified = drag.identified;
    item.itemId = drag.itemName;
    item.refine = drag.refineLevel;
    std::copy(std::begin(drag.cards), std::end(drag.cards), item.cards);
    // The count is capped at kMaxOptions so the loop below stays inside the item's options array.
    item.optionCount = std::min<int32_t>(drag.optionCount, ItemInfo::kMaxOptions);
    for (int i = 0; i < item.optionCount; ++i)
        item.options[i] = {drag.options[i].id, drag.options[i].value, drag.options[i].param};
    return item;
}

UIDragRecord* CurrentDrag() { return tal::ui::GameModeDragRecord(); }

bool TradeOpen() { return UIWindowMgr::GetInstance().GetWindow(kTradeWnd) != nullptr; }

bool ReplayPlaying() { return g_replayPlaying != 0; }

bool DragAll() { return UIWindowMgr::GetInstance().m_isDragAll != 0; }

void SetDragAll(int value) { UIWindowMgr::GetInstance().m_isDragAll = value; }

int ModeMsg(int msg, intptr_t a, intptr_t b) { return tal::ui::GameModeMsg(msg, a, b); }

void BeginDrag(int kind, const ItemInfo& item, int count) {
    // Without a drag host nothing is started, and the caller isn't told.
    if (tal::ui::DragHost* host = tal::ui::GetDragHost()) host->BeginDragItem(kind, item, count, -1);
}

void ChatLine(const std::string& text, uint32_t colour) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(3);
    windows.SendMsg(1, text, static_cast<intptr_t>(colour));
}

void SendTo(int windowId, int msg, intptr_t a, intptr_t b) {
    // A message to a window that isn't open is dropped; unlike Make, this doesn't create one.
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(windowId)) window->SendMsg(nullptr, msg, a, b);
}

UIWindow* Make(int windowId) { return UIWindowMgr::GetInstance().MakeWindow(windowId); }

void ShowItemInfo(const ItemInfo& item, int flag) {
    // The item travels as its address, so it has to stay alive for the length of the call.
    if (UIWindow* info = Make(kItemInfoWnd))
        info->SendMsg(nullptr, kMsgItemInfo, reinterpret_cast<intptr_t>(&item), flag);
}

void ShowItemBalloon(UIWindow& window, int x, int y, const ItemInfo& item, const std::string& text) {
    // Snaps the pointer to a 32-pixel cell: x = 100 gives 40 + 32 = 72, and y = 60 gives 1 + 32 =
    // 33, which is 16 above the cell's top at 49. ToScreen then converts both values in place.
    int sx = 40 + 32 * ((x - 40) / 32), sy = 1 + 32 * ((y - 17) / 32);
    window.ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(text, sx, sy, CGameState::GetItemNameColor(item), 0);
}

// True says only that the first tag matched, even if no record was visited or the walk ended
// early. The spans given to visit point into bytes, so they are valid no longer than that buffer.
bool WalkRecords(std::span<const uint8_t> bytes, uint16_t beginTag,
                 const std::function<bool(uint16_t, std::span<const uint8_t>)>& visit) {
    constexpr size_t kHeader = 6;
    ByteReader first(bytes.data(), bytes.size());
    if (first.U16() != beginTag || !first.Ok()) return false;
    // The first record's length is not read; the walk goes on right after its 6-byte header.
    size_t at = kHeader;
    while (bytes.size() >= at + kHeader) {
        ByteReader r(bytes.data() + at, kHeader);
        const uint16_t tag = r.U16();
        const uint32_t length = r.U32();
        // The loop condition guarantees that the subtraction can't wrap. In a 20-byte buffer with
        // at = 6, 8 bytes remain after the header, so a length of 9 ends the walk.
        if (length > bytes.size() - at - kHeader) break;
        if (visit(tag, bytes.subspan(at + kHeader, length))) break;
        at += kHeader + length;
    }
    return true;
}

// Writes a header with length 0 for each tag, 6 bytes apiece, in the order given. WalkRecords
// accepts the result when the first tag is its beginTag.
std::vector<uint8_t> EmptyRecords(std::initializer_list<uint16_t> tags) {
    ByteWriter w;
    for (uint16_t tag : tags) {
        w.U16(tag);
        w.U32(0);
    }
    return w.Bytes();
}

}  // namespace tal::npcshop
