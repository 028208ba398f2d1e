/*
 * Draws a button in one of two looks, success or fail, with the label alone while disabled and the
 * label, chance and cost while enabled. SetLook picks both the pictures and the label colour. The
 * owner fills in chance and cost, which are read afresh at each draw.
 */
#include "ui/windows/items/refine/UIRefining_BtnAgain.h"

#include "foundation/MessageFormat.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/refine/RefineLook.h"

#include <string>

using namespace tal::refine_ui;

namespace {
constexpr int kAgainLabel = 3241;
constexpr int kChanceLine = 3285;
constexpr uint32_t kAgainDisabledLabel = Rgb(51, 67, 111);
}  // namespace

UIRefining_BtnAgain::UIRefining_BtnAgain() { SetLook(true); }

void UIRefining_BtnAgain::SetLook(bool isSuccess) {
    success = isSuccess ? 1 : 0;
    const std::string look = isSuccess ? "success" : "fail";
    SetBitmapName(Picture("bt_refining_again_" + look + "_normal.bmp"), 0);
    SetBitmapName(Picture("bt_refining_again_" + look + "_normal.bmp"), 1);
    SetBitmapName(Picture("bt_refining_again_" + look + "_press.bmp"), 2);
    Invalidate();
}

void UIRefining_BtnAgain::SetEnabled(bool on) {
    // Letting go of the capture here keeps a press that began while the button was enabled from
    // holding the mouse after it is disabled.
    UIBitmapButton::SetEnabled(on);
    if (!on) UIWindowMgr::GetInstance().ReleaseCapture();
}

void UIRefining_BtnAgain::OnDraw() {
    UIBitmapButton::OnDraw();
    const int down = state == 2 ? 1 : 0;
    const std::string label = MsgStr(kAgainLabel);
    // The success look is tested first, so its label colour stays the same when disabled; only the
    // fail look switches to the disabled colour.
    const uint32_t colour = success ? kLabelSuccess : disabled ? kAgainDisabledLabel : kLabelDark;
    if (disabled) {
        DrawTextCentered(0, 14 + down, label.c_str(), width, kFontFace, 12, colour, true);
        return;
    }
    // The label sits at 9 instead of 14 to make room for the chance at 22 and the cost at 38.
    DrawTextCentered(0, 9 + down, label.c_str(), width, kFontFace, 12, colour, true);
    const std::string odds = tal::FormatMessageText(MsgStr(kChanceLine), {static_cast<int>(chance)});
    DrawTextCentered(0, 22 + down, odds.c_str(), width, kFontFace, 11, 0, false);
    const std::string price = std::to_string(cost);
    DrawTextCentered(0, 38 + down, price.c_str(), width, kFontFace, 11, kWhite, false);
}
