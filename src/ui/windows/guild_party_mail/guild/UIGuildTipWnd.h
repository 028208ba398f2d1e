#pragma once
// Window 214: every guild tip, line after line, in one scrolling viewer.
#include "ui/framework/UIFrameWnd.h"

class CTipStore;
class UITextViewer;

class UIGuildTipWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 214;
    static constexpr int kTitleMsg = 2078;
    // Bytes per viewer row.
    static constexpr int kTipWrap = 50;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    // 6 with the close button closes; nothing else is answered.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The program's guild tips, read from "GuildTip.txt" on first use.
    static CTipStore& GuildTips();

    UITextViewer* viewer = nullptr;
};
