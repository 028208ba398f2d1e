#pragma once
// Another party's recruitment, opened from the board (window 345): apply to
// join it, or whisper to its leader.
#include "contents/adventureragency/CAdvenPartyInfo.h"
#include "ui/framework/UIFrameWnd.h"

struct UIWndInfo;

class UIApplyForPartyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 345;
    static constexpr int kCloseId = 186;
    static constexpr int kApplyId = 256;
    static constexpr int kWhisperId = 366;
    static constexpr int kApplyRequest = 265;

    UIApplyForPartyWnd();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnMouseHover(int px, int py) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetInfo(const CAdvenPartyInfo& record);
    // The role icon's x and its tool-tip message under a point; false
    // outside the icons.
    static bool RoleTipAt(int px, int py, int& iconX, int& message);

    CAdvenPartyInfo info;
    UIWndInfo* layout = nullptr;

private:
    void Apply();
};
