/*
 * Carries a frame window through a drag and holds a few drawing helpers. A press captures the
 * mouse and stores the pointer and window positions, each move places the window by its distance
 * from that press, and the release ends the fade, the capture and the group drag. Windows linked
 * by the snap manager move together, while a lone window just snaps by itself. The default and
 * cancel messages become a press of the configured control.
 */
#include "ui/framework/UIFrameWnd.h"

#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "script/ItemInfo.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/ItemInfoPopup.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void UIFrameWnd::Move(int newX, int newY) {
    x = newX;
    y = newY;
    AdjustPosition();
}

void UIFrameWnd::AdjustPosition() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    int ox = 0, oy = 0;
    mgr.ComputeSnapOffset(this, ox, oy, false);
    x += ox;
    y += oy;
    // The snap rectangle is updated last so that it holds the corrected position, not the
    // requested one.
    mgr.UpdateSnapRect(this);
}

void UIFrameWnd::SaveDragOrigin() {
    dragOriginX = x;
    dragOriginY = y;
}

// Offsets count from the drag origin, not from the current position, so repeated calls replace
// each other instead of adding up.
void UIFrameWnd::MoveDelta(int dx, int dy) {
    x = dragOriginX + dx;
    y = dragOriginY + dy;
}

void UIFrameWnd::OnLBtnDown(int px, int py) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (windowId != mgr.m_lastClickedId) {
        mgr.ActivateId(windowId);
        mgr.m_lastClickedId = windowId;
    }
    mgr.SetCapture(this);
    // The press is kept in screen coordinates because the window moves under the pointer, which
    // would shift window-relative ones.
    ToScreen(px, py);
    pressX = px;
    pressY = py;
    dragOriginX = x;
    dragOriginY = y;
    StartFade(kDragAlpha);
    CSnapMgr::GetInstance().BeginGroupDrag(this);
}

void UIFrameWnd::OnMouseMove(int px, int py) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (mgr.GetCapture() != this) return;
    if (px <= -mgr.m_screenWidth || py <= -mgr.m_screenHeight) return;
    ToScreen(px, py);
    const int dx = px - pressX, dy = py - pressY;
    CSnapMgr& snap = CSnapMgr::GetInstance();
    if (!snap.IsMember(this)) {
        Move(dragOriginX + dx, dragOriginY + dy);
        return;
    }
    MoveDelta(dx, dy);
    int ox = 0, oy = 0;
    mgr.ComputeSnapOffset(this, ox, oy, false);
    int gx = dx, gy = dy;
    snap.MoveGroup(this, gx, gy);
    // On each axis the offset of larger size wins, the group's on a tie: ox 3 and gx -5 give cx
    // -5.
    const int cx = std::abs(ox) > std::abs(gx) ? ox : gx;
    const int cy = std::abs(oy) > std::abs(gy) ? oy : gy;
    // Places the window afresh from the drag origin, replacing the uncorrected placement that the
    // snap offset was measured from.
    MoveDelta(dx + cx, dy + cy);
    mgr.UpdateSnapRect(this);
    snap.MoveLinked(this, dx + cx, dy + cy);
}

void UIFrameWnd::OnLBtnUp(int, int) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (mgr.GetCapture() != this) return;
    // Forgetting the clicked id lets the next press on this same window activate it again.
    mgr.m_lastClickedId = -1;
    StartFade(255);
    mgr.ReleaseCapture();
    CSnapMgr::GetInstance().EndDrag(this);
}

void ShowItemInfoPopup(const ItemInfo* item, intptr_t noCompare) {
    if (!item) return;
    // The description window puts the worn item of the same place beside
    // itself unless noCompare is set.
    if (UIWindow* info = UIWindowMgr::GetInstance().MakeWindow(12))
        info->SendMsg(nullptr, 24, reinterpret_cast<intptr_t>(item), 0, 0, noCompare);
}

int UIFrameWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 0:
        // Message 6 goes through the virtual SendMsg, so a derived window handles it like a press
        // of the control itself; an id of 0 sends nothing.
        if (defaultControlId != 0) SendMsg(this, 6, defaultControlId, 0, 0, 0);
        return 0;
    case 1:
        if (cancelControlId != 0) SendMsg(this, 6, cancelControlId, 0, 0, 0);
        return 0;
    case 98:
        ShowItemInfoPopup(reinterpret_cast<const ItemInfo*>(c), d);
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIFrameWnd::GetMoneyColor(int64_t amount, uint32_t& main, uint32_t& second) {
    constexpr uint32_t kNone = 0xFFFFFFFF;
    struct Band {
        int64_t from;
        uint32_t main, second;
    };
    static constexpr Band kBands[] = {
        {1000000000, 0x7F00FF, 0x0000FF}, {100000000, 0x64C8C8, 0x000000}, {10000000, 0x0000FF, kNone},
        {1000000, 0x00FF00, 0x000000},    {100000, 0xFF0000, kNone},       {10000, 0xFF1EFF, kNone},
        {1000, 0x00FFFF, 0x0000FF},       {100, 0xFFFF00, 0xFF0000},       {10, 0xC800C8, 0xFF0000},
    };
    // The bands run from highest to lowest and the first match wins, so their order matters:
    // 250000 stops at the 100000 band. Amounts below 10, negative ones included, fall through to
    // the last pair.
    for (const Band& band : kBands)
        if (amount >= band.from) {
            main = band.main;
            second = band.second;
            return;
        }
    main = 0xFFFF00;
    second = 0x000000;
}

void UIFrameWnd::DrawMoney(int32_t amount, const char* text, int tx, int ty) {
    uint32_t main = 0, second = 0;
    GetMoneyColor(amount, main, second);
    TextOut(tx, ty, text, 0, 0, 12, main, false, false);
    if (second != 0xFFFFFFFF) TextOut(tx - 1, ty, text, 0, 0, 12, second, false, false);
}

void UIFrameWnd::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour) {
    if (!canvas) return;
    const float px[3] = {static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(x3)};
    const float py[3] = {static_cast<float>(y1), static_cast<float>(y2), static_cast<float>(y3)};
    const int top = std::max(0, std::min({y1, y2, y3}));
    const int bottom = std::min(height, std::max({y1, y2, y3}));
    for (int row = top; row < bottom; ++row) {
        // Pixel centres inside the triangle: the span between the edge crossings.
        const float cy = static_cast<float>(row) + 0.5f;
        float lo = 1e9f, hi = -1e9f;
        for (int e = 0; e < 3; ++e) {
            const int f = (e + 1) % 3;
            // An edge counts only when its ends lie on different sides of the pixel centre. This
            // skips horizontal edges, so the division below never has a zero divisor.
            if ((py[e] <= cy) == (py[f] <= cy)) continue;
            const float cx = px[e] + (cy - py[e]) * (px[f] - px[e]) / (py[f] - py[e]);
            lo = std::min(lo, cx);
            hi = std::max(hi, cx);
        }
        if (hi < lo) continue;
        // Takes the columns whose centres lie from lo up to but not including hi: lo 2.3 and hi
        // 5.5 give columns 2, 3 and 4.
        const int from = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
        const int to = std::min(width, static_cast<int>(std::ceil(hi - 0.5f)));
        if (to > from) FillBox(from, row, to - from, 1, colour);
    }
}
