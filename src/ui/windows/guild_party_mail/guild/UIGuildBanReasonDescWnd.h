#pragma once
// Window 76: the reason the master gives for expelling a member.
#include "ui/windows/guild_party_mail/guild/UIGuildLeaveReasonDescWnd.h"

#include <cstdint>

class UIGuildBanReasonDescWnd : public UIGuildLeaveReasonDescWnd {
public:
    static constexpr int kBanWindowId = 76;
    static constexpr int kBanPromptMsg = 524;
    // Mode message: expel (the three ids, reason).
    static constexpr int kExpelRequest = 111;

    void OnCreate(int w, int h) override;
    // 34: a = the member to expel (const int32_t[3]: guild id, account id, character id).
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int32_t member[3] = {};

protected:
    int OwnId() const override { return kBanWindowId; }
    void Confirm() override;
};
