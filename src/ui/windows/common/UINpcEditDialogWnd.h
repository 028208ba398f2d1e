#pragma once
// The NPC's question for a number (window 56): one edit and OK.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl;

class UINpcEditDialogWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 56;
    static constexpr int kNumberRequest = 99;
    static constexpr int kNumberMaxChars = 12;

    ~UINpcEditDialogWnd() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The decimal number the text begins with (blanks, a sign, digits up to
    // the first other character; 0 without digits), held to 32 bits.
    static int32_t ParseNumber(const std::string& text);

    UIEditCtrl* edit = nullptr;  // owned as a child
    int64_t npcId = -1;

protected:
    // The edit and OK of both input windows.
    void MakeEditAndOk(int w, int h, int maxChars, int editId);
};
