#pragma once
// Small variants of the edit control: what Enter does, what the focus loss
// reports, placeholders, a bitmap frame, aligned and bold text, and a
// number kept formatted with thousands separators.
#include "ui/controls/UIEditCtrl.h"

#include <string>

// Enter moves the focus to the next field and tells the window; the text stays.
class UIEditCtrl2 : public UIEditCtrl {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;
};

// Every focus starts a new input; an empty field shows a placeholder.
class UIEditCtrl4 : public UIEditCtrl {
public:
    int OnSetFocus() override;
    void DrawText() override;
    void SetPlaceholder(const char* s);
    void SetPlaceholderColor(int32_t colour) { placeholderColour = colour; }
    void SetPlaceholderMode(uint8_t mode) { placeholderMode = mode; }

    int32_t placeholderColour = -1;
    std::string placeholder;
    uint8_t placeholderMode = 0;
};

class UIEditCtrl5 : public UIEditCtrl4 {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;
};

// Enter and the focus loss both report message 6 with the control's id.
class UIEditCtrlVarId : public UIEditCtrl {
public:
    static constexpr int kMsgCommand = 6;

    int OnKillFocus() override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;
    void SetText(const char* s) override;
};

// A field drawn over a bitmap, sized to it.
class UIBitmapEditCtrl : public UIEditCtrl {
public:
    void OnDraw() override;
    void SetBitmap(const std::string& name);

    std::string bitmapName;
};

// Aligned, optionally bold text without horizontal scrolling.
class UIEditCtrl_Custom : public UIEditCtrl2 {
public:
    enum Alignment { kLeft = 0, kRight = 1, kCentred = 2 };

    void DrawText() override;
    void LimitLength() override;

    uint8_t bold = 0;
    int32_t insetX = 0;
    int32_t insetY = 0;
    int32_t alignment = kLeft;

protected:
    void DrawStyledText(int tx, int ty, const std::string& s);
    int AlignedX(int left, const std::string& shown);
};

// A number kept formatted with "," between groups of three.
class UIEditCtrl_Currency : public UIEditCtrl_Custom {
public:
    UIEditCtrl_Currency() { alignment = kRight; }
    void OnProcess() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;
    // The value the field shows (0 when it holds no digit).
    int64_t GetValue();

    int32_t lastFormattedLength = 0;
};
