#pragma once
// The guild notice: a subject and a text that the master edits and sends;
// a notice with a forbidden word is refused before it leaves.
#include "ui/windows/guild_party_mail/guild/UIGuildWnd.h"

class UIBitmapButton;
class UIEditCtrl3;
class UIEditCtrlVarId;

class UIGuildNoticeWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 65;
    static constexpr int kSubjectId = 266;
    static constexpr int kSendId = 262;
    static constexpr int kMaxText = 119;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    int GetTabIndex() override { return 5; }

    // False (and a box) when either text holds a forbidden word; else asks
    // for the notice when the player is the master.
    bool Send();

    UIEditCtrlVarId* subjectEdit = nullptr;
    UIEditCtrl3* textEdit = nullptr;
    UIBitmapButton* sendButton = nullptr;
};
