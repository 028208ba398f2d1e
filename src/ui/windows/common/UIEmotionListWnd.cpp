/*
 * Shows the emotions listed by the Lua script as pages of sprite buttons and acts on the one under
 * the pointer. The constructor asks the script for the count, OnCreate makes a button for each
 * emotion, and LayoutPage puts the current page on the grid and parks the rest off screen.
 * OnMouseMove turns the pointer into a cell number in hover, which the click handlers combine with
 * page to get the list index. That index is what the script functions take.
 */
#include "ui/windows/common/UIEmotionListWnd.h"

#include "gamestate/CGameState.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UISpriteButton.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/EditTextAccess.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/UIEmotionWnd.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kListEmotionSprite = "\xc0\xcc\xc6\xd1\xc6\xae\\emotion.spr";
constexpr int kListTitleMsg = 542;
constexpr int kListPrevMsg = 1053;
constexpr int kListNextMsg = 1054;
constexpr int kListChatWnd = 1;
constexpr int kListChatEditId = 478;
constexpr int kListEmotionMotion = 5;
constexpr uint32_t kListPageCaptionColour = 0x9FB3E1;
constexpr uint32_t kListPageHoverColour = 0x9A9AFF;
constexpr int kListDefaultX = 200, kListDefaultY = 200, kListDefaultW = 246, kListDefaultH = 330;

CLuaMgr* EmotionLua() { return GetGameState().GetLuaMgr(); }

// The chat window's input line, found by its control id.
tal::ui::EditTextAccess* EmotionChatInput(UIWindow* window) {
    // A null window gives null, so the result of GetWindow can be passed in unchecked.
    if (!window) return nullptr;
    for (UIWindow* child : window->GetChildren()) {
        // The search goes depth first. A child with the right id that is not an edit does not end
        // it; its own children are searched next.
        if (child->windowId == kListChatEditId)
            if (auto* edit = dynamic_cast<tal::ui::EditTextAccess*>(child)) return edit;
        if (tal::ui::EditTextAccess* deeper = EmotionChatInput(child)) return deeper;
    }
    return nullptr;
}

UITextButton* EmotionPageButton(UIWindow& parent, int id, int message) {
    auto* button = new UITextButton;
    const std::string caption = MsgStr(message);
    button->SetCaption(caption, kListPageCaptionColour, 0, 12, false, false);
    button->hoverColour = kListPageHoverColour;
    button->SetToolTip(caption.c_str());
    button->windowId = id;
    // The button starts off screen; LayoutPage brings it in when there is a page to go to.
    button->UIWindow::Move(UIEmotionListWnd::kOffScreen, UIEmotionListWnd::kOffScreen);
    parent.AddChild(button);
    return button;
}

}  // namespace

UIEmotionListWnd::UIEmotionListWnd() {
    int count = 0;
    // A script without the list gives an empty grid.
    if (CallLuaFunction(EmotionLua(), "GetEmotionOrderListSize", ">d", &count) && count > 0) emotionCount = count;
    // Rounds up: 61 emotions at 30 a page give (61 + 29) / 30 = 3 pages. An empty list gives 0
    // pages, so neither page button is shown.
    pageCount = (emotionCount + perPage - 1) / perPage;
    buttons.assign(static_cast<size_t>(emotionCount), nullptr);
}

void UIEmotionListWnd::OnCreate(int, int) {
    hover = prevHover = -1;
    MakeCloseButton("Alt+L");
    for (int i = 0; i < emotionCount; ++i) {
        auto* button = new UISpriteButton;
        button->Create(40, 40);
        button->SetSprite(kListEmotionSprite);
        button->UIWindow::Move(kOffScreen, kOffScreen);
        int action = 0;
        // If the call fails or gives a negative action, the button keeps the action it was made
        // with.
        if (CallLuaFunction(EmotionLua(), "GetEmotionActionByWndIdx", "d>d", i, &action) && action >= 0) button->action = action;
        // An emotion drawn in fewer motions shows its first.
        button->frame = button->GetFrameWidth(button->action, kListEmotionMotion) > 0 ? kListEmotionMotion : 0;
        // The emotion buttons share one id, so the id cannot tell them apart; the choice comes
        // from hover instead.
        button->windowId = kEmotionId;
        AddChild(button);
        buttons[static_cast<size_t>(i)] = button;
    }
    prevButton = EmotionPageButton(*this, kPrevId, kListPrevMsg);
    nextButton = EmotionPageButton(*this, kNextId, kListNextMsg);
    // LayoutPage uses both page buttons and the entries of buttons without a null check, so it has
    // to run last.
    LayoutPage();
}

std::string UIEmotionListWnd::PageText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", page, pageCount);
    return text;
}

void UIEmotionListWnd::LayoutPage() {
    // The indexes are inclusive: page 2 at 30 a page covers 30 to 59.
    const int first = perPage * (page - 1), last = perPage * page - 1;
    int bx = kLeft, by = kTop;
    for (int i = 0; i < emotionCount; ++i) {
        UISpriteButton* button = buttons[static_cast<size_t>(i)];
        if (i < first || i > last) {
            button->UIWindow::Move(kOffScreen, kOffScreen);
            continue;
        }
        button->UIWindow::Move(bx, by);
        // The next icon would end at bx + 47 + 40, hence 87. At the default width of 246 the icons
        // land at x 11, 58, 105, 152 and 199, then the row wraps; Columns() gives 235 / 47 = 5 as
        // well.
        if (bx + 87 < width) {
            bx += kCell;
        } else {
            bx = kLeft;
            by += kCell;
        }
    }
    const std::string text = PageText();
    // Measured with the same font values as in OnDraw, so the page buttons stand 10 pixels to
    // either side of the drawn page text.
    const int tw = GetTextWidth(text.c_str(), 0, 0, 12, false, false);
    const int cx = (width - tw) / 2;
    if (page >= 2) prevButton->UIWindow::Move(cx - prevButton->width - 10, height - 22);
    else prevButton->UIWindow::Move(kOffScreen, kOffScreen);
    if (page < pageCount) nextButton->UIWindow::Move(cx + tw + 10, height - 22);
    else nextButton->UIWindow::Move(kOffScreen, kOffScreen);
    // The old cell would name a different emotion on the new page.
    hover = -1;
    Invalidate();
}

void UIEmotionListWnd::OnProcess() {
    for (UISpriteButton* button : buttons)
        if (button && button->animate) button->Invalidate();
}

void UIEmotionListWnd::OnDraw() {
    const std::string title = MsgStr(kListTitleMsg);
    const int bar = DrawTitleBar(false, title.c_str());
    DrawBody(bar, 0, nullptr);
    const int columns = Columns();
    // hover counts cells within the page, so the remainder gives the column and the quotient the
    // row.
    if (hover >= 0 && hover < emotionCount && hover < perPage && columns > 0) {
        int r = 0, g = 0, b = 0;
        GetColorChipColor(14, 6, r, g, b);
        DrawRoundBoxFrame((hover % columns) * kCell + kLeft, (hover / columns) * kCell + kTop, 40, 40,
                          GdiColour(r, g, b));
    }
    const std::string text = PageText();
    const int tw = GetTextWidth(text.c_str(), 0, 0, 12, false, false);
    TextOut((width - tw) / 2, height - 20, text.c_str(), 0, 0, 12, 0x000000, false, false);
}

void UIEmotionListWnd::OnMouseMove(int px, int py) {
    UIFrameWnd::OnMouseMove(px, py);
    // Only a point on a drawn cell picks: the gaps, the margins and the page
    // strip below the last row pick nothing (they used to name an emotion of
    // the next page).
    const int columns = Columns();
    // With five columns, the point (110, 80) gives dx 99 and dy 52. Both leave 5 after division by
    // 47, which is inside the icon, so the cell is 5 * 1 + 2 = 7; on page 2 that is emotion 37.
    const int dx = px - kLeft, dy = py - kTop;
    hover = -1;
    if (columns > 0 && dx >= 0 && dy >= 0 && dx % kCell < kIcon && dy % kCell < kIcon && dx / kCell < columns) {
        const int cell = columns * (dy / kCell) + dx / kCell;
        if (cell < perPage) hover = cell;
    }
    // The last page may be only partly filled, and its empty cells pick nothing.
    if (hover >= 0 && perPage * (page - 1) + hover >= emotionCount) hover = -1;
    if (hover != prevHover) {
        Invalidate();
        prevHover = hover;
    }
}

int UIEmotionListWnd::ChosenIndex() const {
    if (hover < 0 || hover >= emotionCount) return -1;
    const int index = perPage * (page - 1) + hover;
    return index < emotionCount ? index : -1;
}

void UIEmotionListWnd::OnLBtnDown(int px, int py) {
    // Only the title strip goes to the frame's handler; a click below it is handled here as a grid
    // click.
    if (py < 17) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    const int index = ChosenIndex();
    if (index < 0) return;
    std::string text;
    CallLuaFunction(EmotionLua(), "GetEmotionMsg", "d>s", index, &text);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // While the macro window is open it takes the text, and the chat line is left alone. The -1
    // lets that window pick its focused box.
    if (auto* macros = dynamic_cast<UIEmotionWnd*>(windows.GetWindow(UIEmotionWnd::kWindowId))) {
        macros->SetMacroText(text, -1);
        return;
    }
    UIWindow* chat = windows.GetWindow(kListChatWnd);
    // A hit means that chat is not null, since a null window finds no input.
    if (tal::ui::EditTextAccess* input = EmotionChatInput(chat)) {
        input->SetEditText(text.c_str());
        chat->Invalidate();
    }
}

void UIEmotionListWnd::OnLBtnDblClk(int, int) {
    const int index = ChosenIndex();
    if (index >= 0) CallLuaFunction(EmotionLua(), "ReqEmotionByIndex", "d", index);
}

void UIEmotionListWnd::StoreInfo() {
    // The record belongs to the sender of kMsgLayout and is written through this pointer, so it
    // must still exist when the window stores its place.
    if (!placement) return;
    placement->x = x, placement->y = y, placement->width = width, placement->height = height;
}

int UIEmotionListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a != kCloseId) break;
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        case kMsgLayout:
            placement = reinterpret_cast<UIWndInfo*>(a);
            AttachEmotionPlacement(*this, placement, kListDefaultX, kListDefaultY, kListDefaultW, kListDefaultH);
            return 0;
        case kMsgTextButton:
            // At the first or last page the number stays as it is and the same page is laid out
            // again. An id that is neither button leaves before that.
            if (a == kPrevId && page > 1) --page;
            else if (a == kNextId && page < pageCount) ++page;
            else if (a != kPrevId && a != kNextId) return 0;
            LayoutPage();
            return 0;
        default:
            break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
