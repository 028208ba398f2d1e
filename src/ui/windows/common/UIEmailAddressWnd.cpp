/*
 * Asks for one line of masked text and hands it to the current mode. OnCreate first tells the mode
 * about the box, then makes the edit and the OK button. OK reaches SendMsg as message 6, which
 * passes a temporary copy of the text to the mode and then wipes both the copy and the edit. The
 * destructor wipes the edit as well, for a box that closes without OK.
 */
#include "ui/windows/common/UIEmailAddressWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/SecureZero.h"
#include "gamestate/GameStateHost.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kHomeService = 0;

}  // namespace

UIEmailAddressWnd::~UIEmailAddressWnd() {
    if (addressEdit) tal::SecureZero(addressEdit->text.data(), addressEdit->text.size());
}

// The address confirms a deletion: no copy of it outlives the box.
void UIEmailAddressWnd::WipeText() {
    if (!addressEdit) return;
    // The bytes are zeroed before SetText, because shortening a string does not clear the
    // characters in its buffer.
    tal::SecureZero(addressEdit->text.data(), addressEdit->text.size());
    // Clears the shared input buffer too while the edit has the focus.
    addressEdit->SetText("");
}

void UIEmailAddressWnd::OnCreate(int w, int h) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kMsgBuilt, 0, 0, 0, 0);
    addressEdit = new UIEditCtrl;
    addressEdit->Create(w - 77, 16);
    addressEdit->Move(15, 22);
    addressEdit->maxLength = kMaxChars;
    addressEdit->SetBackColor(232, 232, 232);
    addressEdit->SetText("");
    addressEdit->maskChar = '*';
    AddChild(addressEdit);
    UIWindowMgr::GetInstance().SetFocus(addressEdit);
    addressEdit->SelectAll();

    AddBitmapButton(*this, kOkId, w - 55, h - 28, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    defaultControlId = kOkId;
}

int UIEmailAddressWnd::PromptMessage(int serviceType) {
    // Service type 0 gets message 1815, any other value message 299.
    return serviceType == kHomeService ? kBirthDatePromptMsg : kAddressPromptMsg;
}

void UIEmailAddressWnd::OnDraw() {
    DrawSysBox(0, 0, width, height);
    const std::string prompt = MsgStr(PromptMessage(tal::GetGameStateHost().GetServiceType()));
    TextOut(15, 6, prompt.c_str(), 0, 0, 12, 0x000000, false, false);
}

int UIEmailAddressWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // The modal result is the id of whichever control sent the message, and it is set before the
    // mode hears the answer.
    UIWindowMgr::GetInstance().SetModalResult(static_cast<int>(a));
    if (a == kOkId) {
        std::string typed = addressEdit ? addressEdit->GetText() : std::string();
        // The pointer is good only during this call, as the text is zeroed right after it. A mode
        // that needs the address later must copy it.
        if (CMode* mode = GetModeMgr().GetCurMode())
            mode->SendMsg(kMsgAnswer, reinterpret_cast<intptr_t>(typed.c_str()), 0, 0, 0);
        tal::SecureZero(typed.data(), typed.size());
        WipeText();
    }
    return 0;
}
