/*
 * Draws colour-coded text rows with a shadow, and a tool tip that fills such rows from an item's
 * move flags. On message 147 the tip joins one text line per set flag, sizes the viewer and itself
 * to fit, moves beside the mouse and hands the text to the viewer, which splits it into rows.
 */
#include "ui/controls/UIColoringTextViewer.h"

#include "app/CMouse.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "ui/controls/text/TextSplit.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

void UIColoringTextViewer::OnDraw() {
    ClearBackground(background);
    const int count = GetRowCount();
    int last = rowLimit;
    if (last == 0) {
        // With no row limit the height decides how many rows to draw; the divisor falls back to 1
        // so that equal rowHeight and extraRows do not divide by zero.
        const int divisor = rowHeight == extraRows ? 1 : rowHeight - extraRows;
        last = std::min(count, firstRow + height / divisor);
    }
    // The limit is a row index, not a count from firstRow: limit 4 with firstRow 1 draws rows 1 to
    // 3. Cutting it to count keeps the loop inside rows.
    last = std::min(last, count);
    for (int r = std::max(firstRow, 0), i = 0; r < last; ++r, ++i)
        DrawColorCodeTextShadow(3, i * rowHeight + 4, rows[static_cast<size_t>(r)].c_str(), 0, currentColour, 0, 12,
                                false);
}

int UIColoringTextViewer::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgAddText) return UIListBox::SendMsg(sender, msg, a, b, c, d);
    const char* text = reinterpret_cast<const char*>(a);
    if (text) {
        std::vector<std::string> lines;
        tal::SplitTextToLinesEx(text, lines, kLineBytes, c != 0);
        for (const std::string& line : lines) AddString(line.c_str());
    }
    Invalidate();
    return 0;
}

void UIRoundBoxTooltipWnd::Register() {
    UIWindowMgr::RegisterWindowClass(kWindowId, [] {
        auto* window = new UIRoundBoxTooltipWnd;
        window->Create(100, 200);
        return static_cast<UIWindow*>(window);
    });
}

void UIRoundBoxTooltipWnd::OnCreate(int w, int h) {
    // A second call keeps the existing viewer, so the child is added once.
    if (viewer) return;
    viewer = new UIColoringTextViewer;
    viewer->Setup(4, 4, w - 6, h - 6, 0);
    viewer->background = kColourKey;
    viewer->Invalidate();
    viewer->currentColour = 0x803B1A;
    AddChild(viewer);
}

void UIRoundBoxTooltipWnd::OnDraw() {
    DrawRoundBox(0, 0, width, height, 0xEFB8B8);
    DrawRoundBox(1, 1, width - 2, height - 2, 0xEFE7E7);
}

void UIRoundBoxTooltipWnd::Rebuild(int32_t itemId) {
    if (!viewer) return;
    std::string text, longest;
    viewer->ClearStrings();
    const ItemMoveInfo& info = GetItemMoveInfo(itemId);
    // Flag index and message, in the order the lines are listed.
    static const int kLines[][2] = {{0, 2788}, {2, 2789}, {3, 2790}, {5, 2791}, {1, 2792}, {7, 2794}, {4, 2795}};
    int n = 0;
    for (const auto& [flag, message] : kLines) {
        if (!info.flags[flag]) continue;
        const std::string line = MsgStr(message);
        if (n++ > 0) text += '\n';
        text += line;
        if (line.size() > longest.size()) longest = line;
    }
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (n == 0) {
        mgr.ShowWindowById(kWindowId, 0);
        return;
    }
    viewer->rowLimit = n;
    const int w = GetTextWidth(longest.c_str(), 0, 0, 12, false, false) + 15;
    const int lineHeight = GetTextHeight(text.c_str(), 0, 0, 12, false, false);
    // The cast drops the fraction: two lines with a measured height of 12 give 24 + 10 + 4.8 + 1 =
    // 39.8, so 39.
    const int h = static_cast<int>(lineHeight * n + 10 + (n - 1) * 4.8 + 1);
    viewer->Resize(w, h);
    Resize(w + 2, h + 2);
    Move(GetMouse().GetXPos() + 26, GetMouse().GetYPos());
    // The pointer has to live just for this call, as the viewer splits the text into strings of
    // its own before returning.
    viewer->SendMsg(this, UIColoringTextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
}

int UIRoundBoxTooltipWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (msg == kMsgShowItem) {
        // An id of 0 keeps the present text and merely redraws and raises the tip.
        if (a != 0) Rebuild(static_cast<int32_t>(a));
        Invalidate();
        mgr.BringToTop(this);
        return 0;
    }
    if (msg == 6) {
        if (a == kCloseButtonId) {
            mgr.DeleteWindow(kWindowId);
            return 0;
        }
        Invalidate();
        mgr.BringToTop(this);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
