/*
 * Builds a ready-placed grey edit field and passes chat lines to the window manager.
 */
#include "ui/windows/guild_party_mail/guild/GuildInfoControls.h"

#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::guildinfo {

UIEditCtrl* MakeGreyEdit(UIWindow& owner, int x, int y, int w, int h, int maxChars, int grey) {
    auto* edit = new UIEditCtrl;
    edit->Create(w, h);
    edit->Move(x, y);
    edit->maxLength = maxChars;
    // One level for all three channels is what makes the colour grey.
    edit->SetBackColor(grey, grey, grey);
    owner.AddChild(edit);
    return edit;
}

void GuildInfoChatLine(const std::string& text, unsigned colour) {
    // The manager's message 1 carries the text, with the colour as its first value.
    UIWindowMgr::GetInstance().SendMsg(1, text, static_cast<intptr_t>(colour));
}

}  // namespace tal::guildinfo
