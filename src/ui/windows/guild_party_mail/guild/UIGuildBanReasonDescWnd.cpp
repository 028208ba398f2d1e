/*
 * Reuses the leave-reason window for expelling a member: message 34 stores who it is, and Confirm
 * sends those ids with the typed reason.
 */
#include "ui/windows/guild_party_mail/guild/UIGuildBanReasonDescWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

void UIGuildBanReasonDescWnd::OnCreate(int w, int h) {
    UIGuildLeaveReasonDescWnd::OnCreate(w, h);
    // The base OnCreate has to run first, since prompt is tested and relabelled right after it.
    if (prompt) prompt->SetText(MsgStr(kBanPromptMsg), 0);
}

void UIGuildBanReasonDescWnd::Confirm() {
    // Closing takes effect at the next input pass, so the member is still
    // held while the request is built.
    const std::string reason = reasonEdit ? reasonEdit->GetText() : std::string();
    UIWindowMgr::GetInstance().DeleteWindow(kBanWindowId);
    tal::ui::GameModeMsg(kExpelRequest, reinterpret_cast<intptr_t>(member), reinterpret_cast<intptr_t>(reason.c_str()));
}

int UIGuildBanReasonDescWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 34) {
        // The ids are copied, so the sender's array need not outlive the call; a null argument
        // keeps the ids already held.
        if (a) {
            const auto* ids = reinterpret_cast<const int32_t*>(a);
            for (int i = 0; i < 3; ++i) member[i] = ids[i];
        }
        return 0;
    }
    return UIGuildLeaveReasonDescWnd::SendMsg(sender, msg, a, b, c, d);
}
