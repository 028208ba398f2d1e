#pragma once
// Windows 213 and 215: the guild name typed to create a guild, or typed
// again by the master to disband it. It follows the guide instead of being
// dragged, and keeps no place of its own.
#include "ui/windows/guild_party_mail/guild/UIGuildHelperWnd.h"

#include <string>

class UIEditCtrl;

class UICreateGuildWnd : public UIGuildHelperWnd {
public:
    static constexpr int kCreateMode = 0;
    static constexpr int kDisbandMode = 1;
    static constexpr int kDisbandWindowId = 215;
    static constexpr int kCancelButtonId = tal::ui::kGuildDialogCancel;
    static constexpr int kCreateTitleMsg = 2076;
    static constexpr int kCreateTextMsg = 2077;
    static constexpr int kDisbandTitleMsg = 2088;
    static constexpr int kDisbandTextMsg = 2089;
    static constexpr int kEmptyNameMsg = 2080;
    static constexpr int kItemLinkNameMsg = 2812;
    // Mode messages: create (name), disband (name).
    static constexpr int kCreateRequest = 112;
    static constexpr int kDisbandRequest = 106;
    static constexpr int kNameChars = 23;

    explicit UICreateGuildWnd(int windowMode) : mode(windowMode) {}

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnLBtnUp(int, int) override {}
    void StoreInfo() override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIEditCtrl* nameEdit = nullptr;
    int mode = kCreateMode;

private:
    int OwnId() const { return mode == kDisbandMode ? kDisbandWindowId : kCreateWindowId; }
    void Confirm();
};
