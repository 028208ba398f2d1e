#pragma once
// The recruited jobs window (170): which jobs of the running advertisement
// stay open, sent back as the job update.
#include "ui/framework/UIFrameWnd.h"

#include <array>

class UICheckBox;
class UIStaticText;
struct UIWndInfo;

class UIJobListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 170;
    static constexpr int kOkId = 169;
    static constexpr int kSlots = 6;

    UIJobListWnd() { windowId = kWindowId; }

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // One box per job of the recruiting set, ticked while it still recruits.
    void MakeJobChecks();
    // OK: the update request when a box is ticked, else message 1767.
    void SendJobUpdate();

    UIStaticText* title = nullptr;
    std::array<UICheckBox*, kSlots> checks{};
    UIWndInfo* savedInfo = nullptr;
};
