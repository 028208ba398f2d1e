/*
 * Shows which queue the player waits in and two counts, which SetInfo hands over and GetInfo gives
 * back. SetInfo keeps the raw values and the formatted lines, then rewrites the text view if there
 * is one. The two buttons differ in effect: one asks the manager to leave the queue and keeps the
 * window open, the other deletes the window and leaves the waiting as it is.
 */
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueStandByWnd.h"

#include "foundation/MessageFormat.h"
#include "script/MsgStr.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/queue/EntryQueueUi.h"

namespace {

constexpr int kStandByTitleMsg = 2135;
constexpr int kStandByLineMsgs[3] = {2136, 2137, 2138};

}  // namespace

void UIEntryQueueStandByWnd::InitControls() {
    Resize(280, 120);
    tal::entryqueue::PlaceAsDialog(*this);
    MakeBaseButton();
    view = tal::entryqueue::MakeTextView(*this, 10, 22, 260, 65);
    cancelButton = tal::entryqueue::MakeButton(*this, kCancelWaitingId, "cancel_waiting", 159, 96);
    closeButton = tal::entryqueue::MakeButton(*this, kCloseOnlyId, "btn_close", 234, 96);
}

void UIEntryQueueStandByWnd::SetInfo(const std::string& name, int first, int second) {
    infoGiven = true;
    queueName = name;
    count1 = first;
    count2 = second;
    lines[0] = tal::FormatMessageText(MsgStr(kStandByLineMsgs[0]), {queueName}, 259);
    lines[1] = tal::FormatMessageText(MsgStr(kStandByLineMsgs[1]), {count1}, 259);
    lines[2] = tal::FormatMessageText(MsgStr(kStandByLineMsgs[2]), {count2}, 259);
    // Without a view the values are only stored. InitControls adds no lines itself, so it has to
    // run before SetInfo for them to appear.
    if (!view) return;
    // Each call replaces the old three lines; without the clearing they would pile up.
    view->ClearStrings();
    for (const std::string& line : lines) tal::entryqueue::AddLine(*view, line);
    Invalidate();
}

bool UIEntryQueueStandByWnd::GetInfo(std::string& name, int& first, int& second) const {
    // The caller's variables stay untouched when nothing was ever set.
    if (!infoGiven) return false;
    name = queueName;
    first = count1;
    second = count2;
    return true;
}

void UIEntryQueueStandByWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, MsgStr(kStandByTitleMsg).c_str());
    DrawBody(17, 0, nullptr);
}

int UIEntryQueueStandByWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return 0;
    RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c), static_cast<int32_t>(d));
    if (a == kCancelWaitingId) {
        // The manager closes the window once the server confirms.
        if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) queues->SendCancelWaiting();
    } else if (a == kCloseOnlyId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    }
    return 0;
}
