#pragma once
// Window 38: a random tip of the day from the tips file, with buttons for
// the previous and the next tip and the check box of the tips at start-up.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class CTipStore;
class UICheckBox;
class UITextViewer;

class UITipOfTheDayWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 38;
    static constexpr int kCheckId = 198;
    static constexpr int kNextId = 203;
    static constexpr int kPrevId = 231;
    static constexpr int kMsgShowTip = 29;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    // 29: a = the tip (const std::vector<std::string>*).
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The program's list of tips of the day, loaded on first use.
    static CTipStore& TipList();

    UITextViewer* viewer = nullptr;
    UICheckBox* startupCheck = nullptr;
    int32_t tipIndex = 0;
    int32_t showAtStartup = 1;

private:
    void ShowIndex();
};
