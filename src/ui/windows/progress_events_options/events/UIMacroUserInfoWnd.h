#pragma once
// Window 287: the name and job of a character listed in the bot reporter,
// beside its row; mouse input passes through to what lies beneath.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class UIMacroUserInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 287;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    bool IsInputTransparent() override { return true; }
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::string name;
    std::string jobName;
};
