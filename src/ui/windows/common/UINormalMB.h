#pragma once
// A question box that does not stop the game: it belongs to an owner window,
// which hears the pressed button as message 6 with control 473, after which
// the box goes.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class UINormalMB : public UIFrameWnd {
public:
    static constexpr int kAnswerId = 473;
    static constexpr int kYes = 172;
    static constexpr int kNo = 173;

    // layout 2: yes and no. The box is centred on the screen.
    void Build(UIWindow* owner, const std::string& text, int layout, int w, int h);
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIWindowHandle owner;
    std::string text;
    int layout = 2;
};
