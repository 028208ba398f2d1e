/*
 * Lets the player type a new name for a skill and passes it to the current mode. kMsgSetSkill has
 * to arrive first: it stores the skill and puts its present name in the edit field. OK then sends
 * the id with the typed text and deletes the window.
 */
#include "ui/windows/common/UISkillNameChangeWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "script/CSkillInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

void UISkillNameChangeWnd::OnCreate(int w, int h) {
    nameEdit = new UIEditCtrl;
    nameEdit->Create(w - 77, 16);
    nameEdit->Move(15, 22);
    nameEdit->maxLength = kMaxNameChars;
    nameEdit->SetBackColor(232, 232, 232);
    nameEdit->SetText("");
    AddChild(nameEdit);
    UIWindowMgr::GetInstance().SetFocus(nameEdit);
    nameEdit->SelectAll();

    AddBitmapButton(*this, kOkId, w - 55, h - 32, StemPictures(TAL_UI_FOLDER "btn_ok"));
    skillId = -1;
    defaultControlId = kOkId;
}

void UISkillNameChangeWnd::OnDraw() {
    DrawSysBox(0, 0, 0, 0);
    TextOut(15, 6, skillName.c_str(), 0, 0, 12, 0, false, false);
}

int UISkillNameChangeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgSetSkill) {
        skillId = static_cast<int>(a);
        skillName = GetSkillName(skillId);
        if (nameEdit) {
            nameEdit->SetText(skillName.c_str());
            UIWindowMgr::GetInstance().SetFocus(nameEdit);
            // With the whole name selected, the first key typed replaces it.
            nameEdit->SelectAll();
        }
        Invalidate();
        return 0;
    }
    if (msg == 6 && a == kOkId) {
        // A local copy, because the mode receives only a pointer to the text and it must stay
        // valid during that call.
        const std::string text = nameEdit ? nameEdit->GetText() : std::string();
        // Without a skill, or with an empty name, nothing is sent, but the window still closes.
        if (skillId != -1 && !text.empty())
            if (CMode* mode = GetModeMgr().GetCurMode())
                mode->SendMsg(kModeMsgRename, skillId, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
