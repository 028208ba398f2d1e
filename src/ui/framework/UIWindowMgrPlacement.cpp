// Where a window stands when it opens: every new window stays on the screen,
// and one that opens at its kind's default place keeps clear of the windows
// that are always there (the basic window with the menu bar and buttons
// under it, the shortcut bar, the chat window), so that their buttons stay
// within reach.
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/framework/WindowIdTable.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kFixedBasicInfo = 0;
constexpr int kFixedChat = 1;
constexpr int kFixedShortcutBar = 36;
constexpr int kFixedButtons = 182;
constexpr int kFixedMenuBar = 307;

struct Box {
    int x, y, w, h;
    bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
};

Box BoxOf(const UIWindow& window) { return {window.x, window.y, window.width, window.height}; }

// Pulled onto a screen of W on one axis; at 0 when it is larger than the screen.
int OntoAxis(int pos, int size, int screen) {
    if (size >= screen) return 0;
    return std::clamp(pos, 0, screen - size);
}

}  // namespace

bool UIWindowMgr::IsOnScreen(const UIWindow& window) const {
    const auto axis = [](int pos, int size, int screen) {
        return size >= screen ? pos == 0 : pos >= 0 && pos + size <= screen;
    };
    return axis(window.x, window.width, m_screenWidth) && axis(window.y, window.height, m_screenHeight);
}

void UIWindowMgr::MoveWindowTo(UIWindow& window, int x, int y) {
    window.Move(x, y);
    // A frame window's move snaps to nearby edges, which may pull it off the
    // screen again: then it stands exactly where it was asked to.
    if (window.x != x || window.y != y) {
        window.UIWindow::Move(x, y);
        UpdateSnapRect(&window);
    }
}

void UIWindowMgr::KeepOnScreen(UIWindow& window) {
    if (m_screenWidth <= 0 || m_screenHeight <= 0 || IsOnScreen(window)) return;
    MoveWindowTo(window, OntoAxis(window.x, window.width, m_screenWidth),
                 OntoAxis(window.y, window.height, m_screenHeight));
}

void UIWindowMgr::KeepClearOfFixedWindows(UIWindow& window) {
    const Box me = BoxOf(window);
    auto shownBox = [&](int id, Box& out) {
        const UIWindow* fixed = id == kFixedChat ? m_idWnd[kFixedChat] : GetWindow(id);
        if (!fixed || fixed == &window || !fixed->shown || fixed->parent) return false;
        out = BoxOf(*fixed);
        return true;
    };
    std::vector<Box> fixed;
    // The basic window's column: the basic window and what hangs under it.
    Box column{}, part{};
    bool haveColumn = false;
    for (int id : {kFixedBasicInfo, kFixedMenuBar, kFixedButtons}) {
        if (!shownBox(id, part)) continue;
        if (!haveColumn) {
            column = part;
            haveColumn = true;
            continue;
        }
        const int right = std::max(column.Right(), part.Right()), bottom = std::max(column.Bottom(), part.Bottom());
        column.x = std::min(column.x, part.x);
        column.y = std::min(column.y, part.y);
        column.w = right - column.x;
        column.h = bottom - column.y;
    }
    if (haveColumn) fixed.push_back(column);
    Box bar{}, chat{};
    const bool haveBar = shownBox(kFixedShortcutBar, bar), haveChat = shownBox(kFixedChat, chat);
    if (haveBar) fixed.push_back(bar);
    if (haveChat) fixed.push_back(chat);
    const auto clear = [&](const Box& b) {
        return std::none_of(fixed.begin(), fixed.end(), [&](const Box& f) { return f.Overlaps(b); });
    };
    if (clear(me)) return;
    // The places beside the fixed windows: right of the column, under the
    // bar, above the chat; the nearest one that is clear and on the screen.
    std::vector<int> xs{me.x}, ys{me.y};
    if (haveColumn && me.x < column.Right()) xs.push_back(column.Right());
    if (haveBar && me.y < bar.Bottom()) ys.push_back(bar.Bottom());
    if (haveChat && me.Bottom() > chat.y) ys.push_back(chat.y - me.h);
    bool found = false;
    Box best = me;
    int bestDistance = 0;
    for (int x : xs)
        for (int y : ys) {
            const Box b{x, y, me.w, me.h};
            if (x < 0 || y < 0 || b.Right() > m_screenWidth || b.Bottom() > m_screenHeight || !clear(b)) continue;
            const int distance = std::abs(x - me.x) + std::abs(y - me.y);
            if (!found || distance < bestDistance) {
                found = true;
                best = b;
                bestDistance = distance;
            }
        }
    if (found) MoveWindowTo(window, best.x, best.y);
}

void UIWindowMgr::PlaceNewWindow(int id, UIWindow& window) {
    const tal::ui::WindowIdRow& row = tal::ui::GetWindowIdRow(id);
    if (window.parent || window.drawLayer == kWorldLayer) return;
    if (row.notes & (tal::ui::kScreenSize | tal::ui::kQuarterScreen)) return;
    KeepOnScreen(window);
    for (int fixed : {kFixedBasicInfo, kFixedChat, kFixedShortcutBar, kFixedButtons, kFixedMenuBar})
        if (id == fixed) return;
    // A place the player chose stays as it is.
    if (!row.layout || !IsDefaultPlace(row.layout)) return;
    KeepClearOfFixedWindows(window);
}

bool UIWindowMgr::IsDefaultPlace(const char* kind) {
    const UIWndInfo& record = GetWndInfo(kind);
    UIWndInfo defaults = record;
    defaults.SetDefault(kind, m_screenWidth, m_screenHeight);
    return record.x == defaults.x && record.y == defaults.y;
}

void UIWindowMgr::MoveClearOf(UIWindow& window, const UIWindow& other) {
    const Box me = BoxOf(window), them = BoxOf(other);
    if (!other.shown || !me.Overlaps(them)) return;
    // Beside it, then under or over it: the first of these that is on the screen.
    const Box tries[] = {{them.Right(), me.y, me.w, me.h},
                         {them.x - me.w, me.y, me.w, me.h},
                         {me.x, them.Bottom(), me.w, me.h},
                         {me.x, them.y - me.h, me.w, me.h}};
    for (const Box& b : tries)
        if (b.x >= 0 && b.y >= 0 && b.Right() <= m_screenWidth && b.Bottom() <= m_screenHeight) {
            MoveWindowTo(window, b.x, b.y);
            return;
        }
}
