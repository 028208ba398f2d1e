/*
 * Shows the mileage points and a countdown that runs locally between server messages. Message 34
 * stores the status, sets secondsLeft and takes the current time as reference; OnProcess then
 * takes off whole seconds through StepCountdown. The static status outlives the window and decides
 * in SetShow whether the badge may appear. A click sends a request and changes nothing here.
 */
#include "ui/windows/progress_events_options/events/attendance/UIMileageWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kToolTipMsg = 2619;
constexpr size_t kServiceNameBytes = 24;
constexpr uint32_t kMileageTextColour = 0xFFFFFF;

}  // namespace

MileageStatus UIMileageWnd::status;

void UIMileageWnd::OnCreate(int, int) { toolTip = tal::FormatMessageText(MsgStr(kToolTipMsg), {kGoalPoints}); }

bool UIMileageWnd::StepCountdown(uint32_t now, uint32_t& reference, int32_t& secondsLeft) {
    // Unsigned subtraction survives the wrap of the clock: a reference of 4294966796 and a now of
    // 500 give 1000 ms.
    const uint32_t passed = now - reference;
    if (passed < 1000) return false;
    const uint32_t seconds = passed / 1000;
    // secondsLeft must not be negative, as the cast would turn it into a huge number.
    secondsLeft = seconds >= static_cast<uint32_t>(secondsLeft) ? 0 : secondsLeft - static_cast<int32_t>(seconds);
    // With a reference of 3000 and a now of 5400, 2 seconds come off and the reference becomes
    // 5000, keeping the other 400 ms.
    reference = now - passed % 1000;
    return true;
}

void UIMileageWnd::OnProcess() {
    // While hidden the reference stands still, so the next step after showing takes off all the
    // time passed, unless message 34 has set a new reference.
    if (!shown || points >= kGoalPoints || secondsLeft == 0) return;
    if (!StepCountdown(tal::platform::TimeGetTime(), referenceTime, secondsLeft)) return;
    Invalidate();
    status.elapsedSeconds = kCycleSeconds - secondsLeft;
}

std::string UIMileageWnd::TimeText() const {
    if (points >= kGoalPoints) return "-- : --";
    char text[32];
    // 3000 seconds give "50 : 00", and a full cycle of 3600 gives "60 : 00".
    std::snprintf(text, sizeof text, "%02d : %02d", secondsLeft / 60, secondsLeft % 60);
    return text;
}

void UIMileageWnd::OnDraw() {
    ClearDC(kColourKey);
    char background[96];
    std::snprintf(background, sizeof background, TAL_UI_FOLDER "basic_interface\\mileage_bg%d.bmp", grade);
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(background), true);
    DrawTextCentered(0, 15, TimeText().c_str(), width, 0, 12, kMileageTextColour, false);
    DrawTextRight(width - 9, height - 16, std::to_string(points).c_str(), 0, 0, 12, kMileageTextColour, false);
}

void UIMileageWnd::OnMouseHover(int, int) {
    if (toolTip.empty()) return;
    // Measured from the badge's corner, so the balloon does not follow the mouse.
    int bx = 10, by = -20;
    ToScreen(bx, by);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(toolTip, bx, by, 0xFFFFFFFF, 0);
}

std::vector<uint8_t> UIMileageWnd::BuildDetailsRequest() {
    tal::ByteWriter w;
    w.U16(kDetailsRequest);
    w.FixedString(kServiceName, kServiceNameBytes);
    return w.Bytes();
}

void UIMileageWnd::OnLBtnUp(int, int) {
    const std::vector<uint8_t> packet = BuildDetailsRequest();
    CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}

// A request to show becomes a hide while the service is inactive, whoever makes it.
void UIMileageWnd::SetShow(int flag) { UIFrameWnd::SetShow(flag && status.active ? 1 : 0); }

int UIMileageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 34) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    status.active = a != 0 ? 1 : 0;
    if (status.active) {
        points = static_cast<int32_t>(b);
        grade = static_cast<int32_t>(d);
        status.points = points;
        status.grade = grade;
        // The elapsed seconds come from the server: the countdown stays within the hour.
        const int64_t left = static_cast<int64_t>(kCycleSeconds) - static_cast<int64_t>(c);
        // 600 elapsed seconds leave 3000; 4000 elapsed would leave -400 and become 0.
        secondsLeft = static_cast<int32_t>(std::clamp<int64_t>(left, 0, kCycleSeconds));
        referenceTime = tal::platform::TimeGetTime();
    }
    // Needs status.active from above: for an inactive service this same call hides the badge.
    SetShow(1);
    Invalidate();
    return 0;
}
