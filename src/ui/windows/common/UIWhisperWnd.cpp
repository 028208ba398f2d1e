/*
 * Handles the look, layout and message routing of a whisper window. OnCreate builds the resize
 * grip, input line, history and close button, and ResizeTo later places them by the same offsets.
 * SendMsg is the hub: it passes Enter to the sending code, grip drags to ResizeTo, arriving lines
 * to the history and menu choices to the log. A layout record attached by message 34 sets size and
 * position, and StoreInfo writes them back to it.
 */
#include "ui/windows/common/UIWhisperWnd.h"

#include "3dlib/ScreenQuads.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "platform/Clipboard.h"
#include "foundation/MessageFormat.h"
#include "platform/CodePage.h"
#include "script/MsgStr.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIPaths.h"
#include "ui/controls/UIResizer.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kGripKind = UIResizer::kBottomRight;
constexpr uint32_t kGripColour = 0xFFFF00FF;
constexpr uint32_t kFrameColour = 0xC0C0C0;
constexpr uint32_t kCaptionColour = 0xFFFFFF;
constexpr uint32_t kBackdropArgb = 0x66000000;
constexpr uint32_t kTitleStripArgb = 0x449EB6E4;
constexpr uint32_t kCopiedColour = 0x64FFFF;
constexpr int kTitleStrip = 16;
constexpr int kMenuWindow = 18;
constexpr int kMenuAddItem = 31;
constexpr int kMenuFit = 30;
constexpr int kModeMenuTarget = 101;

// Answers 0 when there is no current mode.
int ModeMsg(int msg, intptr_t a) {
    CMode* mode = GetModeMgr().GetCurMode();
    return mode ? mode->SendMsg(msg, a, 0, 0, 0) : 0;
}

// Clamps first, so the difference is never negative, then rounds down to a whole step from low. A
// width of 400 gives 280 + 32 * 3 = 376, and 512 gives 504.
int Snap(int value, int low, int high, int step) {
    return low + step * ((std::clamp(value, low, high) - low) / step);
}

}  // namespace

UIWhisperWnd::UIWhisperWnd() = default;

std::pair<int, int> UIWhisperWnd::SnapSize(int w, int h) {
    // 512 and 384 are the bounds the drag is clamped to; the steps stop below them.
    return {Snap(w, kMinWidth, 512, kStep), Snap(h, kMinHeight, 384, kStep)};
}

void UIWhisperWnd::OnCreate(int w, int h) {
    grip = new UIResizer;
    grip->SetBitmap(std::string(kUiFolder) + "btn_resize.bmp");
    grip->Create(16, 16);
    grip->SetKind(kGripKind);
    grip->SetColors(kGripColour, kGripColour);
    AddChild(grip);
    grip->Move(w - 15, h - 15);

    edit = new UIChatEditCtrl;
    edit->Create(w - 30, 16);
    edit->maxLength = kInputBytes;
    edit->SetBackColor(255, 0, 255);
    edit->SetTextColor(255, 255, 255, -1);
    // An arriving whisper leaves the keys where they were, so the empty line
    // shows no caret: its frame, in the window's, shows where to write.
    edit->borderless = 0;
    // The colour holds red in its low byte, then green, then blue.
    edit->SetFrameColor(kFrameColour & 0xFF, (kFrameColour >> 8) & 0xFF, (kFrameColour >> 16) & 0xFF);
    edit->windowId = kEditId;
    AddChild(edit);
    edit->Move(3, h - 18);

    history = new UIChatHisBox2;
    history->Setup(1, 17, w - 2, h - 38, 0);
    history->backRed2 = 255;
    history->backGreen2 = 0;
    history->backBlue2 = 255;
    history->windowId = kHistoryId;
    AddChild(history);

    closeButton = MakeCloseButton("/q");
    // SendMsg treats message 6 with the history's id as the order to send the typed line, so the
    // default control is the history and not the edit.
    defaultControlId = kHistoryId;
    UIWindowMgr::GetInstance().SetFocus(edit);
}

void UIWhisperWnd::SetPartner(const std::string& name, const std::string& newTitle, const std::string& code) {
    partnerName = name;
    title = newTitle;
    codeText = code;
    Invalidate();
}

std::string UIWhisperWnd::Caption() const {
    std::string caption = "With  " + title;
    if (!codeText.empty()) caption += " [" + codeText + "]";
    // Names, tags and codes longer than the callers pass are cut, not let run.
    tal::CutText(caption, kMaxCaption);
    return caption;
}

void UIWhisperWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawRoundBoxFrame(0, 0, width, height, kFrameColour);
    FillBox(1, height - 20, width - 2, 1, kFrameColour);
    const std::string caption = Caption();
    TextOut(10, 3, caption.c_str(), 0, 0, 12, kCaptionColour, false, false);
}

// Works in screen coordinates, unlike OnDraw, which draws into the window's own canvas. The title
// strip goes second because it lies over the first box.
void UIWhisperWnd::DrawBackdrop() {
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    DrawScreenBox(sx + 1, sy + 1, width - 2, height, kBackdropArgb);
    DrawScreenBox(sx + 1, sy + 1, width - 2, kTitleStrip + 1, kTitleStripArgb);
}

void UIWhisperWnd::OnRBtnUp(int, int) { SendMsg(nullptr, 49); }

void UIWhisperWnd::OnLBtnDblClk(int, int py) {
    if (py <= kTitleStrip) CopyCodeText();
}

void UIWhisperWnd::CopyCodeText() {
    if (codeText.empty()) return;
    // The code is held in the service code page and converted to UTF-8 for the clipboard. If the
    // clipboard refuses it, no "copied" message appears.
    if (!tal::platform::SetClipboardText(tal::platform::ToUtf8(ServiceCodePage(), codeText))) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(3);
    windows.SendMsg(1, "C-Code copied to clipboard", kCopiedColour, 0, 0);
}

// Whisper windows share the record, so the last one stored decides the next layout. Unregistering
// goes by partnerName and happens even with no record attached.
void UIWhisperWnd::StoreInfo() {
    if (layout) {
        layout->x = x;
        layout->y = y;
        layout->width = width;
        layout->height = height;
    }
    UIWindowMgr::GetInstance().UnregisterWhisperWindow(partnerName);
}

// Children move only when the snapped size really changes, so small drags within one step cost
// nothing. The offsets repeat those in OnCreate and must be changed together with them.
void UIWhisperWnd::ResizeTo(int w, int h) {
    const auto [newWidth, newHeight] = SnapSize(w, h);
    if (newWidth != width || newHeight != height) {
        Resize(newWidth, newHeight);
        if (grip) grip->Move(newWidth - 15, newHeight - 15);
        if (edit) {
            edit->Resize(newWidth - 30, 16);
            edit->Move(3, newHeight - 18);
        }
        if (history) {
            history->Resize(newWidth - 2, newHeight - 38, true);
            history->Move(1, 17);
        }
        if (closeButton) closeButton->Move(newWidth - 14, 3);
    }
    // Done even when the size stayed the same.
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

void UIWhisperWnd::AttachLayout(UIWndInfo* record) {
    // A null record detaches the layout, and StoreInfo then saves no position or size.
    layout = record;
    if (!record) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The record is shared by every whisper window: the defaults stay in it.
    record->Validate("WHISPERWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
    // Takes the same path as a grip drag, so a stored size is snapped as well: 400 x 200 becomes
    // 376 x 184.
    SendMsg(nullptr, 14, kGripKind, record->width, record->height);
    Move(record->x, record->y);
}

// Rebuilds menuEntries and the menu window together. The menu gets only the texts, and message 48
// later brings back a row index, so both must keep the same order.
void UIWhisperWnd::OpenMenu() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    menuEntries.clear();
    if (windows.GetWindow(kMenuWindow)) windows.DeleteWindow(kMenuWindow);
    menuEntries.emplace_back(MsgStr(312), kSaveLogCommand);
    // A partner who is already a friend gets no such entry. Being added second, it leaves the log
    // entry at index 0 either way.
    if (!GetGameState().IsFriendName(partnerName)) menuEntries.emplace_back(MsgStr(358), kFriendCommand);
    ModeMsg(kModeMenuTarget, reinterpret_cast<intptr_t>(partnerName.c_str()));
    UIWindow* menu = windows.MakeWindow(kMenuWindow);
    if (!menu) return;
    for (const auto& [text, command] : menuEntries) menu->SendMsg(this, kMenuAddItem, reinterpret_cast<intptr_t>(text.c_str()));
    menu->SendMsg(this, kMenuFit);
    // Opens one pixel right of and below the mouse, pulled back to end at the screen's edge. With
    // a screen 1024 wide, a menu 100 wide and the mouse at 1000, x is min(1001, 924) = 924.
    const int mx = std::max(windows.m_lastMouseX + 1, 1);
    const int my = std::max(windows.m_lastMouseY + 1, 1);
    menu->Move(std::min(mx, windows.GetScreenWidth() - menu->width), std::min(my, windows.GetScreenHeight() - menu->height));
}

int UIWhisperWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 3:
        case 4:
            // Scrolls only when there are more rows than fit on a page; the message is used up
            // either way.
            if (history && history->GetRowCount() > history->Page()) history->SendMsg(this, msg == 3 ? 9 : 10);
            return 0;
        case 6:
            if (a == kHistoryId) {
                SendTyped();
                return 0;
            }
            if (a == kCloseId) {
                UIWindowMgr::GetInstance().RemoveWindow(this);
                return 0;
            }
            break;
        case 14:
            // Only the bottom-right grip resizes here; other kinds go on to the base class.
            if (a != kGripKind) break;
            ResizeTo(static_cast<int>(b), static_cast<int>(c));
            return 0;
        case 34:
            AttachLayout(reinterpret_cast<UIWndInfo*>(a));
            return 0;
        case 37:
            AddLine(reinterpret_cast<const char*>(a), static_cast<int>(b));
            return 0;
        case 48:
            // The index comes from the menu, so it is checked against menuEntries before use.
            if (a >= 0 && a < static_cast<intptr_t>(menuEntries.size()) &&
                menuEntries[static_cast<size_t>(a)].second == kSaveLogCommand)
                SaveLog();
            return 0;
        case 49:
            OpenMenu();
            return 0;
        case 154:
            if (history && a) history->RebuildTagLine(reinterpret_cast<const char*>(a));
            return 0;
        default:
            break;
    }
    // Reached by unknown messages and by the cases above that break out, such as message 6 with
    // another control's id.
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
