/*
 * Draws a one-label button whose pictures and label colour both follow the outcome last given to
 * SetLook, success until told otherwise.
 */
#include "ui/windows/items/refine/UIRefining_BtnReturn.h"

#include "script/MsgStr.h"
#include "ui/windows/items/refine/RefineLook.h"

#include <string>

using namespace tal::refine_ui;

namespace {
constexpr int kReturnLabel = 2973;
}  // namespace

UIRefining_BtnReturn::UIRefining_BtnReturn() { SetLook(true); }

// Swaps the whole picture set by name, so both looks need files named alike. Slots 0 and 1 share
// the normal picture, and the redraw makes a change show on a visible button.
void UIRefining_BtnReturn::SetLook(bool isSuccess) {
    success = isSuccess ? 1 : 0;
    const std::string look = isSuccess ? "success" : "fail";
    SetBitmapName(Picture("bt_refining_return_" + look + "_normal.bmp"), 0);
    SetBitmapName(Picture("bt_refining_return_" + look + "_normal.bmp"), 1);
    SetBitmapName(Picture("bt_refining_return_" + look + "_press.bmp"), 2);
    Invalidate();
}

void UIRefining_BtnReturn::OnDraw() {
    UIBitmapButton::OnDraw();
    const std::string label = MsgStr(kReturnLabel);
    DrawTextCentered(0, 14 + (state == 2 ? 1 : 0), label.c_str(), width, kFontFace, 12,
                     success ? kLabelSuccess : kLabelDark, true);
}
