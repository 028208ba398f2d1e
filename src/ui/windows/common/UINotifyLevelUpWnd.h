#pragma once
// Window 21: a 43 x 43 icon telling that the base level rose; a click opens
// the status window (expanded) and making that window closes the notice.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class UINotifyLevelUpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 21;
    static constexpr int kOpenId = 177;
    static constexpr int kMsgControl = 6;

    void OnCreate(int w, int h) override;
    void OnDraw() override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

protected:
    // The picture's base name under "basic_interface".
    virtual const char* PictureBase() const { return "lv_up"; }
    // What a click opens.
    virtual void OpenTarget();
    // The notice's one picture button, control 177, at (0, 0).
    static void AddNoticeButton(UIWindow& window, const char* base);
};
