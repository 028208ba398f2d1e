#include "ui/windows/guild_party_mail/guild/UIGuildLeaveReasonDescWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/guild/GuildDialogButtons.h"
#include "ui/windows/guild_party_mail/guild/GuildInfoControls.h"

#include <string>

namespace {

constexpr int kReasonEditGrey = 232;

}  // namespace

void UIGuildLeaveReasonDescWnd::OnCreate(int w, int h) {
    reasonEdit = tal::guildinfo::MakeGreyEdit(*this, 15, 22, w - 32, 16, kReasonChars, kReasonEditGrey);
    UIWindowMgr::GetInstance().SetFocus(reasonEdit);
    prompt = new UIStaticText;
    prompt->Create(w - 30, 15);
    prompt->Move(15, 6);
    prompt->SetText(MsgStr(kPromptMsg), 0);
    AddChild(prompt);
    const std::string folder = TAL_UI_FOLDER;
    AddBitmapButton(*this, kOkButtonId, w - 101, h - 32, StemPictures(folder + "btn_ok"));
    AddBitmapButton(*this, kCancelButtonId, w - 55, h - 32, StemPictures(folder + "btn_cancel"));
    defaultControlId = kOkButtonId;
}

void UIGuildLeaveReasonDescWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

void UIGuildLeaveReasonDescWnd::Confirm() {
    const std::string reason = reasonEdit ? reasonEdit->GetText() : std::string();
    tal::ui::GameModeMsg(kLeaveRequest, reinterpret_cast<intptr_t>(reason.c_str()));
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

int UIGuildLeaveReasonDescWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (const std::optional<int> taken = tal::ui::GuildDialogButton(msg, a, OwnId(), [this] { Confirm(); }))
        return *taken;
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
