#pragma once
// Window 208: a character name to invite into the party. It stays open after
// inviting so that several characters can be asked one after the other.
#include "ui/windows/common/UIPartySettingWnd.h"

class UIPartyInvitationToWnd : public UIPartySettingWnd {
public:
    static constexpr int kWindowId = 208;
    static constexpr int kModeInvite = 59;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIEditCtrl* inviteEdit = nullptr;
};
