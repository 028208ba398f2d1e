#pragma once
// Window 6: "please wait" while a mode talks to a server, with a Cancel that
// abandons the attempt.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class UIWaitWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 6;
    static constexpr int kCancelId = 170;
    static constexpr int kModeCancelMsg = 10021;
    static constexpr int kFirstTextMsg = 121;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetMessage(const std::string& text);
    const std::string& ShownText() const { return shown; }

    UIWindow* cancelButton = nullptr;  // owned as a child
    UIWindow* textArea = nullptr;      // owned as a child
    std::string shown;
};
