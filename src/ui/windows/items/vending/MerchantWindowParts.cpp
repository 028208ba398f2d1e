/*
 * Builds, sizes and paints what the merchant windows have in common, and wraps their calls to the
 * window manager and the game mode. A window gets its grip and scroll bar from MakeGripAndBar;
 * later sizes go through the snap functions, which move in whole cells, and PlaceGripAndBar then
 * follows the new size. No state is kept here: the size, the row counts and the two controls
 * belong to the window, and the saved layout to the caller's record.
 */
#include "ui/windows/items/vending/MerchantWindowParts.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "platform/Clock.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <algorithm>

namespace tal::vending {

namespace {

constexpr int kPartsGrip = 16;
constexpr int kPartsMinWidth = 232;
constexpr int kPartsMaxWidth = 320;
constexpr int kPartsBaseHeight = 120;
constexpr int kPartsMostHeight = 240;
constexpr int kPartsUnitWordMsg = 588;
constexpr int kPartsTimeLeftMsg = 2927;
constexpr int64_t kPartsLastMinuteMs = 60000;
constexpr uint32_t kPartsColourKey = 0xFFFF00FF;

}  // namespace

// Call this once per window, after its size is set, since the bar's place and length come from it.
// The window gets both controls as children and also keeps pointers to them, which PlaceGripAndBar
// needs.
void MakeGripAndBar(UIItemBaseWnd& window, int kind) {
    auto* grip = new UIResizer;
    grip->Create(kPartsGrip, kPartsGrip);
    grip->SetKind(kind);
    grip->SetBitmap(TAL_UI_FOLDER "btn_resize.bmp");
    grip->SetColors(kPartsColourKey, kPartsColourKey);
    window.AddChild(grip);
    window.resizer = grip;
    auto* bar = new UIScrollBar;
    bar->Create(window.width - 15, UIItemBaseWnd::kGridTop, 1, std::max(1, window.height - UIItemBaseWnd::kChromeHeight));
    window.AddChild(bar);
    window.scrollBar = bar;
    PlaceGripAndBar(window);
}

void PlaceGripAndBar(UIItemBaseWnd& window) {
    if (window.resizer) window.resizer->Move(window.width - 15, window.height - 15);
    if (window.scrollBar) {
        window.scrollBar->Move(window.width - 15, UIItemBaseWnd::kGridTop);
        // The length is at least 1, because a window shorter than its chrome would give a negative
        // one.
        window.scrollBar->Resize(window.scrollBar->width, std::max(1, window.height - UIItemBaseWnd::kChromeHeight));
    }
}

// The clamp comes before the step. With limits 232 and 320, a request of 100 becomes 232 and then
// 248, and 400 becomes 320 and then 312.
int SnapWidth(int wanted, int low, int high) {
    const int w = std::clamp(wanted, low, high);
    // Division truncates toward zero: 250 and 296 both give 280.
    return 280 + (w - 280) / UIItemBaseWnd::kCell * UIItemBaseWnd::kCell;
}

// A request of 200 under a limit of 240 gives 120 + 80 / 32 * 32 = 184. The limit itself gives
// 216, as a part step is dropped.
int SnapHeight(int wanted, int most) {
    const int h = std::min(std::max(wanted, kPartsBaseHeight), most);
    return kPartsBaseHeight + (h - kPartsBaseHeight) / UIItemBaseWnd::kCell * UIItemBaseWnd::kCell;
}

bool SnapMerchantSize(UIItemBaseWnd& window, int wantedWidth, int wantedHeight) {
    const int w = SnapWidth(wantedWidth, kPartsMinWidth, kPartsMaxWidth);
    const int h = SnapHeight(wantedHeight, kPartsMostHeight);
    const bool changed = w != window.width || h != window.height;
    if (changed) {
        window.Resize(w, h);
        // With the grid starting at x 40, the widths 248, 280 and 312 hold 6, 7 and 8 columns.
        window.columnCount = (w - UIItemBaseWnd::kGridLeft) / UIItemBaseWnd::kCell;
        window.rowCount = (h - UIItemBaseWnd::kChromeHeight) / UIItemBaseWnd::kCell;
        PlaceGripAndBar(window);
        window.UpdateScrollBar();
    }
    // This runs for an unchanged size too; the return value tells the caller whether its own
    // controls have to move.
    UIWindowMgr::GetInstance().UpdateSnapRect(&window);
    return changed;
}

void ApplyLayout(UIItemBaseWnd& window, UIWndInfo* record, const char* kind) {
    if (!record) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // Validate can change the record, so it runs before the values are used. The size then goes
    // out as a message, so that the window applies its own snapping and moves its own buttons.
    record->Validate(kind, mgr.GetScreenWidth(), mgr.GetScreenHeight());
    window.SendMsg(nullptr, kMsgResize, UIItemBaseWnd::kResizeBoth, record->width, record->height);
    window.Move(record->x, record->y);
}

void StoreLayout(const UIWindow& window, UIWndInfo* record) {
    if (!record) return;
    record->x = window.x;
    record->y = window.y;
    record->width = window.width;
    record->height = window.height;
}

bool ReplayPlaying() { return g_replayPlaying != 0; }

bool IsOpen(int windowId) { return UIWindowMgr::GetInstance().GetWindow(windowId) != nullptr; }

void CloseWindow(int windowId) { UIWindowMgr::GetInstance().DeleteWindow(windowId); }

int ModeMsg(int message, intptr_t a, intptr_t b) { return tal::ui::GameModeMsg(message, a, b); }

void EndDrag() { tal::ui::GameModeMsg(kModeEndDrag); }

void ChatLine(const std::string& text, uint32_t colour) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.SendMsg(3);
    mgr.SendMsg(1, text, colour, 0, 0);
}

std::string Thousands(int64_t value) {
    char buffer[32];
    return FormatThousands64(value, buffer, sizeof buffer);
}

void ShowDescription(const ItemInfo& item) {
    // An item with neither index nor id is an empty one, and no window is opened for it.
    if (item.index == 0 && item.itemId.empty()) return;
    if (UIWindow* description = UIWindowMgr::GetInstance().MakeWindow(kItemDescriptionWnd))
        description->SendMsg(nullptr, kMsgShowItem, reinterpret_cast<intptr_t>(&item), 0);
}

void ShowItemBalloon(UIWindow& window, int px, int py, const std::string& text, const ItemInfo& item) {
    CMode* mode = GetModeMgr().GetCurMode();
    if (!mode || text.empty()) return;
    // Integer division finds the cell: px 110 gives (110 - 40) / 32 = 2 and so x 104. The y is
    // built without kGridTop: the first row gives 1, the second 33.
    const int cx = (px - UIItemBaseWnd::kGridLeft) / UIItemBaseWnd::kCell * UIItemBaseWnd::kCell + UIItemBaseWnd::kGridLeft;
    const int cy = (py - UIItemBaseWnd::kGridTop) / UIItemBaseWnd::kCell * UIItemBaseWnd::kCell + 1;
    int sx = cx, sy = cy;
    window.ToScreen(sx, sy);
    mode->ShowBalloonText(text, sx, sy, CGameState::GetItemNameColor(item), 0);
}

std::string CountBalloonText(const ItemInfo& item, int optionsMsg) {
    const std::string name = item.GetDisplayName();
    // An unidentified item takes the plain text even when it has options, so their number is not
    // shown.
    if (item.identified && item.optionCount > 0)
        return FormatMessageText(MsgStr(optionsMsg), {name, static_cast<int>(item.optionCount), item.count});
    return FormatMessageText("%s %d %s", {name, item.count, MsgStr(kPartsUnitWordMsg)});
}

std::string RemainingTimeText(int64_t remainingMs) {
    const int64_t seconds = std::max<int64_t>(0, remainingMs) / 1000;
    // For 93784000 ms this gives 1 day, 2 hours, 3 minutes and 4 seconds. Part seconds are
    // dropped, and a time already past counts as 0.
    return FormatMessageText(MsgStr(kPartsTimeLeftMsg), {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60});
}

uint32_t RemainingTimeColour(int64_t remainingMs) { return remainingMs > kPartsLastMinuteMs ? 0x000000 : kRed; }

uint32_t NowMs() { return tal::platform::TimeGetTime(); }

void DrawListFrame(UIItemBaseWnd& window) {
    window.DrawTitleBar(false, "");
    // A window no taller than its title bar has no body to paint.
    if (window.height <= UIItemBaseWnd::kGridTop) return;
    const int body = window.height - UIItemBaseWnd::kChromeHeight;
    window.FillBox(0, UIItemBaseWnd::kGridTop, window.width, body, GetColorChipGdi(2, 2));
    CBitmapRes* left = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\itemwin_left.bmp");
    CBitmapRes* right = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\itemwin_right.bmp");
    for (int ty = UIItemBaseWnd::kGridTop; ty < UIItemBaseWnd::kGridTop + body; ty += 8) {
        window.DrawBitmap(0, ty, left, false);
        // The right edge is placed by its own bitmap's width, so it can't be drawn without the
        // bitmap.
        if (right) window.DrawBitmap(window.width - right->width, ty, right, false);
    }
    for (int r = 0; r < body / UIItemBaseWnd::kCell; ++r)
        window.DrawItemWinMid(UIItemBaseWnd::kGridLeft, UIItemBaseWnd::kGridTop + UIItemBaseWnd::kCell * r);
    window.DrawButtonBar(2, 0, 1);
}

int ListRows(int entries) { return entries >= 5 ? entries : 4; }

}  // namespace tal::vending
