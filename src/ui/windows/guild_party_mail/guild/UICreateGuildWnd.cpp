/*
 * Takes a guild name and sends it as a create or a disband request, depending on mode. OnCreate
 * builds the edit and buttons, SendMsg routes the buttons, and Confirm checks the name before
 * sending it.
 */
#include "ui/windows/guild_party_mail/guild/UICreateGuildWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/guild/GuildDialogButtons.h"
#include "ui/windows/guild_party_mail/guild/GuildInfoControls.h"

namespace {

constexpr uint32_t kCreateGuildRed = 0x0000FF;
constexpr int kCreateGuildEditGrey = 230;

}  // namespace

// The guide's own OnCreate is not called, so its help and create buttons do not appear here.
void UICreateGuildWnd::OnCreate(int w, int h) {
    nameEdit = tal::guildinfo::MakeGreyEdit(*this, 13, 42, 124, 20, kNameChars, kCreateGuildEditGrey);
    const std::string folder = TAL_UI_FOLDER;
    AddBitmapButton(*this, kOkButtonId, w - 92, h - 24, StemPictures(folder + "btn_ok"));
    AddBitmapButton(*this, kCancelButtonId, w - 46, h - 24, StemPictures(folder + "btn_cancel"));
    defaultControlId = kOkButtonId;
    UIWindowMgr::GetInstance().SetFocus(nameEdit);
}

void UICreateGuildWnd::OnDraw() {
    ClearToColorKey();
    const bool disband = mode == kDisbandMode;
    const int top = DrawTitleBar(false, MsgStr(disband ? kDisbandTitleMsg : kCreateTitleMsg).c_str());
    DrawBody(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    const std::string text = MsgStr(disband ? kDisbandTextMsg : kCreateTextMsg);
    TextOut(16, 23, text.c_str(), 0, 0, 12, 0x000000, false, false);
}

void UICreateGuildWnd::Confirm() {
    if (!nameEdit) return;
    const std::string name = nameEdit->GetText();
    // A refused name stays selected, ready to be typed over.
    nameEdit->SelectAll();
    if (name.empty()) {
        tal::guildinfo::GuildInfoChatLine(MsgStr(kEmptyNameMsg), kCreateGuildRed);
        return;
    }
    // Either item link tag anywhere in the name refuses it, even without its partner.
    if (name.find("<ITEML>") != std::string::npos || name.find("</ITEML>") != std::string::npos) {
        tal::guildinfo::GuildInfoChatLine(MsgStr(kItemLinkNameMsg), kCreateGuildRed);
        return;
    }
    if (mode == kDisbandMode) {
        // The pointer refers to the local name, so it is valid only until Confirm returns.
        tal::ui::GameModeMsg(kDisbandRequest, reinterpret_cast<intptr_t>(name.c_str()));
        UIWindowMgr::GetInstance().DeleteWindow(kDisbandWindowId);
        return;
    }
    // Unlike disbanding, creating does not close the window here.
    tal::ui::GameModeMsg(kCreateRequest, reinterpret_cast<intptr_t>(name.c_str()));
}

int UICreateGuildWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // The guide's handler would take this argument as a layout record; swallowing the message
    // leaves layout null.
    if (msg == 34) return 0;
    if (const std::optional<int> taken = tal::ui::GuildDialogButton(msg, a, OwnId(), [this] { Confirm(); }))
        return *taken;
    // This skips UIGuildHelperWnd::SendMsg on purpose: OK has the same id there and would close
    // the guide and its companion windows.
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
