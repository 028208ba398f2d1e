#pragma once
// Window 101: the text a graffiti skill writes on the ground. OK (or Enter)
// hands the skill request and the text to the current mode; both buttons
// close it.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class UIEditCtrl;

class UIGraffiStrboxWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 101;
    static constexpr int kMsgSkillRequest = 68;
    static constexpr int kModeMsgGraffiti = 131;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;
    static constexpr int kMaxChars = 20;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // skill id, cell x, cell y, skill level (0: the game mode looks it up).
    int32_t record[4] = {};
    UIEditCtrl* textEdit = nullptr;
};
