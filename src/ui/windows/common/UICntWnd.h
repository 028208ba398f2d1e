#pragma once
// The count prompt: a one-line number edit under a prompt; OK sends the
// number to the current mode as the game-mode message it was given, and any
// button closes it. It has no window id: its opener makes and lists it.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class UIBitmapButton;
class UIEditCtrl;
class UIStaticText;

class UICntWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 182;
    static constexpr int kHeight = 46;
    static constexpr int kMsgPrompt = 29;
    static constexpr int kMsgModeMessage = 80;
    static constexpr int kMsgNumber = 81;
    static constexpr int kOkId = 169;
    static constexpr int kMaxDigits = 6;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Makes, places and lists a count prompt, then gives it the mode message,
    // the prompt and the starting number, in that order.
    static UICntWnd* Open(int modeMessage, const std::string& prompt, int number);
    // The leading decimal number of a text (after blanks, with an optional
    // sign), clamped to 32 bits; 0 without digits.
    static int ReadNumber(const std::string& text);

    int modeMessage = 0;
    UIEditCtrl* numberEdit = nullptr;
    UIStaticText* prompt = nullptr;
    UIBitmapButton* okButton = nullptr;
};
