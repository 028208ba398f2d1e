/*
 * Frames a text panel above a close button and fills the panel with one entry of the message
 * table. OnCreate builds the panel and button; a later kShowText message carries the table's
 * number and makes ShowText add a wrapped label to the panel. The panel does the scrolling, while
 * this window paints only the background and frame around it.
 */
#include "ui/windows/progress_events_options/utility/small/UINoteWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/utility/small/UINoteWnd_Scroll.h"
#include "ui/windows/progress_events_options/utility/small/UIStaticText_LF.h"

namespace {

constexpr int kNoteCloseCaption = 3045;
constexpr int kNoteCloseWidth = 60;
constexpr int kNoteLabelMargin = 13;
constexpr uint32_t kNoteWhite = 0xFFFFFF;
constexpr uint32_t kNoteFrameColour = 0xC8C8C8;
constexpr uint32_t kNotePanelColour = 0xF7F7F7;

}  // namespace

void UINoteWnd::OnCreate(int w, int h) {
    auto* close = new UIBasicButton;
    close->Create(kNoteCloseWidth, 20);
    close->SetCaption(kNoteCloseWidth, MsgStr(kNoteCloseCaption).c_str());
    close->windowId = kCloseId;
    close->Move(w - 68, h - 26);
    AddChild(close);
    // The panel's lower edge lies at 16 + h - 59 = h - 43, which leaves 17 pixels above the close
    // button at h - 26.
    panel = new UINoteWnd_Scroll(w - 35, h - 59);
    panel->Move(16, 16);
    AddChild(panel);
}

void UINoteWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawRoundBox(0, 0, width, height, kNoteWhite);
    DrawRoundBoxFrame(2, 2, width - 4, height - 4, kNoteFrameColour);
    FillBox(8, 8, width - 16, height - 38, kNotePanelColour);
}

void UINoteWnd::ShowText(int message) {
    // The panel is null until OnCreate has run; a text sent earlier is dropped.
    if (!panel) return;
    auto* label = new UIStaticText_LF;
    // The width must be set before SetText, which wraps to it and derives the label's height from
    // the lines.
    label->Create(panel->width - kNoteLabelMargin, 12);
    label->Move(0, 0);
    label->SetText(MsgStr(message));
    panel->label = label;
    panel->AddChild(label);
    if (panel->hBar) panel->hBar->SetShow(0);
    if (panel->vBar) panel->vBar->SetShow(0);
    panel->Invalidate();
    Invalidate();
}

int UINoteWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kCloseId) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    if (msg == kShowText) ShowText(static_cast<int>(a));
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
