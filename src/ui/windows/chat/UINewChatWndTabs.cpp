// The chat window's tabs: lines routed by each tab's and sub-window's
// filter, and tabs added, deleted, renamed, torn off and docked.
#include "ui/windows/chat/UINewChatWnd.h"

#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "app/CMouse.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UITab.h"
#include "ui/controls/text/TextSplit.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/chat/UISubChatHisWnd.h"
#include "ui/framework/TextStep.h"

#include <algorithm>
#include <cstring>

namespace {

// Routes incoming lines to the tabs and sub-windows whose filters show them, and moves tab
// definitions between the two kinds of window. The definition list, the tab control and boxes_ run
// in parallel, so one index, usually curTab_, must mean the same tab in all three. Adding,
// deleting, tearing off and docking therefore change them together, then recompute the tab width,
// clear the strip, select a tab and lay out the top buttons. Sub-windows are numbered by their
// place in their own list, so removing one from the middle calls for renumbering.
constexpr uint32_t kChatTabsRefusalColour = 0x0000FF;
constexpr size_t kChatTabsPieceBytes = 94;
constexpr const char* kChatTabsCaption = kMessageBoxCaption;

// One such tag, opening or closing, is enough for AddChatLine to keep the line in one piece.
bool ChatTabsHasLinkTag(const std::string& text) {
    for (const char* tag : {"<NAVIL>", "</NAVIL>", "<ITEML>", "</ITEML>"})
        if (text.find(tag) != std::string::npos) return true;
    return false;
}

// Kinds whose lines carry the speaker at their start, "name : text".
bool ChatTabsNameInText(int kind) { return kind == 1 || kind == 3 || kind == 4 || kind == 20; }

}  // namespace

// ---- Adding a line ----------------------------------------------------------------------------

void UINewChatWnd::AddToBox(UIChatHisBox* box, const std::string& text, uint32_t colour, const std::string& name,
                            const std::vector<std::string>& pieces, const std::vector<int>& widths, bool linked) {
    // The box gets the full line first, then its display pieces. A piece may be as wide as the box
    // less 20: a box 300 wide takes 280 unwrapped, and a wider piece is wrapped. Linked lines are
    // not wrapped here.
    box->AddLine(text.c_str(), colour, name.c_str());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        if (linked || widths[i] <= box->width - 20)
            box->InsertLine(piece.c_str(), colour, name.c_str());
        else
            box->AddWrappedText(piece.c_str(), colour, name.c_str());
    }
}

void UINewChatWnd::AddChatLine(const char* text, uint32_t colour, int kind, const char* givenName) {
    // The text must not be null; the given name may be.
    const std::string line = text;
    // A 25-byte name field: 24 bytes at most.
    std::string name = givenName ? tal::CutToBytes(givenName, kMaxName) : std::string();
    // The name in the text replaces the given one: "Bob : hi" has " :" at 3 and yields "Bob". A
    // separator at the very start, or at 24 or later, leaves the given name in place.
    if (ChatTabsNameInText(kind)) {
        const size_t p = line.find(" :");
        if (p != std::string::npos && p > 0 && p < kMaxName) name = line.substr(0, p);
    }
    // Tests the given name, since the copy has already been cut to 24 bytes and could not show
    // that it was too long.
    if (GetClientInfo().serviceType == 10 && givenName && std::strlen(givenName) > kMaxName) return;
    // The player's own lines go on without a name.
    if (const char* own = GetGameState().GetCharName(); own && *own && name == own) name.clear();

    // Pieces and widths come from the text without colour codes, while the boxes and sub-windows
    // also receive the original line.
    const std::string plain = StripColorCodes(line);
    const bool linked = ChatTabsHasLinkTag(plain);
    std::vector<std::string> pieces;
    // Splitting by bytes could cut through a link tag, so a linked line stays whole.
    if (linked)
        pieces.push_back(plain);
    else
        tal::SplitTextToLines(plain.c_str(), pieces, static_cast<int>(kChatTabsPieceBytes));

    // Every tab's box has the same font: each piece is measured once.
    std::vector<int> widths;
    if (!linked)
        for (const std::string& piece : pieces) widths.push_back(GetTextWidth(piece.c_str(), 0, 0, 12, false, false));
    else
        widths.assign(pieces.size(), 0);
    ChatTabLists& lists = Lists();
    // Box i belongs to definition i. Both sizes bound the loop, so neither list is read past its
    // end.
    for (size_t i = 0; i < boxes_.size() && i < lists.ChatTabList.size(); ++i)
        if (lists.ChatTabList[i].Shows(kind, colour)) AddToBox(boxes_[i], line, colour, name, pieces, widths, linked);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (size_t n = 0; n < lists.SubChatWndList.size(); ++n)
        if (lists.SubChatWndList[n].Shows(kind, colour))
            if (UIWindow* sub = windows.GetSubChatWnd(static_cast<int>(n)))
                sub->SendMsg(this, kMsgChatLine, reinterpret_cast<intptr_t>(line.c_str()), colour,
                             reinterpret_cast<intptr_t>(name.c_str()));
    Invalidate();
}

// ---- Tabs -------------------------------------------------------------------------------------

void UINewChatWnd::ClearStrip(int right) {
    const int area[4] = {3, 0, right, tabs ? tabs->height : kTabBarHeight};
    FillRect(kColourKey, area);
}

void UINewChatWnd::AddTab() {
    ChatTabLists& lists = Lists();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Tabs and sub-windows share this limit, because a tab can turn into a window and back.
    if (lists.Count() >= static_cast<size_t>(kMaxTabsAndWindows)) {
        windows.MessageBox(MsgStr(1578), 0, 1, 0, 0, kChatTabsCaption, 280, 120);
        return;
    }
    ChatWndInfo info;
    info.TabName = "NewTab_" + std::to_string(lists.Count() + 1);
    const int tabCount = static_cast<int>(lists.ChatTabList.size());
    // Without room for one more tab, the new definition becomes a sub-window. With width 600 there
    // is room for 510: at 100 a tab, a fifth tab fits with 500, but a sixth would need 600.
    if (width - 90 < (tabCount + 1) * averageTabWidth_) {
        const int number = lists.Append(false, info);
        if (number >= 0) windows.MakeSubChatWnd(number, -1, -1, 0, 0);
        return;
    }
    lists.Append(true, info);
    tabs->AddTab(info.TabName);
    boxes_.push_back(MakeBox(width - 8, height - 44));
    RecomputeTabWidth();
    ClearStrip(tabs->width + 3);
    curTab_ = static_cast<int>(boxes_.size()) - 1;
    tabs->SetCurTab(curTab_);
    SelectTab(true);
    LayoutTopButtons();
}

void UINewChatWnd::DeleteTab() {
    ChatTabLists& lists = Lists();
    // The last tab cannot be deleted.
    if (boxes_.size() < 2 || curTab_ < 0 || static_cast<size_t>(curTab_) >= boxes_.size()) return;
    lists.Remove(true, curTab_);
    UIChatHisBox* box = boxes_[static_cast<size_t>(curTab_)];
    boxes_.erase(boxes_.begin() + curTab_);
    // Cleared before the box is removed, so that history does not go on pointing at it.
    if (history == box) history = nullptr;
    RemoveChild(box, 1);
    tabs->RemoveTab(curTab_);
    RecomputeTabWidth();
    ClearStrip(tabs->width + averageTabWidth_ + 3);
    // The tab to the left becomes current. Deleting tab 0 keeps index 0, which is now the tab that
    // followed it.
    if (curTab_ >= 1) --curTab_;
    tabs->SetCurTab(curTab_);
    SelectTab(true);
    LayoutTopButtons();
    TellOptionWindow(curTab_, 1, 1);
}

// The current tab is the one torn off; the tab argument only shifts the mouse position when a drag
// is handed over.
void UINewChatWnd::TearOff(UIWindow* sender, int tab) {
    ChatTabLists& lists = Lists();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!GetGameState().m_clientTables.canDragWnd || boxes_.size() < 2) return;
    const int current = curTab_;
    if (current < 0 || static_cast<size_t>(current) >= boxes_.size() ||
        static_cast<size_t>(current) >= lists.ChatTabList.size())
        return;
    // A copy, because the entry is removed from the list before it is appended to the other one.
    const ChatWndInfo info = lists.ChatTabList[static_cast<size_t>(current)];
    // The definition moves: the count stays, so the limit cannot refuse it.
    lists.Remove(true, current);
    const int number = lists.Append(false, info);
    tabs->RemoveTab(current);
    RecomputeTabWidth();
    UIChatHisBox* box = boxes_[static_cast<size_t>(current)];
    // The definition is already in the sub-window list, so the window is made for a number that
    // exists. The old box must live until its history is copied below.
    auto* sub = dynamic_cast<UISubChatHisWnd*>(windows.MakeSubChatWnd(number, -1, -1, 0, 0));
    boxes_.erase(boxes_.begin() + current);
    if (history == box) history = nullptr;
    if (sub && sub->history) sub->history->CopyHistory(*box);
    RemoveChild(box, 1);
    ClearStrip(averageTabWidth_ + tabs->width + 3);
    if (curTab_ >= 1) --curTab_;
    tabs->SetCurTab(curTab_);
    SelectTab(true);
    if (sub && sender == this && windows.GetCapture()) {
        // A drag of the tear-off button goes on dragging the new window.
        windows.ReleaseCapture();
        int sx = 0, sy = 0;
        ToScreen(sx, sy);
        sub->Move(sx, sy);
        // Starts a press on the new window, with the mouse relative to the chat window's corner
        // and shifted left by the tabs before the button. With the mouse at 500, the window at 100
        // and tab 2 at width 80, x is 500 - 160 - 100 = 240.
        sub->OnLBtnDown(GetMouse().GetXPos() - averageTabWidth_ * tab - sx, GetMouse().GetYPos() - sy);
    }
    LayoutTopButtons();
}

void UINewChatWnd::Dock(UIWindow* sender) {
    ChatTabLists& lists = Lists();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* sub = dynamic_cast<UISubChatHisWnd*>(sender);
    if (!sub || !GetGameState().m_clientTables.canDragWnd || averageTabWidth_ + tabs->width > width - 90) return;
    const int number = sub->GetNumber();
    const ChatWndInfo* found = lists.Find(false, number);
    if (!found) return;
    // A copy, since found points into the list that is about to lose this entry.
    const ChatWndInfo info = *found;
    const int textWidth = GetTextWidth(info.TabName.c_str(), 0, 0, 12, false, false);
    // Counts every tab as if it were as wide as this name. At width 600 with 4 tabs, a name 110
    // wide needs 550, more than the 510 available, and the window stays undocked.
    if (textWidth * (static_cast<int>(boxes_.size()) + 1) > width - 90) {
        windows.SendMsg(3);
        windows.SendMsg(1, MsgStr(1776), kChatTabsRefusalColour, 0, 0);
        windows.BringToTop(sub);
        return;
    }
    lists.Remove(false, number);
    lists.Append(true, info);
    tabs->AddTab(info.TabName);
    UIChatHisBox* box = MakeBox(width - 8, height - 16);
    boxes_.push_back(box);
    RecomputeTabWidth();
    // The history is copied before the sub-window that owns it is closed.
    if (sub->history) box->CopyHistory(*sub->history);
    // Compared after the removal: of 3 windows, number 2 now equals the size 2 and was the last.
    // Number 1 was not, so the window after it has moved down a place and needs a new number.
    const bool last = static_cast<size_t>(number) >= lists.SubChatWndList.size();
    windows.CloseSubChatWindow(number);
    if (!last) windows.RenumberSubChatWnds();
    ClearStrip(tabs->width + 3);
    curTab_ = static_cast<int>(boxes_.size()) - 1;
    tabs->SetCurTab(curTab_);
    // At level 0 the window is just the input line, 24 high, and height - 44 would be negative, so
    // there the box keeps the size it was made with.
    if (sizeLevel_ > 0) box->Resize(width - 8, height - 44, true);
    SelectTab(true);
    LayoutTopButtons();
}

void UINewChatWnd::RenameTab(const char* caption, int stripWidth) {
    ChatTabLists& lists = Lists();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // A null caption keeps the stored name, but the widths, focus, strip and buttons are still
    // refreshed.
    if (caption)
        if (ChatWndInfo* info = lists.Find(true, curTab_)) info->TabName = caption;
    RecomputeTabWidth();
    if (focusEdit_) windows.SetFocus(focusEdit_);
    TellOptionWindow(curTab_, 1, 2);
    // A stripWidth of 0 means the present width of the tab control.
    ClearStrip((stripWidth != 0 ? stripWidth : tabs->width) + 3);
    LayoutTopButtons();
    Invalidate();
}
