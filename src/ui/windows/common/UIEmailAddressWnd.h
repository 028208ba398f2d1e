#pragma once
// The modal box that asks for the account's e-mail address (the home service:
// the six-digit birth date) before a character is deleted. The window manager
// runs it (UIWindowMgr::EmailAddressBox); the typed text goes to the current
// mode as message 10012 and never stays behind in the box.
#include "ui/framework/UIFrameWnd.h"

class UIEditCtrl;

class UIEmailAddressWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 280, kHeight = 48;
    static constexpr int kOkId = 169;
    static constexpr int kMaxChars = 49;
    // To the current mode: the box is built; OK with the typed text.
    static constexpr int kMsgBuilt = 10013;
    static constexpr int kMsgAnswer = 10012;
    static constexpr int kBirthDatePromptMsg = 1815;
    static constexpr int kAddressPromptMsg = 299;

    // The prompt's message number for a service type.
    static int PromptMessage(int serviceType);

    ~UIEmailAddressWnd() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIEditCtrl* addressEdit = nullptr;

private:
    void WipeText();
};
