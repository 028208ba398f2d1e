#pragma once
// Window 75: the reason a member gives for leaving the guild.
#include "ui/framework/UIFrameWnd.h"

class UIEditCtrl;
class UIStaticText;

class UIGuildLeaveReasonDescWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 75;
    static constexpr int kOkButtonId = 169;
    static constexpr int kCancelButtonId = 170;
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
