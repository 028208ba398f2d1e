#pragma once
// Window 212: the guide for a player without a guild, with the guild tips
// and the guild creation window beside it; it keeps its place.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/guild_party_mail/guild/GuildDialogButtons.h"

#include <cstdint>

struct UIWndInfo;

class UIGuildHelperWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 212;
    static constexpr int kCreateWindowId = 213;
    static constexpr int kTipWindowId = 214;
    static constexpr int kHelpId = 328;
    static constexpr int kCreateId = 433;
    static constexpr int kOkButtonId = tal::ui::kGuildDialogOk;
    static constexpr int kTitleMsg = 2074;
    static constexpr int kTextMsg = 2075;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void StoreInfo() override;
    // 34: a = the layout record (UIWndInfo*).
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIWndInfo* layout = nullptr;

protected:
    // The creation window sits right of the guide while both are open.
    void PlaceCreateWindow();
};
