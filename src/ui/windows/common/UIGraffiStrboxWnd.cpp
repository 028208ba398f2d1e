/*
 * Asks the player for a short text and passes it on together with a skill request of four numbers.
 * The request comes in by message and is copied into the window, where it waits while the player
 * types. Pressing ok sends the request and the text to the current mode by pointer and then
 * removes the window, whereas cancel only removes it.
 */
#include "ui/windows/common/UIGraffiStrboxWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kGraffitiHintMsg = 436;

}  // namespace

void UIGraffiStrboxWnd::OnCreate(int, int) {
    textEdit = new UIEditCtrl;
    textEdit->Create(240, 16);
    // The qualified call runs the base class version of Move, bypassing an override in the edit
    // control.
    textEdit->UIWindow::Move(22, 50);
    textEdit->maxLength = kMaxChars;
    textEdit->SetTextColor(242, 242, 242, -1);
    AddChild(textEdit);
    AddBitmapButton(*this, kOkId, 189, 96, StemPictures(TAL_UI_FOLDER "btn_ok"));
    AddBitmapButton(*this, kCancelId, 234, 96, StemPictures(TAL_UI_FOLDER "btn_cancel"));
    defaultControlId = kOkId;
    UIWindowMgr::GetInstance().SetFocus(textEdit);
}

void UIGraffiStrboxWnd::OnDraw() {
    const int bar = DrawTitleBar(false, nullptr);
    DrawBody(bar, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    const std::string hint = MsgStr(kGraffitiHintMsg);
    TextOut(17, 23, hint.c_str(), 0, 0, 12, 0xFFFFFF, false, false);
    TextOut(16, 22, hint.c_str(), 0, 0, 12, 0x000000, false, false);
}

int UIGraffiStrboxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgSkillRequest:
            // Copies exactly four values, so the sender must supply that many but need not keep
            // them. Null leaves the record as it was.
            if (const auto* given = reinterpret_cast<const int32_t*>(a)) std::copy_n(given, 4, record);
            return 0;
        case 6:
            if (a == kOkId) {
                // The mode receives a pointer into this local string, so the text is valid only
                // during the call.
                const std::string text = textEdit ? textEdit->GetText() : std::string();
                if (CMode* mode = GetModeMgr().GetCurMode())
                    mode->SendMsg(kModeMsgGraffiti, reinterpret_cast<intptr_t>(record),
                                  reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
                // Removal is queued: the window stays valid until the frame ends.
                UIWindowMgr::GetInstance().RemoveWindow(this);
            } else if (a == kCancelId) {
                UIWindowMgr::GetInstance().RemoveWindow(this);
            }
            return 0;
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
