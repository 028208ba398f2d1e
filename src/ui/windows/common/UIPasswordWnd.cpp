/*
 * Asks for a chat room's password in a masked edit. Message 47 stores the room's id, and OK sends
 * id and password to the current mode and deletes the window without waiting for a result. The id
 * has to be sent after creation, because OnCreate ends by setting it to 0.
 */
#include "ui/windows/common/UIPasswordWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kPasswordPromptMsg = 15;

}  // namespace

void UIPasswordWnd::OnCreate(int w, int h) {
    passwordEdit = new UIEditCtrl;
    passwordEdit->Create(90, 16);
    passwordEdit->Move(15, 22);
    passwordEdit->maxLength = kMaxChars;
    passwordEdit->SetBackColor(232, 232, 232);
    passwordEdit->maskChar = '*';
    passwordEdit->SetText("");
    AddChild(passwordEdit);
    UIWindowMgr::GetInstance().SetFocus(passwordEdit);

    prompt = new UIStaticText;
    prompt->Create(w - 30, 15);
    prompt->Move(15, 6);
    prompt->SetText(MsgStr(kPasswordPromptMsg), 0);
    AddChild(prompt);

    AddBitmapButton(*this, kOkId, w - 55, h - 32, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    defaultControlId = kOkId;
    roomId = 0;
}

void UIPasswordWnd::OnDraw() { DrawSysBox(0, 0, width, height); }

int UIPasswordWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgRoomId: roomId = static_cast<int32_t>(a); return 0;
    case 6:
        if (a == kOkId) {
            std::string password = passwordEdit ? passwordEdit->GetText() : std::string();
            // An empty password is sent like any other. Without a current mode nothing is sent,
            // yet the window still closes.
            if (CMode* mode = GetModeMgr().GetCurMode())
                mode->SendMsg(kJoinRoom, roomId, reinterpret_cast<intptr_t>(password.c_str()), 0, 0);
            // The mode reads this same buffer through the pointer, so it may be overwritten only
            // after SendMsg has returned; doing it earlier would send an empty password.
            std::fill(password.begin(), password.end(), '\0');
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        }
        // Other button ids end here too and do not reach UIFrameWnd.
        return 0;
    default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
