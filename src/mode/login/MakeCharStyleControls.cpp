// The older creation window (4): OK and Cancel at the bottom, the two turn
// buttons and the hair style and colour bars.
#include "mode/login/LoginWindows.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIBitmapCache.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kStyleTurnLeftTip = 2174;
constexpr int kStyleTurnRightTip = 2175;
constexpr int kStyleBarLength = 130;
// Facings run 0 to 7, and turning wraps round at this number.
constexpr int kStyleDirections = 8;
constexpr uint32_t kStyleLabelColour = 0x000000;

UIBitmapButton* StyleButton(UIWindow& parent, int id, const std::string& normal, const std::string& over,
                            const std::string& pressed) {
    // Placed at 0, 0 for now; the caller moves the button once it exists, since some positions
    // depend on its size.
    return AddBitmapButton(parent, id, 0, 0, {normal, over, pressed});
}

UIBitmapButton* StyleStateButton(UIWindow& parent, int id, const char* stem) {
    return AddBitmapButton(parent, id, 0, 0, StemPictures(std::string(TAL_UI_FOLDER) + stem));
}

UIScrollBar* StyleBar(UIWindow& parent, int by, int last) {
    auto* bar = new UIScrollBar;
    bar->Create(10, by, 0, kStyleBarLength);
    parent.AddChild(bar);
    // Positions run from 0 to last, which makes last + 1 of them: 23 for the style bar, 9 for the
    // colour bar.
    bar->SetRange(last, 1, last + 1);
    bar->Invalidate();
    return bar;
}

}  // namespace

void UIMakeCharWnd::CreateStyleControls() {
    UIBitmapButton* ok = StyleStateButton(*this, kOkId, "btn_ok");
    // Measured up from the window's bottom edge by the button's own height, so it can only be
    // worked out after the button is made.
    ok->Move(57, height - ok->height - 5);
    ok->SetToolTip("");
    UIBitmapButton* cancel = StyleStateButton(*this, kCancelId, "btn_cancel");
    cancel->Move(104, height - cancel->height - 5);
    cancel->SetToolTip("");

    const std::string left = TAL_UI_FOLDER "scroll1left.bmp";
    // The same picture serves for normal, pointed at and pressed.
    turnLeftButton = StyleButton(*this, kTurnLeftId, left, left, left);
    turnLeftButton->Move(20, 80);
    const std::string leftTip = MsgStr(kStyleTurnLeftTip);
    turnLeftButton->SetToolTip(leftTip.c_str());
    const std::string right = TAL_UI_FOLDER "scroll1right.bmp";
    turnRightButton = StyleButton(*this, kTurnRightId, right, right, right);
    // Takes the left button's size, so the left button has to be created first.
    turnRightButton->Resize(turnLeftButton->width, turnLeftButton->height);
    turnRightButton->Move(110, 80);
    const std::string rightTip = MsgStr(kStyleTurnRightTip);
    turnRightButton->SetToolTip(rightTip.c_str());

    // Styles count from 1 but bar positions from 0, so style 1 is position 0. Colours count from 0
    // and need no shift. Negative values become 0.
    stylePosition = std::max(0, hairStyle - 1);
    colourPosition = std::max(0, hairColour);
    styleBar = StyleBar(*this, 190, kLastStylePosition);
    colourBar = StyleBar(*this, 230, kLastColourPosition);
    // A saved palette above the bar's range is shown as it is.
    styleBar->SetPos(stylePosition);
    colourBar->SetPos(colourPosition);
}

void UIMakeCharWnd::OnCreate(int w, int h) {
    // The base class comes first: it makes the name edit and the stat buttons that this window
    // keeps, and the two buttons that are removed next.
    UINewMakeCharWnd::OnCreate(w, h);
    // OK and Cancel below take the place of the wider window's two buttons.
    for (UIBasicButton** button : {&makeButton, &cancelButton}) {
        // The member is set to null after the removal, so no pointer to a removed button stays
        // behind.
        if (*button) RemoveChild(*button, 1);
        *button = nullptr;
    }
    CreateStyleControls();
}

void UIMakeCharWnd::OnDraw() {
    UINewMakeCharWnd::OnDraw();
    // The label shows the style number from 1, the same value as hairStyle, while the colour is
    // shown as its position from 0.
    const std::string style = "Style " + std::to_string(stylePosition + 1);
    const std::string colour = "Colour " + std::to_string(colourPosition);
    TextOut(10, 176, style.c_str(), 0, 0, 12, kStyleLabelColour, false, false);
    TextOut(10, 216, colour.c_str(), 0, 0, 12, kStyleLabelColour, false, false);
}

// Clicks on OK and Cancel are passed on under the ids of the base window's make and cancel
// buttons, so both windows create and leave in the same way. Turning and the two bars are handled
// here, and the rest goes to the base class.
int UIMakeCharWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == UIButton::kMsgClick) {
        switch (a) {
            case kOkId: return UINewMakeCharWnd::SendMsg(this, msg, kMakeId);
            case kCancelId: return UINewMakeCharWnd::SendMsg(this, msg, kCancelMakeId);
            case kTurnLeftId:
            case kTurnRightId:
                // Turning right adds 7 instead of subtracting 1, because -1 % 8 is -1 in C++. From
                // 0, right gives 7 and left gives 1.
                direction = (direction + (a == kTurnLeftId ? 1 : kStyleDirections - 1)) % kStyleDirections;
                Invalidate();
                return 0;
            default: break;
        }
    }
    // The sender is tested for null first, since a bar that is not created yet is null too and
    // would match a message without a sender.
    const bool styleSent = sender && sender == styleBar;
    const bool colourSent = sender && sender == colourBar;
    if ((styleSent || colourSent) && (msg == UIScrollBar::kMsgScrollH || msg == UIScrollBar::kMsgPageLeft ||
                                      msg == UIScrollBar::kMsgPageRight)) {
        UIScrollBar* bar = styleSent ? styleBar : colourBar;
        // A reference, so the assignment below changes the member itself.
        int& position = styleSent ? stylePosition : colourPosition;
        const int last = styleSent ? kLastStylePosition : kLastColourPosition;
        // A scroll message carries its own signed step in a; the page messages move by one
        // position.
        const int step = msg == UIScrollBar::kMsgScrollH ? static_cast<int>(a) : msg == UIScrollBar::kMsgPageLeft ? -1 : 1;
        // A palette set above the range comes back into it on the first step.
        const int next = std::clamp(std::min(position, last) + step, 0, last);
        // Worked out before position is overwritten. Example: colour 12 with last 8 and a step of
        // -1 is first lowered to 8, then moves to 7, so the result is -5.
        const int moved = next - position;
        position = next;
        // The reverse of the shift in CreateStyleControls. These two members are what the base
        // class puts in the creation request, so they must follow the bars.
        if (styleSent) hairStyle = position + 1;
        else hairColour = position;
        // The bar is set to the limited position, so it cannot show a place beyond the range.
        bar->SetPos(position);
        bar->Invalidate();
        Invalidate();
        return moved;
    }
    return UINewMakeCharWnd::SendMsg(sender, msg, a, b, c, d);
}
