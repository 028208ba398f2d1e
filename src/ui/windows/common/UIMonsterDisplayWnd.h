#pragma once
// Window 201: a framed picture of a monster's sprite, opened from the quest
// window with the sprite's name.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class UIMonsterDisplayWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 201;
    static constexpr int kMsgSpriteName = 62;
    static constexpr int kBoxWidth = 75;
    static constexpr int kBoxHeight = 125;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::string spriteName;
};
