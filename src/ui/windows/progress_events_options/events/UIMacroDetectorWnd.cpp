/*
 * Puts the captcha question with a countdown and sends the typed answers. StartTimer records the
 * start, the limit and the tries left; OnDraw derives the bar and clock from the time left, and
 * OnProcess asks for a repaint only when that look has changed. The picture arrives through the
 * base class, which does not show this window by itself. SendAnswer serves both the send button
 * and message 0.
 */
#include "ui/windows/progress_events_options/events/UIMacroDetectorWnd.h"

#include "app/CLanguage.h"
#include "foundation/MessageFormat.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/AntiBotRequests.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kDetectorGrey = 0xC6C6C6;
constexpr uint32_t kDetectorBar = 0x0000FF;
constexpr uint32_t kDetectorNotice = 0x2323FF;
constexpr uint32_t kDetectorClock = 0xFF2323;
constexpr int kEscMenuWindow = 155;
constexpr int kWarpChoiceWindow = 39;

}  // namespace

UIMacroDetectorWnd::UIMacroDetectorWnd() : UICaptchaImageWnd(false) {
    // Nothing may stand between the player and the question.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(kEscMenuWindow);
    windows.DeleteWindow(kWarpChoiceWindow);
}

void UIMacroDetectorWnd::OnCreate(int, int) {
    MakeImageControl(60, 159);

    answerEdit = new UIEditCtrl;
    answerEdit->Create(200, 16);
    answerEdit->Move(45, 262);
    answerEdit->maxLength = static_cast<int32_t>(tal::antibot::kAnswerBytes);
    answerEdit->borderless = 0;
    answerEdit->SetBackColor(255, 255, 255);
    answerEdit->SetFrameColor(125, 125, 125);
    answerEdit->SetTextColor(0, 0, 0, -1);
    AddChild(answerEdit);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.m_macroAnswerEdit = answerEdit;
    windows.SetFocus(answerEdit);

    sendButton = AddBitmapButton(*this, kSendId, 253, 261, StemPictures(TAL_UI_FOLDER "btn_get"), kPressableSize);
}

int32_t UIMacroDetectorWnd::TimeLeft(uint32_t now) const {
    // Worked in 64 bits so that a passed deadline gives a negative number, which becomes 0;
    // unsigned 32-bit arithmetic would wrap to a huge one. Started at 1,000 with a limit of
    // 60,000, at 11,000 there are 50,000 ms left.
    const int64_t left = static_cast<int64_t>(startTime) + currentLimit - now;
    return static_cast<int32_t>(std::max<int64_t>(0, left));
}

void UIMacroDetectorWnd::StartTimer(int tries, int32_t limitMs) {
    // Only a question put again says so.
    if (noticeSet) notice = tal::FormatMessageText(MsgStr(kRetryMsg), {tries});
    triesLeft = tries;
    noticeTime = startTime = tal::platform::TimeGetTime();
    // Set after the test above, so the first call leaves the notice empty and later calls fill it.
    noticeSet = true;
    // Kept from the first call: after a first limit of 60,000 ms, a second one of 30,000 starts
    // the bar at 110 of its 220 pixels.
    if (totalTime == 0) totalTime = limitMs;
    currentLimit = limitMs;
    Invalidate();
}

void UIMacroDetectorWnd::OnDraw() {
    ClearDC(0xFFFFFF);
    DrawTitleBar(false, "");
    DrawButtonBar(0, width, 1);
    FillBox(0, 16, width, height - 36 - 16, 0xFFFFFF);
    DrawRect(0, 16, width, height - 36 - 16, kDetectorGrey);
    int line = 28;
    for (int message : {2883, 2884, 2885}) {
        TextOut(25, line, MsgStr(message).c_str(), 0, 0, 12, 0, false, false);
        line += 17;
    }
    if (!notice.empty()) TextOut(25, 82, notice.c_str(), 0, 0, 12, kDetectorNotice, false, false);
    FillBox(59, 158, 222, 92, kDetectorGrey);
    FillBox(60, 97, 220, 30, kDetectorGrey);
    const int32_t left = TimeLeft(tal::platform::TimeGetTime());
    // Stored before the early return, so an expired countdown is remembered as -1 and OnProcess
    // stops asking for repaints.
    drawnCountdown = CountdownLook(left);
    if (left <= 0 || totalTime <= 0) return;
    const int barWidth = BarWidth(left);
    FillBox(60, 97, barWidth, 30, kDetectorBar);
    const int32_t seconds = left / 1000;
    char clock[32];
    // 125,000 ms left is 125 seconds, drawn as 2 minutes and 5 seconds; the fields are padded with
    // spaces, not zeros.
    std::snprintf(clock, sizeof clock, "%2d : %2d", seconds / 60, seconds % 60);
    DrawTextRight(280, 138, clock, 0, 0, 13, kDetectorClock, false);
    const std::string tries = tal::FormatMessageText(MsgStr(kTriesMsg), {triesLeft});
    TextOut(60, 138, tries.c_str(), 0, 0, 13, kDetectorNotice, false, false);
}

int UIMacroDetectorWnd::BarWidth(int32_t left) const {
    // The product is 64-bit because 220 times a limit of some 9.8 million ms would overflow 32
    // bits. The cap matters when a later limit is longer than the first. Callers must have checked
    // that totalTime is above 0.
    return static_cast<int>(std::min<int64_t>(220, int64_t{220} * left / totalTime));
}

int64_t UIMacroDetectorWnd::CountdownLook(int32_t left) const {
    if (left <= 0 || totalTime <= 0) return -1;
    // Width in the high half, seconds in the low half, so one comparison covers both. With 45,500
    // of 60,000 ms left that is width 166 and 45 seconds.
    return int64_t{BarWidth(left)} << 32 | static_cast<uint32_t>(left / 1000);
}

void UIMacroDetectorWnd::OnProcess() {
    const uint32_t now = tal::platform::TimeGetTime();
    // The unsigned difference stays right when the millisecond clock wraps past zero.
    if (!notice.empty() && now - noticeTime >= kNoticeMs) {
        notice.clear();
        Invalidate();
    }
    // The bar shrinks by a pixel about every quarter second and the clock
    // by a second: repainting in between would draw the same picture.
    if (CountdownLook(TimeLeft(now)) != drawnCountdown) Invalidate();
}

void UIMacroDetectorWnd::SendAnswer() {
    const std::string answer = answerEdit ? answerEdit->GetText() : std::string();
    // StartTimer does not clear lastAnswer, so repeating the previous answer after a retry sends
    // nothing.
    if (answer.empty() || answer == lastAnswer) return;
    tal::antibot::Send(tal::antibot::BuildAnswer(answer));
    lastAnswer = answer;
    ActiveLanguage().ClearInput();
}

int UIMacroDetectorWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 0 || (msg == 6 && a == kSendId)) {
        SendAnswer();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
