/*
 * Extends the multi-line edit with its own scroll bar and a count of free characters. The bar is
 * made in OnCreate and is also set as the base class's scrollBar, so both pointers name one
 * object; the methods that use it return early or skip it while it is missing.
 */
#include "ui/windows/progress_events_options/events/social/UITwitterEditCtrl3.h"

#include "ui/windows/progress_events_options/events/social/UITwitterScrollBar.h"

#include <cstdio>

void UITwitterEditCtrl3::OnCreate(int w, int h) {
    bar_ = new UITwitterScrollBar;
    bar_->Create(w - UITwitterScrollBar::kThickness, 0, 1, h);
    scrollBar = bar_;
    AddChild(bar_);
    UpdateScrollBar();
}

void UITwitterEditCtrl3::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    if (!bar_) return;
    bar_->Move(w - UITwitterScrollBar::kThickness, 0);
    bar_->Resize(bar_->width, h);
    UpdateScrollBar();
}

void UITwitterEditCtrl3::OnDraw() {
    UIEditCtrl3::OnDraw();
    char left[16];
    std::snprintf(left, sizeof left, "%d", kMaxCharacters - GetTextLength());
    DrawTextRight(width - UITwitterScrollBar::kThickness - 2, height - 13, left, 0, 0, 10, kCountColour, false);
}

void UITwitterEditCtrl3::UpdateScrollBar() {
    const int visible = VisibleLines();
    // The bar appears once the text has been scrolled away from its top.
    const bool scrolled = lineCount > visible && firstVisibleLine != 0;
    scrollBarShown = scrolled ? 1 : 0;
    if (!scrollBar) {
        if (!scrolled) firstVisibleLine = 0;
        return;
    }
    if (scrolled) {
        scrollBar->SetRange(lineCount - visible, visible, lineCount);
        scrollBar->SetPos(firstVisibleLine);
    } else {
        scrollBar->SetRange(0, visible, lineCount);
        firstVisibleLine = 0;
    }
    scrollBar->Invalidate();
}

void UITwitterEditCtrl3::SetBarBackground(uint32_t colour) {
    if (!bar_) return;
    bar_->background = colour;
    bar_->Invalidate();
}
