/*
 * Builds two short number fields side by side and keeps what is typed into them within 0 to 60.
 * OnCreate makes both; when a field sends its command message, SendMsg rewrites its text as a
 * plain number.
 */
#include "ui/controls/UIShowAndEditTimeCtrl.h"

#include "ui/controls/UIEditVariants.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

UIEditCtrlVarId* MakeField(int fx) {
    auto* edit = new UIEditCtrlVarId;
    edit->Create(20, 18);
    edit->Move(fx, 0);
    edit->SetBackColor(232, 232, 232);
    edit->SetFrameColor(192, 192, 192);
    edit->borderless = 0;
    edit->maxLength = 2;
    edit->SetText("0");
    edit->windowId = UIShowAndEditTimeCtrl::kFieldId;
    return edit;
}

}  // namespace

void UIShowAndEditTimeCtrl::OnCreate(int, int) {
    minutesEdit = MakeField(0);
    AddChild(minutesEdit);
    secondsEdit = MakeField(38);
    AddChild(secondsEdit);
}

void UIShowAndEditTimeCtrl::OnDraw() {
    ClearDC(0xFFFF00FF);
    TextOut(22, 3, "m", 1, 0, 12, 0, false, false);
    TextOut(60, 3, "s", 1, 0, 12, 0, false, false);
}

void UIShowAndEditTimeCtrl::SetMinutes(int value) {
    if (minutesEdit) minutesEdit->SetText(std::to_string(value).c_str());
}

int UIShowAndEditTimeCtrl::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg != UIEditCtrlVarId::kMsgCommand || a != kFieldId) return 0;
    // Both fields share one id, so the sender pointer decides, and it makes the cast below valid.
    if (sender != minutesEdit && sender != secondsEdit) return 0;
    auto* field = static_cast<UIEditCtrlVarId*>(sender);
    // A time is never negative either.
    const int value = std::clamp(std::atoi(field->GetText().c_str()), 0, kMaxValue);
    field->SetText(std::to_string(value).c_str());
    return 0;
}
