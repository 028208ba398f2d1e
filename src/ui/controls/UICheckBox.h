#pragma once
// Check boxes toggle themselves on a press and report the new state; radio
// buttons only report the press: the window keeps the group exclusive by
// answering with message 13 to every member. The state is 0 or 1.
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UICheckBox : public UIWindow {
public:
    static constexpr int kDefaultId = 198;
    static constexpr int kMsgChanged = 6;
    static constexpr int kMsgExtra = 2;

    UICheckBox() { windowId = kDefaultId; }

    void SetBitmaps(const std::string& checkedName, const std::string& uncheckedName);
    void SetBitmapsAndLabel(const std::string& checkedName, const std::string& uncheckedName, const char* text);
    void SetCheck(int checked);
    void SetCheckQuiet(int checked);
    void SetHidden(bool hide);
    void SetToolTip(const char* text);
    // The width of the label at size 12 beside the bitmap.
    void FitToLabel();
    // Never lower than the label's text (a 12-pixel tick beside a 15-pixel
    // cell), so that descenders are not cut off.
    void Resize(int w, int h) override;
    // True when the label runs past the box or the parent's right edge.
    bool LabelCut();

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnMouseShape(int px, int py) override;

    int32_t disabled = 0;
    std::string checkedBitmap;
    std::string uncheckedBitmap;
    std::string label;
    std::string toolTip;
    bool hidden = false;
    int32_t labelColour = 0;
    int32_t labelSize = 12;
    int32_t extraArg = -1;
    int32_t sendExtra = 0;

private:
    int LabelHeight();
    void LoadBoth();
    void Toggled();
};

class UIRadioBtn : public UIWindow {
public:
    static constexpr int kDefaultId = 200;
    static constexpr int kMsgPressed = 6;
    static constexpr int kMsgSetState = 13;
    static constexpr uint32_t kGreyLabel = 0xB5B5B5;

    UIRadioBtn() { windowId = kDefaultId; }

    // The button grows to the label's height when lower.
    void SetText(const char* text);
    // True when the label runs past the button's width.
    bool LabelCut();

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::string label;
    int32_t enabled = 1;
    int32_t secondLook = 0;
    // The press reports the window's value field.
    std::string toolTip;
    std::string checkedBitmap;
    std::string uncheckedBitmap;
    int32_t labelSize = 12;
    int32_t labelColour = 0;
};

// A radio button drawn from four bitmaps (normal, hover, checked, disabled)
// with a caption styled per look like an image text button's.
class UIBmpRadioBtn : public UIWindow {
public:
    static constexpr int kDefaultId = 200;
    static constexpr int kMsgPressed = 6;
    static constexpr int kMsgSetState = 13;
    static constexpr int kCentred = UIBmpTextButton::kCentred;

    UIBmpRadioBtn() { windowId = kDefaultId; }

    bool SetBitmapName(const std::string& name, int look);
    void SetStateCaption(int look, int size, uint32_t colour, int bold, bool shadow, int sx, int sy);
    int Look() const;

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::string bitmapNames[4];
    bool hovered = false;
    std::string toolTip;
    bool disabled = false;
    // The press reports the window's value field.
    std::vector<UIBmpTextButton::CaptionStyle> styles;
    std::string caption;
};
