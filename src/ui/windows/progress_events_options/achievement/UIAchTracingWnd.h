#pragma once
// The tracing overlay (271): up to three pinned achievements, each with a
// button that unfolds its objective lines and one that opens it.
#include "ui/framework/UIFrameWnd.h"

struct UIWndInfo;
class UITextButton;

class UIAchTracingWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 271;
    static constexpr int kNameId = 463;
    static constexpr int kOpenId = 464;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    bool IsInputTransparent() override { return true; }
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIWndInfo* layout = nullptr;  // the manager's record
    UITextButton* nameButtons[3] = {};
    UITextButton* openButtons[3] = {};
};
