/*
 * Shows the current tab's commands in two columns and runs or explains the one under the mouse.
 * Entries rebuilds the list from the game state on each call, so an index holds only while that
 * list is unchanged. EntryAt turns a point into an index for clicks and hovering, and OnDraw lays
 * cells out in the same left-to-right order. Wheel and scroll bar both arrive in SendMsg and go
 * through ScrollTo to UpdateScroll, which keeps firstRow in range and the bar in step.
 */
#include "ui/windows/common/UICommandListWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "resource/CBitmapRes.h"
#include "script/LuaCall.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITab.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr int kCmdListTitleStrip = 16;
constexpr int kCmdListTop = 17;
constexpr int kCmdListGraphicsWnd = 305;
constexpr int kCmdListRefreshMsg = 60;
constexpr int kCmdListTabSet = 1;  // the "tab_cmd_%02d.bmp" pictures
constexpr uint32_t kCmdListWhite = 0xFFFFFF;
constexpr const char* kCmdListFolder = TAL_UI_FOLDER "basic_interface\\";

CBitmapRes* CmdListBitmap(const char* name) { return tal::ui::GetUiBitmap(std::string(kCmdListFolder) + name); }

}  // namespace

void UICommandListWnd::OnCreate(int w, int h) {
    tab = new UITab;
    tab->Create(20, 89);
    tab->UIWindow::Move(0, kCmdListTop);
    tab->tabCount = 2;
    tab->bitmapSet = kCmdListTabSet;
    AddChild(tab);
    tab->SendMsg(this, UITab::kMsgSetTab, kOnOffTab);
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 14, 1, h - 38);
    AddChild(scrollBar);
    MakeBaseButton();
    MakeCloseButton("Alt+Y");
    // Needed before UpdateScroll, which works from the row count; a height of 198 leaves 160
    // pixels, or 8 rows.
    visibleRows = std::max(0, (h - 38) / kRowHeight);
    UpdateScroll();
}

// A missing tab control, or a state other than kCommandTab, counts as the on/off tab.
int UICommandListWnd::CurrentTab() const { return tab && tab->state == kCommandTab ? kCommandTab : kOnOffTab; }

std::vector<UICommandListWnd::Entry> UICommandListWnd::Entries() const {
    std::vector<Entry> entries;
    if (CurrentTab() == kCommandTab) {
        for (const ChatCommandEntry& command : GetGameState().m_chatCommandList)
            entries.push_back({command.text, command.id, nullptr});
    } else {
        for (const tal::CmdOnOffView& toggle : tal::GetGameStateHost().GetCmdOnOffList())
            entries.push_back({toggle.text, toggle.id, toggle.value});
    }
    return entries;
}

void UICommandListWnd::UpdateScroll() {
    // Two entries share a row and an odd last one takes a row alone: 17 entries make 9 rows, so
    // with 8 visible one is hidden and firstRow may be 0 or 1.
    const int total = (static_cast<int>(Entries().size()) + 1) / 2;
    const int hidden = std::max(0, total - visibleRows);
    scrollable = hidden != 0;
    if (scrollable) {
        firstRow = std::clamp(firstRow, 0, total - visibleRows);
        if (scrollBar) scrollBar->SetRange(hidden, visibleRows, total);
    } else {
        firstRow = 0;
        if (scrollBar) scrollBar->SetRange(0, visibleRows, total);
    }
    if (!scrollBar) return;
    scrollBar->SetPos(firstRow);
    scrollBar->Invalidate();
}

// With a width of 280 and firstRow 1, the point 150, 60 falls in column 1 and row 2, giving index
// 2 + 4 + 1 = 7. An empty cell after the last entry gives -1.
int UICommandListWnd::EntryAt(int px, int py) const {
    if (px < 0 || py <= kCmdListTitleStrip || py >= visibleRows * kRowHeight + kCmdListTop) return -1;
    const int half = width / 2;
    if (half <= 0) return -1;
    // An odd width needs the cap: at 281 the half is 140, and px 280 would otherwise land in a
    // third column.
    const int column = std::min(px / half, columns - 1);
    const int row = (py - kCmdListTop) / kRowHeight;
    const int index = firstRow * 2 + row * 2 + column;
    return index < static_cast<int>(Entries().size()) ? index : -1;
}

void UICommandListWnd::RunEntry(int index) {
    const std::vector<Entry> entries = Entries();
    // The list has been read afresh, so the index is checked against its present size.
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kModeMsgRunCommand, entries[index].id, 0, 0, 0);
    // The command may have closed this window: look it up again.
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (mgr.GetWindow(kWindowId) != this) return;
    Invalidate();
    if (UIWindow* graphics = mgr.GetWindow(kCmdListGraphicsWnd)) graphics->SendMsg(this, kCmdListRefreshMsg);
}

void UICommandListWnd::OnLBtnDown(int px, int py) {
    if (py <= kCmdListTitleStrip) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    const int index = EntryAt(px, py);
    if (index != hovered) {
        hovered = index;
        Invalidate();
    }
    // Comes last, since the command may close this window and leave no members to use.
    if (index >= 0) RunEntry(index);
}

// Only the title strip reacts, taking the double click as a plain press; over the rows it runs no
// command.
void UICommandListWnd::OnLBtnDblClk(int px, int py) {
    if (py <= kCmdListTitleStrip) UIFrameWnd::OnLBtnDown(px, py);
}

void UICommandListWnd::ShowHelp(const Entry& entry, int px, int py) {
    // The script gets -1 as the value unless this is command 106 on the on/off tab with a value
    // present.
    const int value = CurrentTab() == kOnOffTab && entry.id == kValueHelpCommand && entry.value ? *entry.value : -1;
    std::string help;
    if (!CallLuaFunction(GetGameState().GetLuaMgr(), "l_GetCmdHelpMsg", "sd>s", entry.text, value, &help) ||
        help.empty())
        return;
    // Snapping to 20-pixel steps keeps the balloon still during small mouse moves: the point 75,
    // 60 becomes 60, 41 before the change to screen coordinates.
    int sx = (px - 40) / kRowHeight * kRowHeight + 40;
    int sy = (py - kCmdListTop) / kRowHeight * kRowHeight + 1;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(help, sx, sy, 0xFFFFFFFF, 0);
}

void UICommandListWnd::OnMouseHover(int px, int py) {
    const int index = EntryAt(px, py);
    if (index != hovered) {
        hovered = index;
        Invalidate();
    }
    if (index < 0) return;
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SetCursorType(2);
    const std::vector<Entry> entries = Entries();
    ShowHelp(entries[static_cast<size_t>(index)], px, py);
}

void UICommandListWnd::OnWheel(int delta) {
    if (!scrollable) return;
    // Three rows a notch, or one less than the visible rows in a short window, so 3 visible rows
    // move by 2 and one stays in sight.
    const int step = visibleRows < 4 ? visibleRows - 1 : 3;
    SendMsg(this, UIScrollBar::kMsgScrollV, delta < 0 ? step : -step);
}

// Takes a row outside the range too, as UpdateScroll clamps it, and returns the distance really
// moved. At the last position a further scroll down returns 0 and repaints nothing.
int UICommandListWnd::ScrollTo(int row) {
    const int before = firstRow;
    firstRow = row;
    UpdateScroll();
    if (firstRow == before) return 0;
    Invalidate();
    return firstRow - before;
}

int UICommandListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a != kCloseId) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        // The close id is accepted both as a message of its own and as the control id in message
        // 6.
        case kCloseId: UIWindowMgr::GetInstance().DeleteWindow(kWindowId); return 0;
        case UIScrollBar::kMsgScrollV: return ScrollTo(firstRow + static_cast<int>(a));
        // A page is one row short of the visible count, so 8 visible rows move by 7 and one row
        // carries over.
        case UIScrollBar::kMsgPageUp: return ScrollTo(firstRow - visibleRows + 1);
        case UIScrollBar::kMsgPageDown: return ScrollTo(firstRow + visibleRows - 1);
        case UITab::kMsgTab: Invalidate(); return 0;
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UICommandListWnd::OnDraw() {
    const bool service12 = tal::GetGameStateHost().GetServiceType() == 12;
    DrawTitleBar(false, service12 ? "Lista de Comandos" : "Command List");
    DrawBody(kCmdListTop, 0, nullptr);
    if (CBitmapRes* left = CmdListBitmap("itemwin_left.bmp"))
        for (int i = 0, n = (height - 42 + 7) / 8; i < n; ++i) DrawBitmap(0, 19 + 8 * i, left, false);
    if (CBitmapRes* right = CmdListBitmap("itemwin_right.bmp"))
        for (int i = 0, n = (height - 38 + 7) / 8; i < n; ++i) DrawBitmap(width - right->width, 17 + 8 * i, right, false);
    FillBox(18, kCmdListTop, 1, height - 21, GetColorChipGdi(14, 6));
    DrawButtonBar(0, 0, 1);

    const std::vector<Entry> entries = Entries();
    const bool onOffTab = CurrentTab() == kOnOffTab;
    CBitmapRes* on = onOffTab ? CmdListBitmap("grp_online.bmp") : nullptr;
    CBitmapRes* off = onOffTab ? CmdListBitmap("grp_offline.bmp") : nullptr;
    const int m = (width - 40) / 2;
    const int first = firstRow * 2;
    for (int n = 0; n < visibleRows * 2 && first + n < static_cast<int>(entries.size()); ++n) {
        const Entry& entry = entries[static_cast<size_t>(first + n)];
        // Even n is the left column and odd n the right. At a width of 280, m is 120, so n = 3 is
        // drawn at 145, 39.
        const int x0 = (n % 2) * m + 25;
        const int y0 = (n / 2) * kRowHeight + 19;
        if (first + n == hovered) {
            // The full cell is filled first and a white box one pixel smaller on each side goes
            // over it, leaving a thin frame.
            FillBox(x0, y0, m, kRowHeight, GetColorChipGdi(6, 2));
            FillBox(x0 + 1, y0 + 1, m - 2, kRowHeight - 2, kCmdListWhite);
        }
        if (onOffTab) {
            // A toggle without a value gets the off mark, the same as one whose value is 0.
            if (CBitmapRes* mark = entry.value && *entry.value != 0 ? on : off) DrawBitmap(x0 + 2, y0 + 3, mark, true);
            TextOut(x0 + 25, y0 + 3, entry.text.c_str(), 0, 0, 12, 0, false, false);
        } else {
            TextOut(x0 + 15, y0 + 3, entry.text.c_str(), 0, 0, 12, 0, false, false);
        }
    }
}
