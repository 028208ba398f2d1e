// The standard controls of the frame windows, each made, pictured, sized to
// its largest picture, placed, numbered and made a child in one call.
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIFrameWnd.h"

#include <algorithm>

namespace {

#define TAL_BASIC TAL_UI_FOLDER "basic_interface\\"

// One kit shared by the makers and by the checking code here. The pointer is borrowed, not deleted
// here, and while it is null the makers build nothing and return early.
UIControlKit* g_kit = nullptr;

struct Pictures {
    std::string normal, hover, pressed;
};

}  // namespace

void SetControlKit(UIControlKit* kit) { g_kit = kit; }
UIControlKit* GetControlKit() { return g_kit; }

namespace {

// Construct, the three pictures, create at the largest, place, id, tool tip, child.
UIWindow* MakeButton(UIWindow& parent, const Pictures& p, int x, int y, int id, const char* toolTip, bool rightAligned) {
    if (!g_kit) return nullptr;
    UIWindow* button = g_kit->NewBitmapButton();
    if (!button) return nullptr;
    // The pictures go in before the size is asked for, because the button is created with the w
    // and h that GetBitmapSize reports for them.
    g_kit->SetBitmap(button, 0, p.normal);
    g_kit->SetBitmap(button, 1, p.hover);
    g_kit->SetBitmap(button, 2, p.pressed);
    int w = 0, h = 0;
    g_kit->GetBitmapSize(button, w, h);
    button->Create(w, h);
    // With rightAligned, x is the right edge: x = 280 and a picture 20 wide put the left edge at
    // 260. This has to wait until w is known.
    button->Move(rightAligned ? x - w : x, y);
    button->windowId = id;
    if (toolTip) g_kit->SetToolTip(button, toolTip);
    parent.AddChild(button);
    return button;
}

// Hover and pressed share one picture, so "sys_mini" gives sys_mini_off.bmp for normal and
// sys_mini_on.bmp for the other two.
Pictures OnOff(const char* base) {
    const std::string b = std::string(TAL_BASIC) + base;
    return {b + "_off.bmp", b + "_on.bmp", b + "_on.bmp"};
}

}  // namespace

UIWindow* UIFrameWnd::MakeBaseButton() { return MakeButton(*this, OnOff("sys_base"), 3, 3, kNoId, nullptr, false); }

// A right of 0 stands for the window's width as it is at the call. In a window 280 wide the button
// lands at x = 266, and the mini button, with its 28, at 252.
UIWindow* UIFrameWnd::MakeCloseButton(const char* toolTip, int right) {
    return MakeButton(*this, OnOff("sys_close"), (right ? right : width) - 14, 3, kCloseId, toolTip, false);
}

UIWindow* UIFrameWnd::MakeMiniButton(const char* toolTip, int right) {
    return MakeButton(*this, OnOff("sys_mini"), (right ? right : width) - 28, 3, kMinimiseId, toolTip, false);
}

// Here right is the picture's right edge rather than a point 14 before it, so the button ends
// flush whatever its width.
UIWindow* UIFrameWnd::MakeBigCloseButton(const char* toolTip, int right) {
    return MakeButton(*this, OnOff("big_sys_close"), right ? right : width, 0, kCloseId, toolTip, true);
}

UIWindow* UIFrameWnd::MakeStateButton(int id, int bx, int by, const char* baseName, const char* toolTip) {
    // A null name has to be caught here, since adding a null pointer to a std::string is
    // undefined.
    if (!baseName) return nullptr;
    const std::string b = std::string(TAL_UI_FOLDER) + baseName;
    return MakeButton(*this, {b + "_out.bmp", b + "_over.bmp", b + "_press.bmp"}, bx, by, id, toolTip, false);
}

UIWindow* UIFrameWnd::MakeBitmapButton(int id, int bx, int by, const char* baseName, const char* toolTip,
                                       bool withPrefix) {
    if (!baseName) return nullptr;
    // Without the prefix, baseName must already carry its folder.
    const std::string b = (withPrefix ? std::string(TAL_UI_FOLDER) : std::string()) + baseName;
    return MakeButton(*this, {b + "_1.bmp", b + "_2.bmp", b + "_3.bmp"}, bx, by, id, toolTip, false);
}

UIWindow* UIFrameWnd::MakeCheckBox(int id, int w, int h, const char* label, int bx, int by, bool checked,
                                   const char* toolTip, int fontHeight, const char* fontFace,
                                   const char* checkedBitmap, const char* uncheckedBitmap) {
    if (!g_kit) return nullptr;
    UIWindow* box = g_kit->NewCheckBox();
    if (!box) return nullptr;
    // Unlike the buttons, the box takes its size from the caller and not from its pictures.
    box->Create(w, h);
    g_kit->SetBitmapsAndLabel(box, checkedBitmap ? checkedBitmap : TAL_UI_FOLDER "checkbox_1.bmp",
                              uncheckedBitmap ? uncheckedBitmap : TAL_UI_FOLDER "checkbox_0.bmp", label);
    box->Move(bx, by);
    box->windowId = id;
    // No parent yet: checking it tells nobody.
    g_kit->SetCheck(box, checked);
    if (toolTip) g_kit->SetToolTip(box, toolTip);
    // Either argument alone is enough to set the font. MakeDefaultCheckBox passes 0 and nullptr
    // and so leaves the label's font alone.
    if (fontHeight > 0 || fontFace) g_kit->SetLabelFont(box, fontHeight, fontFace);
    AddChild(box);
    return box;
}

UIWindow* UIFrameWnd::MakeDefaultCheckBox(int id, int w, int h, const char* label, int bx, int by, bool checked,
                                          const char* toolTip) {
    return MakeCheckBox(id, w, h, label, bx, by, checked, toolTip, 0, nullptr);
}

void UIFrameWnd::MakeCaptionButton(int w, const char* caption, int id) {
    if (!g_kit) return;
    UIWindow* button = g_kit->NewCaptionButton(w, caption);
    if (!button) return;
    button->Move(0, 0);
    button->windowId = id;
    AddChild(button);
    // The window shrinks or grows to the button, which sits at 0, 0 and so covers it exactly.
    Resize(button->width, button->height);
}

void UIFrameWnd::MakeLoginTransButtons() {
    const std::string name = TAL_UI_FOLDER "login_interface\\win_transbtn.bmp";
    MakeButton(*this, {name, name, name}, 1, 1, 344, nullptr, false);
    MakeButton(*this, {name, name, name}, 141, 1, 345, nullptr, false);
}

void UIFrameWnd::MakeOkCancelPair(int h) {
    const Pictures ok{TAL_UI_FOLDER "btn_ok.bmp", TAL_UI_FOLDER "btn_ok_a.bmp", TAL_UI_FOLDER "btn_ok_b.bmp"};
    const Pictures cancel{TAL_UI_FOLDER "btn_cancel.bmp", TAL_UI_FOLDER "btn_cancel_a.bmp",
                          TAL_UI_FOLDER "btn_cancel_b.bmp"};
    // Counts the places from the right edge. With width 280 and both buttons 42 wide, OK goes to
    // 280 - 2 * 47 = 186 and cancel to 233, which leaves 5 pixels between them and 5 at the edge.
    int k = 2;
    for (const auto& [pictures, id] : {std::pair{ok, kOkId}, {cancel, kCancelId}}) {
        // Made at x = 0 first, because the button's width is known only once its pictures are in;
        // the Move below gives it its real place.
        UIWindow* button = MakeButton(*this, pictures, 0, h - 24, id, nullptr, false);
        if (button) button->Move(width - k * (button->width + 5), h - 24);
        --k;
    }
}

void UIFrameWnd::Rebuild(int w, int h) {
    // The size must be set before OnCreate, since makers such as MakeCloseButton read width when
    // they place their button.
    Resize(w, h);
    OnCreate(w, h);
}

void UIFrameWnd::SetIndexedCheck(size_t index, bool checked) {
    if (!g_kit || index >= checkBoxes.size()) return;
    // The list entry can outlive its box, in which case Get() gives null and nothing is checked.
    if (UIWindow* box = checkBoxes[index].Get()) g_kit->SetCheck(box, checked);
}

#undef TAL_BASIC
