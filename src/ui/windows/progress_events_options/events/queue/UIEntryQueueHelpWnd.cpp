/*
 * Shows a fixed help text in a small window: creation fills a text view from consecutive messages
 * and adds one button, and pressing that button deletes the window. Nothing changes after
 * creation, so there is no state to keep up to date.
 */
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueHelpWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/queue/EntryQueueUi.h"

namespace {

constexpr int kHelpTitleMsg = 2125;
constexpr int kHelpFirstMsg = 2116;
constexpr int kHelpLineCount = 9;

}  // namespace

void UIEntryQueueHelpWnd::OnCreate(int, int) {
    Resize(280, 280);
    view = tal::entryqueue::MakeTextView(*this, 10, 22, 270, 225);
    // Reads messages 2116 to 2124, each cut to 259 bytes; 2125, the next one, is the title.
    for (int i = 0; i < kHelpLineCount; ++i) tal::entryqueue::AddLine(*view, MsgStr(kHelpFirstMsg + i).substr(0, 259));
    closeButton = tal::entryqueue::MakeButton(*this, kCloseOnlyId, "btn_close", 234, 256);
}

void UIEntryQueueHelpWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, MsgStr(kHelpTitleMsg).c_str());
    DrawBody(17, 0, nullptr);
}

int UIEntryQueueHelpWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == 6 && a == kCloseOnlyId) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    return 0;
}
