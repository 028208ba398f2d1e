#pragma once
// Window 75: the reason a member gives for leaving the guild.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/guild_party_mail/guild/GuildDialogButtons.h"

class UIEditCtrl;
class UIStaticText;

class UIGuildLeaveReasonDescWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 75;
    static constexpr int kOkButtonId = tal::ui::kGuildDialogOk;
    static constexpr int kCancelButtonId = tal::ui::kGuildDialogCancel;
    static constexpr int kPromptMsg = 523;
    static constexpr int kReasonChars = 39;
    // Mode message: leave the guild (reason).
    static constexpr int kLeaveRequest = 110;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIEditCtrl* reasonEdit = nullptr;
    UIStaticText* prompt = nullptr;

protected:
    virtual int OwnId() const { return kWindowId; }
    virtual void Confirm();
};
