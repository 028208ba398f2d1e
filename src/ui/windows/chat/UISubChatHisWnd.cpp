/*
 * Runs one detached chat sub-window: its outline, history box, caption renaming, snapped resizing
 * and docking. Number number_ ties it to a definition in the shared tab lists; OnCreate reads the
 * caption from there, and Move, Resize and FinishRename write changes back. Lines come in through
 * SendMsg, which also routes button, grip and edit-field messages to the private helpers. The chat
 * window is reached by messages for docking and focus, and window 132 for the filter.
 * LayoutTopButtons has the final say on button places, so it runs after each step that changes the
 * size or caption.
 */
#include "ui/windows/chat/UISubChatHisWnd.h"

#include "3dlib/ScreenQuads.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIResizer.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/chat/UINewChatWnd.h"

#include <algorithm>

namespace {

constexpr uint32_t kSubChatGrey = 0x8E8E8E;
constexpr uint32_t kSubChatWhite = 0xFFFFFF;
// A coordinate outside the window, which hides a control without destroying it. SendMsg relies on
// it being negative to tell a parked caption field from an open one.
constexpr int kSubChatParked = -100;
constexpr const char* kSubChatCaption = kMessageBoxCaption;

// One size whatever the pictures, as the chat window's own.
UIBitmapButton* SubChatButton(UIWindow* owner, const std::string& base, int id) {
    return AddBitmapButton(*owner, id, 0, 0, {base + "_a.bmp", base + "_b.bmp", base + "_b.bmp"},
                           FixedButtonSize(14, 12));
}

// One client-table switch governs moving, grip resizing, renaming and dropping onto the chat
// window, and decides which top buttons are shown.
bool SubChatCanDrag() { return GetGameState().m_clientTables.canDragWnd != 0; }

}  // namespace

UISubChatHisWnd::UISubChatHisWnd(int number) : number_(number) {
    const int service = GetClientInfo().serviceType;
    // Only a starting width: OnCreate replaces it with the measured one when a definition exists
    // for this number.
    captionWidth_ = service == 1 || service == 7 || service == 11 ? 110 : service == 18 ? 90 : 71;
}

// Looked up anew on every call, so a changed number_ takes effect at once. The result can be null,
// and callers test it.
ChatWndInfo* UISubChatHisWnd::Definition() const { return GetGameState().m_chatTabs.Find(false, number_); }

void UISubChatHisWnd::RecomputeCaptionWidth() {
    // The width follows the 12-point caption text: 60 pixels of text give 70, while 12 pixels give
    // the minimum of 25.
    captionWidth_ = CaptionWidthFor(GetTextWidth(caption_.c_str(), 0, 0, 12, false, false));
}

void UISubChatHisWnd::OnCreate(int w, int h) {
    const std::string basic = TAL_UI_FOLDER "basic_interface\\";
    dockButton_ = SubChatButton(this, basic + "stickon", kIdDock);
    // A first place only; LayoutTopButtons at the end of OnCreate moves all three buttons.
    dockButton_->Move(captionWidth_ + 1, 4);
    filterButton_ = SubChatButton(this, basic + "battle_option2", kIdFilter);
    filterButton_->Move(captionWidth_ + 15, 5);
    closeButton_ = SubChatButton(this, basic + "wnd_mini", kIdClose);

    history = new UIChatHisBox;
    history->Setup(5, 20, w - 8, h - 35, 0);
    AddChild(history);

    grip_ = new UIResizer;
    grip_->Create(14, 14);
    grip_->SetKind(UIResizer::kBottomRight);
    grip_->SetBitmap(TAL_UI_FOLDER "btn_resize.bmp");
    grip_->SetColors(kColourKey, kColourKey);
    AddChild(grip_);
    grip_->Move(w - 15, h - 15);

    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    // The shaded body starts below the caption and is kept in screen coordinates, so Move has to
    // refresh its origin and Resize its extent.
    backdrop_ = {sx, sy + kCaptionHeight, w, h - kCaptionHeight, 0x66000000};

    if (const ChatWndInfo* info = Definition()) {
        caption_ = info->TabName;
        RecomputeCaptionWidth();
    }
    captionEdit_ = new UIEditCtrl;
    captionEdit_->Create(100, 19);
    captionEdit_->maxLength = static_cast<int32_t>(UINewChatWnd::kMaxName);
    AddChild(captionEdit_);
    // The rename field exists from the start but stays parked until a double click on the caption
    // brings it in.
    captionEdit_->Move(kSubChatParked, kSubChatParked);
    LayoutTopButtons();
}

void UISubChatHisWnd::LayoutTopButtons() {
    // Resize can arrive before OnCreate has made the buttons.
    if (!closeButton_) return;
    if (SubChatCanDrag()) {
        int right = width;
        for (UIBitmapButton* button : {closeButton_, dockButton_, filterButton_}) {
            // Places the buttons from the right edge inwards, each with a 2-pixel gap. At width
            // 280 with 14-pixel buttons, close stands at 264, dock at 248 and filter at 232.
            right -= button->width + 2;
            button->Move(right, 4);
        }
    } else {
        // With dragging off, the window can be neither closed nor docked by button, so only the
        // filter button stays, at the right edge.
        closeButton_->Move(kSubChatParked, kSubChatParked);
        dockButton_->Move(kSubChatParked, kSubChatParked);
        filterButton_->Move(width - filterButton_->width - 2, 4);
    }
}

void UISubChatHisWnd::SnapSize(int askedW, int askedH, int& w, int& h) {
    w = std::min(askedW, kMaxWidth);
    // Clamps first, then rounds down to whole steps of 32 above the minimum. Asking for 350 gives
    // 70 / 32 = 2 steps, so 344. The maximum need not be reached: 512 settles at 504, and a height
    // of 384 at 362.
    w = (w < kMinWidth ? 0 : w - kMinWidth) / 32 * 32 + kMinWidth;
    h = std::min(askedH, kMaxHeight);
    h = (h < kMinHeight ? 0 : h - kMinHeight) / 32 * 32 + kMinHeight;
}

void UISubChatHisWnd::Resize(int w, int h) {
    UIFrameWnd::Resize(w, h);
    // These margins match the ones given to Setup in OnCreate; change both together.
    if (history) history->Resize(w - 8, h - 35, true);
    if (grip_) grip_->Move(w - 15, h - 15);
    if (closeButton_) closeButton_->Move(captionWidth_ + 26, 5);
    backdrop_.width = w;
    backdrop_.height = h - kCaptionHeight;
    if (ChatWndInfo* info = Definition()) {
        info->Width = w;
        info->Height = h;
    }
    LayoutTopButtons();
}

void UISubChatHisWnd::Move(int newX, int newY) {
    UIFrameWnd::Move(newX, newY);
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    backdrop_.x = sx;
    backdrop_.y = sy + kCaptionHeight;
    if (ChatWndInfo* info = Definition()) {
        // The definition stores screen coordinates, which is why ToScreen is asked after the base
        // class has moved the window.
        info->XPos = sx;
        info->YPos = sy;
    }
}

// Nothing is left to save here, since Move and Resize write the definition as they happen.
void UISubChatHisWnd::StoreInfo() {}

void UISubChatHisWnd::OnDraw() {
    ClearDC(kColourKey);
    // The black copy goes first, one pixel right and down, so the white text drawn over it gets a
    // shadow.
    TextOut(5, 4, caption_.c_str(), 0, 0, 12, 0x000000, false, false);
    TextOut(4, 3, caption_.c_str(), 0, 0, 12, kSubChatWhite, false, false);
    const int cw = captionWidth_;
    // The outline is white on the left and top and grey on the right and bottom, with single
    // pixels rounding the corners. It steps down at captionWidth_, which makes the caption look
    // like a tab on the body.
    FillBox(2, 0, cw - 5, 1, kSubChatWhite);
    FillBox(1, 1, 1, 1, kSubChatWhite);
    FillBox(0, 2, 1, height - 4, kSubChatWhite);
    FillBox(cw, 16, width - cw - 3, 1, kSubChatWhite);
    FillBox(cw - 3, 0, 1, 1, kSubChatGrey);
    FillBox(cw - 2, 1, 1, 1, kSubChatGrey);
    FillBox(cw - 1, 2, 1, 15, kSubChatGrey);
    FillBox(width - 3, 16, 1, 1, kSubChatGrey);
    FillBox(width - 2, 17, 1, 1, kSubChatGrey);
    FillBox(width - 1, 18, 1, height - 20, kSubChatGrey);
    FillBox(1, height - 2, 1, 1, kSubChatGrey);
    FillBox(width - 2, height - 2, 1, 1, kSubChatGrey);
    FillBox(2, height - 1, width - 4, 1, kSubChatGrey);
}

bool UISubChatHisWnd::HasBackdrop(UIShadeBox& box) {
    // Reports the body alone; the caption tab's shade is added in DrawBackdrop.
    box = backdrop_;
    return true;
}

void UISubChatHisWnd::DrawBackdrop() {
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    // Both boxes are inset by one pixel at the sides to stay within the outline from OnDraw.
    DrawScreenBox(sx + 1, sy + 1, captionWidth_ - 2, kCaptionHeight, 0x66000000);
    DrawScreenBox(backdrop_.x + 1, backdrop_.y + 1, backdrop_.width - 2, backdrop_.height - 2, backdrop_.colour);
}

void UISubChatHisWnd::AddChatLine(const char* text, uint32_t colour, const char* name) {
    if (!history) return;
    // A null name becomes an empty one, and a long one is cut to kMaxName bytes.
    const std::string bounded = name ? std::string(name).substr(0, UINewChatWnd::kMaxName) : std::string();
    history->AddLine(text, colour, bounded.c_str());
    // Lines holding an item link go in through InsertLine instead of the wrapping call.
    if (std::string(text).find("<ITEML>") != std::string::npos)
        history->InsertLine(text, colour, bounded.c_str());
    else
        history->AddWrappedText(text, colour, bounded.c_str());
    Invalidate();
}

void UISubChatHisWnd::TellOptionWindow(int what) {
    // Speaks to window 132 only if it is already open; the filter button is what creates it.
    if (UIWindow* options = UIWindowMgr::GetInstance().GetWindow(132))
        options->SendMsg(this, 6, kIdFilter, number_, 0, what);
}

void UISubChatHisWnd::FinishRename() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const std::string typed = captionEdit_->GetText();
    const int oldWidth = captionWidth_;
    const int textWidth = GetTextWidth(typed.c_str(), 0, 0, 12, false, false);
    // The text plus its 10-pixel margin must leave 50 pixels free: at width 280 it may measure at
    // most 219. Empty input keeps the old caption without a message.
    if (!typed.empty() && textWidth + 10 < width - 50) {
        caption_ = typed;
        if (ChatWndInfo* info = Definition()) info->TabName = typed;
        RecomputeCaptionWidth();
    } else if (textWidth + 10 >= width - 50) {
        windows.MessageBox(MsgStr(1577), 0, 1, 0, 0, kSubChatCaption, 280, 120);
    }
    captionEdit_->Move(kSubChatParked, kSubChatParked);
    captionEdit_->SetText("");
    Invalidate();
    LayoutTopButtons();
    if (UIWindow* chat = windows.GetWindow(UINewChatWnd::kWindowId)) chat->SendMsg(this, UINewChatWnd::kMsgFocusEdit);
    // Covers the wider of the old and new captions, so that no remains of a longer old caption
    // stay visible.
    const int area[4] = {0, 0, std::max(oldWidth, captionWidth_) + 50, 26};
    FillRect(kColourKey, area);
    TellOptionWindow(2);
}

// The definition goes, the later windows move down one number.
void UISubChatHisWnd::Close() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    ChatTabLists& lists = GetGameState().m_chatTabs;
    // Copied to a local because CloseSubChatWindow may end this object; nothing after that call
    // uses a member.
    const int number = number_;
    lists.Remove(false, number);
    // Judged after the removal: with three windows, closing number 2 leaves a size of 2, so it was
    // the last and no renumbering is needed. Closing number 1 shifts number 2 down.
    const bool last = static_cast<size_t>(number) >= lists.SubChatWndList.size();
    windows.CloseSubChatWindow(number);
    if (UIWindow* options = windows.GetWindow(132)) options->SendMsg(nullptr, 6, kIdFilter, number, 0, 1);
    if (!last) windows.RenumberSubChatWnds();
}

int UISubChatHisWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (msg) {
    case 0:
        // Enter in the open caption field ends the rename; the same message from elsewhere is
        // handed on to the chat window.
        if (sender && sender == captionEdit_ && captionEdit_->x >= 0) {
            FinishRename();
        } else if (UIWindow* chat = windows.GetWindow(UINewChatWnd::kWindowId)) {
            chat->SendMsg(sender, 0);
        }
        return 0;
    case 3:
    case 4:
        // Scrolling is passed on under the history box's own message numbers, and only when it has
        // a scroll bar.
        if (history && history->verticalBar) history->SendMsg(this, msg == 3 ? 9 : 10);
        return 0;
    case 6:
        switch (a) {
        case kIdFilter:
            if (UIWindow* options = windows.MakeWindow(132)) options->SendMsg(this, 6, kIdFilter, number_, 0, 0);
            return 0;
        case kIdClose: Close(); return 0;
        case UINewChatWnd::kIdWhisperTarget:
            if (b) windows.SetWhisperTarget(reinterpret_cast<const char*>(b));
            return 0;
        case kIdDock:
            if (UIWindow* chat = windows.GetWindow(UINewChatWnd::kWindowId)) chat->SendMsg(this, UINewChatWnd::kMsgDock);
            return 0;
        default: return 0;
        }
    case UIResizer::kMsgResize:
        if (a == UIResizer::kBottomRight && SubChatCanDrag()) {
            int w = 0, h = 0;
            SnapSize(static_cast<int>(b), static_cast<int>(c), w, h);
            // Comparing the snapped size avoids a new layout while the grip moves within one
            // 32-pixel step.
            if (w != width || h != height) Resize(w, h);
        }
        return 0;
    case 34: return 0;
    case UINewChatWnd::kMsgChatLine:
        if (a) AddChatLine(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b), reinterpret_cast<const char*>(c));
        return 0;
    case UINewChatWnd::kMsgCaption:
        if (sender && sender == history && height > kCaptionHeight) {
            // Left, top, right and bottom of the history box: 5 + (w - 8) is w - 3, and 20 + (h -
            // 35) is h - 15.
            const int area[4] = {history->x, history->y, width - 3, height - kBottomMargin};
            FillRect(kColourKey, area);
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---- Mouse ------------------------------------------------------------------------------------

void UISubChatHisWnd::OnLBtnDown(int px, int py) {
    if (!SubChatCanDrag()) return;
    TellOptionWindow(2);
    UIFrameWnd::OnLBtnDown(px, py);
}

void UISubChatHisWnd::OnLBtnDblClk(int px, int py) {
    // Only the inside of the caption tab starts a rename; its border pixels do not count.
    if (!SubChatCanDrag() || px <= 0 || px >= captionWidth_ || py <= 0 || py >= kCaptionHeight) return;
    captionEdit_->SetText("");
    captionEdit_->Resize(captionWidth_ - 10, 14);
    captionEdit_->Move(5, 2);
    UIWindowMgr::GetInstance().SetFocus(captionEdit_);
}

void UISubChatHisWnd::OnMouseMove(int px, int py) {
    // Movement counts only while this window holds the mouse capture, that is, during a drag.
    if (UIWindowMgr::GetInstance().GetCapture() == this) UIFrameWnd::OnMouseMove(px, py);
}

void UISubChatHisWnd::OnLBtnUp(int px, int py) {
    UIFrameWnd::OnLBtnUp(px, py);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* chat = windows.GetWindow(UINewChatWnd::kWindowId);
    if (!SubChatCanDrag() || !chat) return;
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    const int cornerY = sy + height;
    // Dropping docks the window when its bottom-left corner lies within the chat window, edges
    // included. With the chat at y 400 and 200 high, a window at y 250 and 170 high has its corner
    // at 420 and fits vertically.
    if (chat->x <= sx && sx <= chat->x + chat->width && chat->y <= cornerY && cornerY <= chat->y + chat->height)
        chat->SendMsg(this, UINewChatWnd::kMsgDock);
}
