#pragma once
// Window 55: one line to rename a skill. Message 68 names the skill; OK
// hands the new name to the current mode as its message 98 and closes.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class UIEditCtrl;

class UISkillNameChangeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 55;
    static constexpr int kOkId = 169;
    static constexpr int kMsgSetSkill = 68;
    static constexpr int kModeMsgRename = 98;
    static constexpr int kMaxNameChars = 29;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIEditCtrl* nameEdit = nullptr;
    int skillId = -1;
    std::string skillName;
};
