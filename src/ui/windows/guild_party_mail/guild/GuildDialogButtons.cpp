/*
 * Turns a button press into the confirm callback or the closing of windowId; an empty result tells
 * the calling dialog to handle the message itself.
 */
#include "ui/windows/guild_party_mail/guild/GuildDialogButtons.h"

#include "ui/framework/UIWindowMgr.h"

namespace tal::ui {

std::optional<int> GuildDialogButton(int msg, intptr_t a, int windowId, const std::function<void()>& confirm) {
    if (msg != 6) return std::nullopt;
    if (a == kGuildDialogOk) {
        // OK does not close the dialog here; that is left to confirm.
        confirm();
        return 0;
    }
    if (a == kGuildDialogCancel) {
        UIWindowMgr::GetInstance().DeleteWindow(windowId);
        return 0;
    }
    return std::nullopt;
}

}  // namespace tal::ui
