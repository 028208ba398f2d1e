/*
 * Draws a button whose label is always there and whose price appears only while it is enabled.
 * Disabling it also releases the mouse capture, so a press in progress cannot outlast the button.
 */
#include "ui/windows/items/refine/UIRefining_BtnRefining.h"

#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/refine/RefineLook.h"

#include <algorithm>
#include <string>

using namespace tal::refine_ui;

namespace {
constexpr int kRefineLabel = 2966;
constexpr uint32_t kRefineDisabledLabel = Rgb(74, 100, 148);
}  // namespace

UIRefining_BtnRefining::UIRefining_BtnRefining() {
    SetBitmapName(Picture("bt_refining_normal.bmp"), 0);
    SetBitmapName(Picture("bt_refining_normal.bmp"), 1);
    SetBitmapName(Picture("bt_refining_press.bmp"), 2);
    // This look has a disabled picture of its own in slot 3, beside the normal and pressed ones.
    SetBitmapName(Picture("bt_refining_disable.bmp"), 3);
}

void UIRefining_BtnRefining::SetEnabled(bool on) {
    UIBitmapButton::SetEnabled(on);
    if (!on) UIWindowMgr::GetInstance().ReleaseCapture();
}

void UIRefining_BtnRefining::OnDraw() {
    UIBitmapButton::OnDraw();
    // State 2 matches the slot of the press picture, so the text drops one pixel with it: the
    // label goes from 11 to 12 and the price from 28 to 29.
    const int down = state == 2 ? 1 : 0;
    const std::string label = MsgStr(kRefineLabel);
    DrawTextCentered(0, 11 + down, label.c_str(), width, kFontFace, 12, disabled ? kRefineDisabledLabel : kLabelDark, true);
    if (disabled) return;
    const std::string price = std::to_string(cost);
    DrawTextRight(83, 28 + down, price.c_str(), 0, kFontFace, 12, kWhite, false);
}
