// The keypad's face: title, backdrop, button bar and the three masked rows.
#include "ui/windows/common/UISecondPasswordInputWnd.h"

#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"

namespace {

// A box colour painted around a white interior reads as a frame, and painted alone as a closed
// grey or tinted field.
constexpr const char* kKeypadBackdrop = TAL_UI_FOLDER "basic_interface\\2ndpassword_bg.bmp";
constexpr uint32_t kKeypadWhite = 0xFFFFFF;
constexpr uint32_t kKeypadActiveBox = 0xFAC8AA, kKeypadNewBox = 0xFAE6C8, kKeypadIdleBox = 0xE6E6E6;
constexpr uint32_t kKeypadActiveLabel = 0xE6E6E6, kKeypadActiveShade = 0x000000;
constexpr uint32_t kKeypadIdleLabel = 0xF0F0F0, kKeypadIdleShade = 0xE6E6E6;
constexpr int kKeypadLabels[3] = {1012, 1013, 1014};

}  // namespace

void UISecondPasswordInputWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, MsgStr(kMsgTitle).c_str());
    DrawBody(17, kWidth, kKeypadBackdrop);
    DrawButtonBar(0, 0, 1);

    // While registering there is no old password to ask for, so row 0 gets the idle colours and
    // rows 1 and 2 the active ones.
    const bool registering = tal::net::GetSecondPwdValues().SecondPwdRegistering;
    // Inset by one pixel on each side, so the box filled before it stays visible as a border. It
    // must run after that FillBox or it would be painted over.
    auto interior = [this](int row) { FillBox(kBoxX + 1, kRowBoxY[row] + 1, kBoxW - 2, kBoxH - 2, kKeypadWhite); };
    auto label = [this](int row, uint32_t colour, uint32_t shade) {
        DrawTextBold(kBoxX, kRowLabelY[row], MsgStr(kKeypadLabels[row]).c_str(), colour, shade, 0, 0, 12);
    };

    if (registering) {
        label(0, kKeypadIdleLabel, kKeypadIdleShade);
        FillBox(kBoxX, kRowBoxY[0], kBoxW, kBoxH, kKeypadIdleBox);
    } else {
        label(0, kKeypadActiveLabel, kKeypadActiveShade);
        FillBox(kBoxX, kRowBoxY[0], kBoxW, kBoxH, kKeypadActiveBox);
    }
    interior(0);
    // Rows 1 and 2 take a new password, so they stay idle until the player registers or OnChange
    // sets changeFlag.
    for (int row = 1; row < 3; ++row) {
        if (!registering && !changeFlag) {
            label(row, kKeypadIdleLabel, kKeypadIdleShade);
            FillBox(kBoxX, kRowBoxY[row], kBoxW, kBoxH, kKeypadIdleBox);
        } else {
            label(row, kKeypadActiveLabel, kKeypadActiveShade);
            FillBox(kBoxX, kRowBoxY[row], kBoxW, kBoxH, kKeypadNewBox);
        }
    }
    // A row turns white once its step is reached: step 2 opens row 1, step 3 opens rows 1 and 2.
    // Registering opens row 1 at any step.
    if (registering) interior(1);
    if (step >= 2) interior(1);
    if (step == 3) interior(2);

    const Entry* entries[3] = {&firstEntry, &secondEntry, &thirdEntry};
    for (int row = 0; row < 3; ++row) {
        // The mask shows only how many characters are stored, one star every 5 pixels: three
        // characters give offsets 0, 5 and 10.
        const int count = EntryLength(*entries[row]);
        for (int k = 0; k < count; ++k) TextOut(kMaskX + 5 * k, rowY[row], "*", 1, 0, 12, 0x000000, false, false);
    }
}
