#pragma once
// Window 46: a skill's description in a frameless box that grows to the
// text. Skill lists open it and send it 61 with the skill; a click on the
// skill already shown closes it instead (the lists compare shownSkillId).
#include "ui/framework/UIFrameWnd.h"

class UITextViewer;

class UISkillDescribeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 46;
    static constexpr int kCloseId = 186;
    static constexpr int kMsgShow = 61;
    static constexpr int kLineHeight = 18;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    bool HasBackdrop(UIShadeBox&) override { return true; }
    void DrawBackdrop() override {}

    UIWindow* closeButton = nullptr;
    UITextViewer* viewer = nullptr;
    int shownSkillId = -1;

private:
    // Message 61: -1 when the skill is already shown, else 0.
    int Show(int skillId, intptr_t a, intptr_t b, intptr_t c);
};
