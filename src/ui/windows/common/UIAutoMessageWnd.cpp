#include "ui/windows/common/UIAutoMessageWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

constexpr int kAutoMessageHintMsg = 944;

}  // namespace

// Sizes follow the window's width: with w = 280 the field is 203 wide and ends at 218, and the OK
// button starts at 225, leaving a gap of 7.
void UIAutoMessageWnd::OnCreate(int w, int h) {
    textEdit = new UIEditCtrl;
    textEdit->Create(w - 77, 16);
    textEdit->UIWindow::Move(15, 22);
    textEdit->maxLength = kMaxChars;
    textEdit->SetTextColor(232, 232, 232, -1);
    AddChild(textEdit);
    // Loads the stored reply and selects it all, so typing replaces the old text.
    textEdit->SetText(GetGameState().m_autoReplyText.c_str());
    textEdit->SelectAll();

    AddBitmapButton(*this, kOkId, w - 55, h - 32, StemPictures(TAL_UI_FOLDER "btn_ok"));
    // Makes OK the default control, which is how Enter reaches the same branch in SendMsg.
    defaultControlId = kOkId;
    UIWindowMgr::GetInstance().SetFocus(textEdit);
}

void UIAutoMessageWnd::OnDraw() {
    DrawSysBox(0, 0, width, height);
    const std::string hint = MsgStr(kAutoMessageHintMsg);
    TextOut(15, 6, hint.c_str(), 0, 0, 12, 0x000000, false, false);
}

int UIAutoMessageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kOkId) {
        // The field is read before DeleteWindow, and no member is touched after it. Other messages
        // and other buttons go on to the base class.
        GetGameState().m_autoReplyText = textEdit ? textEdit->GetText() : std::string();
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SendMsg(1, MsgStr(kSetMsg), kSetColour);
        mgr.RestoreFocus();
        mgr.DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
