/*
 * Offers the player entry to a queue and sends back one answer, given by a button or by the
 * countdown running out. OnProcess derives the elapsed seconds from the opening time and, at the
 * limit, sends the window the same message as a press of the decline button. Both ways end in
 * Answer, which sets a flag, tells the manager and closes the stand-by and request windows. While
 * the flag is set, OnProcess only repeats the closing.
 */
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueRequestWnd.h"

#include "contents/entryqueue/CEntryQueueMgr.h"
#include "foundation/MessageFormat.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/queue/EntryQueueUi.h"

#include <string>

namespace {

constexpr int kRequestTitleMsg = 2133;
constexpr int kRequestOfferMsg = 2126;
constexpr int kRequestCountdownMsg = 2134;
constexpr int kRequestAcceptedMsg = 2132;
constexpr uint32_t kRequestNoticeColour = 0x64FFFF;

void CloseQueueDialogs() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(CEntryQueueMgr::kStandByWnd);
    windows.DeleteWindow(CEntryQueueMgr::kRequestWnd);
}

}  // namespace

UIEntryQueueRequestWnd::UIEntryQueueRequestWnd() : openedAt(tal::platform::TimeGetTime()) {}

void UIEntryQueueRequestWnd::InitControls() {
    Resize(300, 250);
    tal::entryqueue::PlaceAsDialog(*this);
    MakeBaseButton();
    MakeCloseButton("");
    view = tal::entryqueue::MakeTextView(*this, 10, 22, 280, 305);
    const CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    const EntryQueueInfo* record = queues ? queues->current : nullptr;
    // Without a current queue an empty line takes the offer's place, so the lines below keep their
    // position.
    tal::entryqueue::AddLine(*view, record ? tal::FormatMessageText(MsgStr(kRequestOfferMsg), {record->displayName}, 259)
                                           : std::string());
    tal::entryqueue::AddLine(*view, MsgStr(2127));
    tal::entryqueue::AddLine(*view, std::string());
    for (int message : {2128, 2129, 2130, 2131}) tal::entryqueue::AddLine(*view, MsgStr(message));
    acceptButton = tal::entryqueue::MakeButton(*this, kAcceptId, "btn_ok", 209, 226);
    declineButton = tal::entryqueue::MakeButton(*this, kDeclineId, "btn_cancel", 254, 226);
    countdown = new UIStaticText;
    countdown->Create(150, 20);
    // Needs the height set by Resize above: 250 - 20 puts the countdown at y 230.
    countdown->Move(10, height - 20);
    AddChild(countdown);
    ShowCountdown();
}

void UIEntryQueueRequestWnd::ShowCountdown() {
    if (!countdown) return;
    countdown->SetText(tal::FormatMessageText(MsgStr(kRequestCountdownMsg), {SecondsLeft()}, 99), 0);
    Invalidate();
}

void UIEntryQueueRequestWnd::OnProcess() {
    if (answered) {
        // A modal box may have refused the closing: try again until it goes.
        CloseQueueDialogs();
        return;
    }
    // Whole seconds since the opening, never a drift of remainders.
    const uint32_t counted = (tal::platform::TimeGetTime() - openedAt) / kTickMs * kTickMs;
    // The text changes once a second at most. At 3450 ms counted is 3000, so the countdown shows
    // 17 and stays untouched until 4000 ms. The unsigned subtraction also holds when the clock
    // wraps past zero.
    if (counted == countedMs) return;
    countedMs = counted;
    if (CountedSeconds() >= kAnswerSeconds) {
        SendMsg(this, 6, kDeclineId);
        // Leaves at once, since the decline may already have deleted this window and ShowCountdown
        // would touch its members.
        return;
    }
    ShowCountdown();
}

void UIEntryQueueRequestWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, MsgStr(kRequestTitleMsg).c_str());
    DrawBody(17, 0, nullptr);
}

void UIEntryQueueRequestWnd::Answer(int control) {
    if (answered) return;
    // Set before anything is sent or closed, so a second press or the timeout cannot send another
    // answer.
    answered = true;
    if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance())
        queues->SendRequestAnswer(control == kAcceptId ? CEntryQueueMgr::kAccept : CEntryQueueMgr::kDecline);
    CloseQueueDialogs();
    // Only the parameter is read after the closing, no member, because the window may be gone by
    // now.
    if (control == kAcceptId) UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kRequestAcceptedMsg), kRequestNoticeColour);
}

int UIEntryQueueRequestWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return 0;
    RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c), static_cast<int32_t>(d));
    // The frame's close button does nothing more: only an answer closes the offer.
    if (a == kAcceptId || a == kDeclineId) Answer(static_cast<int>(a));
    return 0;
}
