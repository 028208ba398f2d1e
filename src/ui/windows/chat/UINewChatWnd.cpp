// The chat window's frame: creation, size levels, layout, drawing and mouse.
#include "ui/windows/chat/UINewChatWnd.h"

#include "ui/windows/chat/ChatLayoutFile.h"
#include "app/MainWindow.h"
#include "ui/windows/chat/ChatLogFiles.h"

#include "3dlib/ScreenQuads.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/ChatTextConversion.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UITab.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/ChatModeRule.h"
#include "ui/windows/chat/UISubChatHisWnd.h"
#include "ui/windows/chat/UISubChatMiniWnd.h"

#include <algorithm>

namespace {

constexpr const char* kChatWndBasic = TAL_UI_FOLDER "basic_interface\\";
constexpr uint32_t kChatWndGrey = 0x8E8E8E;
constexpr uint32_t kChatWndWhite = 0xFFFFFF;
constexpr int kChatWndBoxHeight = 70;

std::string ChatWndPicture(const char* name) { return std::string(kChatWndBasic) + name; }

}  // namespace

namespace {
constexpr int kFactorySubChatFirst = 130, kFactorySubChatSecond = 131;
}  // namespace

// The lists belong to the game state and outlive this window. boxes_ runs parallel to ChatTabList,
// so box i has to stay the history of tab i whenever tabs are added or removed.
ChatTabLists& UINewChatWnd::Lists() { return GetGameState().m_chatTabs; }

// The layout goes to the layout file before the boxes go.
UINewChatWnd::~UINewChatWnd() {
    if (tal::chat::ChatLayoutSaving()) tal::chat::SaveChatLayout();
    // The converter set in OnCreate captures this window, so it must be gone before the window is.
    tal::ui::ClearChatTextConverter(this);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The input line goes with its window; the player's chat-mode choice stays.
    windows.m_chatMode = 0;
    // Drops plain pointers only; the boxes were added as children in MakeBox, and nothing is
    // deleted here.
    boxes_.clear();
}

// Collects the tabs first and the sub-windows after them. The display lines are handed over by
// address, so the boxes must live until SaveChatLogFiles returns.
void UINewChatWnd::SaveChatLogs() {
    const ChatTabLists& lists = GetGameState().m_chatTabs;
    std::vector<tal::chat::ChatLogSource> sources;
    for (size_t i = 0; i < boxes_.size() && i < lists.ChatTabList.size(); ++i)
        sources.push_back({lists.ChatTabList[i].TabName, &boxes_[i]->rows, true});
    const UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The list and the open windows can differ: an entry without a window, or whose window has no
    // history box, adds no source.
    for (size_t n = 0; n < lists.SubChatWndList.size(); ++n)
        if (auto* sub = dynamic_cast<UISubChatHisWnd*>(windows.GetSubChatWnd(static_cast<int>(n))); sub && sub->history)
            sources.push_back({lists.SubChatWndList[n].TabName, &sub->history->rows, false});
    tal::chat::SaveChatLogFiles(GetStartDirectory(), sources);
}

// A new box starts left of and above the window, out of sight. SetSizeLevel or SelectTab brings
// the current one in later.
UIChatHisBox* UINewChatWnd::MakeBox(int w, int h) {
    auto* box = new UIChatHisBox;
    box->Setup(-width - 100, -100, w, h, 0);
    box->windowId = kIdChatEdit;
    AddChild(box);
    return box;
}

// Both rows keep their buttons at one size whatever their pictures.
UIBitmapButton* UINewChatWnd::MakeTopButton(const std::string& base, int id) {
    return AddBitmapButton(*this, id, kParked, kParked, {base + "_a.bmp", base + "_b.bmp", base + "_b.bmp"},
                           FixedButtonSize(14, 12));
}

UIBitmapButton* UINewChatWnd::MakeLineButton(const ButtonPictures& pictures, int id, int tipMessage) {
    UIBitmapButton* button = AddBitmapButton(*this, id, 0, 0, pictures, FixedButtonSize(12, 12));
    button->SetToolTip(MsgStr(tipMessage).c_str());
    return button;
}

// Builds the controls first, then the saved sub-windows, and does the layout last. Both layout
// methods use the buttons, grips and edits without testing each one, so they may run only after
// all of these exist.
void UINewChatWnd::OnCreate(int w, int h) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    ChatTabLists& lists = Lists();
    // An opening height of 174 gives (174 - 90) / 42 + 1 = 3, and larger heights stop at 4. This
    // is only the starting level; ApplyRestore sets the saved one.
    sizeLevel_ = h <= kInputHeight ? 0 : std::min(4, (h - 90) / 42 + 1);
    state = sizeLevel_;

    tabs = new UITabControl;
    UITabControl::Look look;
    look.orientation = UITabControl::kOpenDown;
    look.thickness = kTabBarHeight;
    look.extraLength = 10;
    look.equalLengths = true;
    look.renamable = true;
    look.curFill = kChatWndWhite;
    look.otherFill = kChatWndGrey;
    look.curBorder = kChatWndWhite;
    look.otherBorder = kChatWndWhite;
    tabs->Setup(look);
    AddChild(tabs);
    tabs->Move(3, 0);

    tearOffButton_ = MakeTopButton(ChatWndPicture("stickoff"), kIdTearOff);
    filterButton_ = MakeTopButton(ChatWndPicture("battle_option") + "2", kIdFilter);
    addTabButton_ = MakeTopButton(ChatWndPicture("battle_option"), kIdAddTab);
    deleteTabButton_ = MakeTopButton(ChatWndPicture("wnd_mini"), kIdDeleteTab);

    // Without a layout every line would be lost: one tab shows them all.
    if (lists.ChatTabList.empty() && lists.SubChatWndList.empty()) {
        ChatWndInfo all;
        all.TabName = "Chat";
        all.options.fill(1);
        lists.Append(true, all);
    }
    // Tab and box are made in the same pass, which sets up the shared index.
    for (const ChatWndInfo& info : lists.ChatTabList) {
        tabs->AddTab(info.TabName);
        boxes_.push_back(MakeBox(w - 8, kChatWndBoxHeight));
    }
    curTab_ = 0;
    if (!boxes_.empty()) tabs->SetCurTab(0);
    // Needs both the tabs and the boxes, since it divides the width of the one by the number of
    // the other.
    RecomputeTabWidth();
    history = boxes_.empty() ? nullptr : boxes_.front();

    edit = new UIChatEditCtrl;
    edit->Create(460, 16);
    edit->maxLength = 70;
    edit->SetBackColor(240, 240, 240);
    edit->windowId = kIdChatEdit;
    AddChild(edit);
    whisperEdit = new UIWhisperEditCtrl;
    whisperEdit->Create(90, 16);
    whisperEdit->maxLength = static_cast<int32_t>(kMaxName);
    whisperEdit->SetBackColor(240, 240, 240);
    AddChild(whisperEdit);
    edit->Move(110, h - 20);
    whisperEdit->Move(6, h - 20);
    // A press on the frame outside the top strip gives the keyboard back to this edit.
    focusEdit_ = edit;
    defaultControlId = kIdSend;

    lowerGrip_ = new UIResizer;
    lowerGrip_->SetBitmap(ChatWndPicture("dialog_mid.bmp"));
    lowerGrip_->SetKind(0);
    // If the grip has no width after its picture is set, it becomes a plain strip four pixels
    // high. Its height has to be settled before the Move below, which sets it on the bottom edge.
    if (lowerGrip_->width == 0) lowerGrip_->Create(w - 4, 4);
    AddChild(lowerGrip_);
    lowerGrip_->Move(2, h - lowerGrip_->height);

    whisperListButton_ = MakeLineButton(
        {ChatWndPicture("dialog_btn0.bmp"), ChatWndPicture("dialog_btn1.bmp"), ChatWndPicture("dialog_btn2.bmp")},
        kIdWhisperList, 3187);
    const std::string baseOff = ChatWndPicture("sys_base_off.bmp"), baseOn = ChatWndPicture("sys_base_on.bmp");
    sizeButton_ = MakeLineButton({baseOff, baseOn, baseOn}, kIdSizeStep, 3189);
    groupButton_ = MakeLineButton({baseOff, baseOn, baseOn}, kIdGroupList, 3188);

    upperGrip_ = new UIResizer;
    upperGrip_->Create(w - 26, 6);
    upperGrip_->SetKind(UIResizer::kTop);
    // Both colours are the key colour that OnDraw clears the window with, so the grip adds no
    // visible strip of its own.
    upperGrip_->SetColors(kColourKey, kColourKey);
    AddChild(upperGrip_);
    upperGrip_->Move(3, 16);

    RefreshBackdrop();
    // The sub-windows of the layout come with the window.
    for (size_t n = 0; n < lists.SubChatWndList.size(); ++n) {
        const ChatWndInfo& info = lists.SubChatWndList[n];
        windows.MakeSubChatWnd(static_cast<int>(n), info.XPos, info.YPos, info.Width, info.Height);
    }
    // The basic window may come after this one; the frames open the line
    // while it is missing and close it again when it comes.
    if (!windows.m_bCanSetChatMode) windows.m_chatMode = 1;
    // Must follow the chat mode line above, because LayoutInputLine places or parks the controls
    // by m_chatMode.
    LayoutTopButtons();
    LayoutInputLine();
    if (windows.m_chatMode) windows.SetFocus(edit);
    windows.SetActiveRoot(this);
    tal::ui::SetChatTextConverter(this, [this](const std::string& text) { return ConvertChatText(text); });
}

// The backdrop is kept in screen coordinates, as DrawBackdrop hands it to DrawScreenBox. Resize
// and Move later set the same four fields.
void UINewChatWnd::RefreshBackdrop() {
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    backdrop_.x = sx + 3;
    backdrop_.y = sy + kTabBarHeight;
    backdrop_.width = width - 6;
    backdrop_.height = height - kTabBarHeight - kInputHeight;
}

// With no tabs the width is 0 rather than a division by zero. The division drops the remainder:
// 200 pixels for three tabs give 66.
void UINewChatWnd::RecomputeTabWidth() {
    const int count = static_cast<int>(boxes_.size());
    averageTabWidth_ = count > 0 && tabs ? tabs->width / count : 0;
}

// The text passes through the boxes in turn, each working on what the one before returned, so
// links known to different boxes can all be replaced in one line.
std::string UINewChatWnd::ConvertChatText(const std::string& text) const {
    const CTagMgr* tags = CTagMgr::GetInstance();
    std::string shown = tags ? tags->ConvertNaviLink(text) : text;
    for (UIChatHisBox* box : boxes_) shown = box->ReplaceItemLinks(shown);
    return shown;
}

// ---- Size levels ------------------------------------------------------------------------------

int UINewChatWnd::NextSizeLevel(int level, bool grow) {
    // From level 0 the step is one, otherwise three, and the result snaps to 1, 4, 7 and so on.
    // Growing from 5 gives 8, which snaps to 7; shrinking from 4 gives 1; shrinking from 1 gives
    // -2, which becomes 0. Shrinking from 0 gives -1 and wraps to the top level.
    int d = grow ? 1 : -1;
    if (level != 0) d *= 3;
    const int n = level + d;
    const int next = n >= 1 ? n / 3 * 3 + 1 : level != 0 ? 0 : n;
    // Past either end the level wraps, as SetSizeLevel takes it.
    return next > kMaxLevel ? 0 : next < 0 ? kMaxLevel : next;
}

// From 72 pixels on, every further 14 add a level: 72 gives 1 and 100 gives 28 / 14 + 1 = 3, up to
// kMaxLevel. Anything lower folds the window to level 0.
int UINewChatWnd::LevelForHeight(int requested, int current) {
    if (requested >= 72) return std::min((requested - 72) / 14 + 1, kMaxLevel);
    return current != 0 ? 0 : current;
}

void UINewChatWnd::SizeStep(bool grow) { SetSizeLevel(NextSizeLevel(sizeLevel_, grow)); }

// The one place that changes the level. It resizes the window, keeps its bottom edge where it was
// and then places every part for the new height. Level 0 leaves only the input area, with tabs and
// boxes parked out of sight.
void UINewChatWnd::SetSizeLevel(int level) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(26);
    // While the window itself holds the mouse, as in a drag, the level stays as it is. The
    // DeleteWindow above has run by then.
    if (windows.GetCapture() == this) return;
    // Levels wrap instead of stopping: one past the top folds the window, one below 0 opens it
    // fully.
    if (level > kMaxLevel) level = 0;
    if (level < 0) level = kMaxLevel;
    sizeLevel_ = level;
    state = level;
    Invalidate();
    const int h = HeightOfLevel(level);
    // Taken before Resize changes the height, so the window grows upwards. With y 400 and height
    // 100 the bottom is 500, and a new height of 128 moves y to 372.
    const int bottom = y + height;
    Resize(width, h);
    Move(x, bottom - h);
    for (size_t i = 0; i < boxes_.size(); ++i) {
        UIChatHisBox* box = boxes_[i];
        if (level > 0) {
            // Hidden boxes are resized as well, so a later tab change only has to move them.
            box->Resize(width - 8, h - 44, true);
            box->Invalidate();
            box->Move(static_cast<int>(i) == curTab_ ? 5 : -width - 100, static_cast<int>(i) == curTab_ ? 18 : -100);
        } else {
            box->Move(-width - 100, -100);
        }
    }
    if (level == 0) {
        tearOffButton_->Move(kParked, kParked);
        filterButton_->Move(kParked, kParked);
        tabs->Move(kParked, kParked);
    } else {
        tabs->Move(3, 0);
    }
    if (upperGrip_) upperGrip_->Move(level > 0 ? 3 : kParked, level > 0 ? 16 : kParked);
    // Comes last because the buttons are placed by the new level and width. Any of them parked
    // above is put back here if it should show.
    LayoutTopButtons();
    LayoutInputLine();
}

// Has three cases. Locked, only the filter button shows; folded, none does; otherwise all four
// stand in a row from right to left. The lock icon keeps the last 20 pixels.
void UINewChatWnd::LayoutTopButtons() {
    const int x0 = width - 20;
    const bool canDrag = GetGameState().m_clientTables.canDragWnd != 0;
    if (!canDrag) {
        for (UIBitmapButton* button : {addTabButton_, deleteTabButton_, tearOffButton_}) button->Move(kParked, kParked);
        filterButton_->Move(x0 - filterButton_->width - 2, 4);
    } else if (sizeLevel_ == 0) {
        for (UIBitmapButton* button : {addTabButton_, deleteTabButton_, tearOffButton_, filterButton_})
            button->Move(kParked, kParked);
    } else {
        // With width 600 and buttons 14 wide, right starts at 580 and the buttons land at 564,
        // 548, 532 and 516, delete outermost and filter innermost.
        int right = x0;
        for (UIBitmapButton* button : {deleteTabButton_, addTabButton_, tearOffButton_, filterButton_}) {
            right -= button->width + 2;
            button->Move(right, 4);
        }
    }
    // The locked case above placed the filter button without looking at the level, so a folded
    // window parks it again here.
    if (sizeLevel_ == 0 && !canDrag) filterButton_->Move(kParked, kParked);
    Invalidate();
}

// Shows or parks the whole input line by m_chatMode, so whoever changes that mode must call this
// afterwards. The x places are fixed numbers; only y follows the height.
void UINewChatWnd::LayoutInputLine() {
    if (!edit) return;
    const int h = height;
    if (UIWindowMgr::GetInstance().m_chatMode) {
        whisperEdit->Move(6, h - 20);
        edit->Move(110, h - 20);
        lowerGrip_->Move(3, h - lowerGrip_->height);
        whisperListButton_->Move(97, h - 21);
        sizeButton_->Move(586, h - 17);
        groupButton_->Move(572, h - 17);
    } else {
        for (UIWindow* control : std::initializer_list<UIWindow*>{whisperEdit, edit, lowerGrip_, whisperListButton_,
                                                                  sizeButton_, groupButton_})
            control->Move(kParked, kParked);
    }
    Invalidate();
}

// Expects curTab_ to be set already. With show false, or in a folded window, the boxes stay where
// they are, and only history and the options window are brought up to date.
void UINewChatWnd::SelectTab(bool show) {
    if (show && sizeLevel_ != 0) {
        for (size_t i = 0; i < boxes_.size(); ++i) {
            if (static_cast<int>(i) == curTab_) {
                boxes_[i]->Move(5, 18);
                boxes_[i]->Invalidate();
            } else {
                boxes_[i]->Move(-width - 100, -100);
            }
        }
    }
    // Null when curTab_ names no box, so users of history have to test it first.
    history = curTab_ >= 0 && static_cast<size_t>(curTab_) < boxes_.size() ? boxes_[static_cast<size_t>(curTab_)]
                                                                          : nullptr;
    // The 1 means the tab list and the 2 is kModeSelected, so an open options window moves to this
    // tab instead of closing.
    TellOptionWindow(curTab_, 1, 2);
    tabs->Invalidate();
    Invalidate();
}

// Speaks only to an options window that is already open; the filter button's message is the one
// that makes it.
void UINewChatWnd::TellOptionWindow(int tab, int window, int what) {
    if (UIWindow* options = UIWindowMgr::GetInstance().GetWindow(132))
        options->SendMsg(this, 6, kIdFilter, tab, window, what);
}

// The saved place is kept while the window fits the screen; else it goes
// to the bottom-left corner, which becomes the saved place.
void UINewChatWnd::ApplyRestore() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    int sx = windows.m_chatWndX, sy = windows.m_chatWndY;
    // The height is that of the saved level, not of the window as it stands, so the fit test is
    // made for the size it is about to take.
    const int h = HeightOfLevel(std::clamp(windows.m_chatWndStatus, 0, kMaxLevel));
    if (sx < 0 || sy < 0 || sx > windows.m_screenWidth - width || sy > windows.m_screenHeight - h) {
        sx = 0;
        sy = windows.m_screenHeight - h;
        windows.m_chatWndX = sx;
        windows.m_chatWndY = sy;
    }
    // Sets the bottom edge at sy + h, the edge SetSizeLevel then keeps. With sy 500, h 128 and a
    // present height of 100 the window goes to 528, and growing to 128 brings its top back to 500.
    Move(sx, sy + h - height);
    SetSizeLevel(std::clamp(windows.m_chatWndStatus, 0, kMaxLevel));
    // The companion icons come with the chat window and stand at its corner.
    if (UIWindow* mini = windows.GetWindow(UISubChatMiniWnd::kWindowId) ? nullptr : windows.MakeWindow(UISubChatMiniWnd::kWindowId))
        mini->SendMsg(this, 6, UISubChatMiniWnd::kIdFollowChat, x + width, y + height);
}

// Leaves the level and place where ApplyRestore reads them back.
void UINewChatWnd::StoreInfo() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.m_chatWndStatus = sizeLevel_;
    windows.m_chatWndHeight = height;
    windows.m_chatWndX = x;
    windows.m_chatWndY = y;
}

// Changes the frame and backdrop only. The controls stay where they are until SetSizeLevel lays
// them out.
void UINewChatWnd::Resize(int w, int h) {
    UIFrameWnd::Resize(w, h);
    backdrop_.width = w - 6;
    backdrop_.height = h - kTabBarHeight;
}

// The backdrop holds screen coordinates, so it has to follow every move. The companion icons are
// told the new bottom-right corner, which is why SetSizeLevel resizes before it moves.
void UINewChatWnd::Move(int newX, int newY) {
    UIFrameWnd::Move(newX, newY);
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    backdrop_.x = sx + 3;
    backdrop_.y = sy + kTabBarHeight;
    if (UIWindow* mini = UIWindowMgr::GetInstance().GetWindow(UISubChatMiniWnd::kWindowId))
        mini->SendMsg(this, 6, UISubChatMiniWnd::kIdFollowChat, x + width, y + height);
}

void UINewChatWnd::SetShow(int flag) {
    shown = flag;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (flag) {
        Invalidate();
        windows.UpdateSnapRect(this);
    } else {
        windows.UnsnapWindow(this);
    }
    // The history boxes and the numbered sub-windows show and hide together with this window. A
    // listed sub-window that is not open is passed over.
    for (UIChatHisBox* box : boxes_) box->SetShow(flag);
    const int count = static_cast<int>(Lists().SubChatWndList.size());
    for (int n = 0; n < count; ++n)
        if (UIWindow* sub = windows.GetSubChatWnd(n)) sub->SetShow(flag);
}

void UINewChatWnd::OnProcess() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Without the basic window no hot key toggles the input line, so Enter
    // goes straight to the focused input line and the line stays open. Once
    // the basic window (and its key) is back, an empty line closes again, as
    // the player's choice says: the chat window made while the map loads
    // otherwise meets the player with an open line that the first Enter closes.
    if (!windows.GetWindow(0)) {
        if (!windows.m_chatMode) {
            ToggleInput();
            // Remembers that the line was opened here and not by the player, so only such an
            // opening is undone later.
            openForWantOfKey_ = true;
        }
    } else if (openForWantOfKey_) {
        openForWantOfKey_ = false;
        if (windows.m_chatMode && ChatModeInEffect(windows)) ToggleInput();
    }
    // A request for the keyboard waits until the input line is open. It is then served once, as
    // the flag is cleared first.
    if (focusPending_ && edit && windows.m_chatMode) {
        focusPending_ = false;
        windows.SetFocus(edit);
    }
}

// ---- Drawing --------------------------------------------------------------------------------

void UINewChatWnd::OnDraw() {
    ClearDC(kColourKey);
    FillBox(4, height - kInputHeight, width - 8, 1, kChatWndGrey);
    // Only an unfolded window gets the side lines and the line under the tabs.
    if (height > 40) {
        FillBox(3, 16, 1, height - 16, kChatWndWhite);
        // The top line begins where the tabs end: three tabs of 60 pixels end at 3 * 60 + 3 = 183,
        // and the line runs on from there.
        const int tabsEnd = averageTabWidth_ * static_cast<int>(boxes_.size()) + 3;
        FillBox(tabsEnd, 16, width - tabsEnd - 10, 1, kChatWndWhite);
        FillBox(width - 6, 16, 1, 1, kChatWndGrey);
        FillBox(width - 5, 17, 1, 1, kChatWndGrey);
        FillBox(width - 4, 18, 1, height - 18, kChatWndGrey);
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.m_chatMode)
        if (CBitmapRes* bg = tal::ui::GetUiBitmap(ChatWndPicture("dialog_bg.bmp")))
            DrawBitmap(0, height - bg->height, bg, true);
    if (sizeLevel_ > 0) {
        if (ChatModeInEffect(windows)) {
            CBitmapRes* icon =
                tal::ui::GetUiBitmap(ChatWndPicture(windows.m_chatMode ? "chatmode_on.bmp" : "chatmode_off.bmp"));
            // Kept for OnLBtnDown, which tests presses against the place last drawn. It hangs on
            // the filter button, so LayoutTopButtons must have run before. A missing picture
            // counts as 14 wide.
            chatModeIconX_ = filterButton_->x - (icon ? icon->width : 14) - 2;
            if (icon) DrawBitmap(chatModeIconX_, 4, icon, true);
        }
        lockIconX_ = width - 20;
        const bool canDrag = GetGameState().m_clientTables.canDragWnd != 0;
        if (CBitmapRes* lock =
                tal::ui::GetUiBitmap(ChatWndPicture(canDrag ? "unlock_dragwnd.bmp" : "lock_dragwnd.bmp")))
            DrawBitmap(lockIconX_, 4, lock, true);
    }
}

bool UINewChatWnd::HasBackdrop(UIShadeBox& box) {
    box = backdrop_;
    return true;
}

void UINewChatWnd::DrawBackdrop() {
    if (sizeLevel_ <= 0) return;
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    // Each tab's shade leaves one pixel free on its left. The current tab starts a pixel higher
    // and is a pixel taller, so both kinds end on the same line, 1 + 16 = 2 + 15 = 17.
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
        const bool current = i == curTab_;
        DrawScreenBox(sx + 3 + i * averageTabWidth_ + 1, sy + (current ? 1 : 2), averageTabWidth_ - 1,
                      current ? 16 : 15, current ? 0x66000000 : 0x99000000);
    }
    DrawScreenBox(backdrop_.x + 1, backdrop_.y + 1, backdrop_.width - 2, backdrop_.height - 1, backdrop_.colour);
}

// ---- Mouse ------------------------------------------------------------------------------------

void UINewChatWnd::OnLBtnDown(int px, int py) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Presses outside the top strip, y 1 to 20, go to the frame. Inside the strip only the two
    // icons below are answered.
    if (py <= 0 || py > 20) {
        if (focusEdit_ && windows.m_chatMode) windows.SetFocus(focusEdit_);
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    if (sizeLevel_ <= 0) return;
    // The lock icon takes presses with px from width - 19 to width - 12. The switch it flips is
    // shared, so the open sub-windows lay out their buttons anew as well.
    if (py < 14 && px > width - 20 && px < width - 11) {
        uint8_t& canDrag = GetGameState().m_clientTables.canDragWnd;
        canDrag = canDrag ? 0 : 1;
        LayoutTopButtons();
        for (const auto& [number, window] : windows.SubChatWnds())
            if (auto* sub = dynamic_cast<UISubChatHisWnd*>(window)) {
                sub->LayoutTopButtons();
                sub->Invalidate();
            }
        const int area[4] = {width - 20, 4, width - 5, 13};
        FillRect(kColourKey, area);
        Invalidate();
    }
    // The chat-mode icon answers only while the mode is in effect, the same condition under which
    // OnDraw shows it.
    if (ChatModeInEffect(windows) && py < 14 && px > chatModeIconX_ && px < chatModeIconX_ + 14) {
        windows.m_chatMode = windows.m_chatMode ? 0 : 1;
        LayoutInputLine();
        Invalidate();
    }
}

// The frame sees mouse moves only while this window holds the mouse and dragging is unlocked, so
// locking keeps the window in place.
void UINewChatWnd::OnMouseMove(int px, int py) {
    if (UIWindowMgr::GetInstance().GetCapture() == this && GetGameState().m_clientTables.canDragWnd)
        UIFrameWnd::OnMouseMove(px, py);
}

void UINewChatWnd::OnLBtnUp(int px, int py) { UIFrameWnd::OnLBtnUp(px, py); }

// ---- Messages ---------------------------------------------------------------------------------

int UINewChatWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // While a replay hides the chat, this returns before any message is looked at, including those
    // the window sends to itself.
    if (CReplayMgr::GetInstance().PlaybackHides(CReplayMgr::kOptionChat)) return 1;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (msg) {
    case 0:
        // Enter in either input edit sends the line.
        return SendMsg(sender, 6, kIdSend);
    // An a of 0 means one step larger, any other value one step smaller.
    case kMsgSizeStep: SizeStep(a == 0); return 0;
    case kMsgPageUp:
    case kMsgPageDown:
        if (history && history->verticalBar) history->SendMsg(this, msg == kMsgPageUp ? 9 : 10);
        return 0;
    case 6:
        switch (a) {
        case kIdSend: SendTypedLine(); return 0;
        case kIdFilter:
            // The final 0 is kModeButton, so a second press for the same tab closes the options
            // window, while a press for another tab switches it over.
            if (UIWindow* options = windows.MakeWindow(132)) options->SendMsg(this, 6, kIdFilter, curTab_, 1, 0);
            return 0;
        case kIdDeleteTab: DeleteTab(); return 0;
        // The button only ever asks to grow. It can still fold the window, because growing past
        // the top level wraps to 0.
        case kIdSizeStep: SendMsg(this, kMsgSizeStep, 0); return 0;
        case kIdWhisperList: OpenWhisperList(); return 0;
        case kIdGroupList: OpenGroupList(); return 0;
        case kIdWhisperTarget:
            if (b) windows.SetWhisperTarget(reinterpret_cast<const char*>(b));
            return 0;
        case kIdFirstTab:
            curTab_ = 0;
            if (tabs && !boxes_.empty()) tabs->SetCurTab(0);
            SetSizeLevel(1);
            Invalidate();
            return 0;
        case kIdTearOff: SendMsg(this, kMsgTearOff, curTab_); return 0;
        case kIdAddTab: AddTab(); return 0;
        default: return 0;
        }
    case kMsgGrip:
        // Here c is the height asked for by the grip. Several heights share a level, so the layout
        // is redone only when the level really changes.
        if (a == UIResizer::kTop) {
            const int level = LevelForHeight(static_cast<int>(c), sizeLevel_);
            if (level != sizeLevel_) SetSizeLevel(level);
        }
        return 0;
    case kMsgSetInput: SetSizeLevel(static_cast<int>(a)); return 0;
    case kMsgShowAtLeast:
        if (sizeLevel_ == 0) SetSizeLevel(1);
        return 0;
    case kMsgTabChosen:
        // Choosing the current tab again only refreshes history and the options window. Any other
        // index must name an existing box, or the message is dropped.
        if (a == curTab_) {
            SelectTab(false);
        } else if (a >= 0 && static_cast<size_t>(a) < boxes_.size()) {
            curTab_ = static_cast<int>(a);
            SelectTab(true);
        }
        return 0;
    case kMsgRestore: ApplyRestore(); return 0;
    case kMsgChatLine:
        // a is the line's text and a null one is ignored; b, c and d go on to AddChatLine in that
        // order, d as a second text pointer.
        if (a) AddChatLine(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b), static_cast<int>(c),
                           reinterpret_cast<const char*>(d));
        return 0;
    case kMsgListChoice: ChooseFromList(sender, static_cast<int>(a)); return 0;
    case kMsgFocusEdit:
        if (edit) windows.SetFocus(edit);
        return 0;
    case kMsgForgetWhisperName:
        if (a) ForgetWhisperName(reinterpret_cast<const char*>(a));
        return 0;
    case kMsgSecondLine: return 0;
    case kMsgCaption:
        // The sender tells the two uses apart: a caption from the tab control renames a tab, and
        // only in an unfolded window. From any other sender the history area is cleared to the key
        // colour.
        if (sender && sender == tabs) {
            if (height > 40) RenameTab(reinterpret_cast<const char*>(a), static_cast<int>(c));
        } else {
            const int area[4] = {5, 18, width - 6, height - 26};
            FillRect(kColourKey, area);
        }
        return 0;
    case kMsgTearOff: TearOff(sender, static_cast<int>(a)); return 0;
    case kMsgDock: Dock(sender); return 0;
    case kMsgMakerName:
        // Goes through every tab's box, hidden ones too, since the line to rebuild may be in any
        // of them.
        for (UIChatHisBox* box : boxes_) box->RebuildTagLine(reinterpret_cast<const char*>(a));
        Invalidate();
        return 0;
    default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// Has to run before the window manager is asked for these windows, as it supplies the functions
// that make them.
void RegisterChatWindows() {
    UIWindowMgr::RegisterWindowClass(UINewChatWnd::kWindowId, [] { return new UINewChatWnd; });
    UIWindowMgr::RegisterWindowClass(UISubChatMiniWnd::kWindowId, [] { return new UISubChatMiniWnd; });
    UIWindowMgr::RegisterSubChatWindowClass([](int number) { return new UISubChatHisWnd(number); });
    // The factory's two sub-chat rows: the chat windows never ask for them, so
    // they stand for no numbered sub-window.
    for (int id : {kFactorySubChatFirst, kFactorySubChatSecond})
        UIWindowMgr::RegisterWindowClass(id, [] { return new UISubChatHisWnd(-1); });
}
