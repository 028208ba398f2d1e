/*
 * Replaces the base OnCreate, storing a UITadexScrollBar in scrollBar before UpdateScrollBar runs.
 */
#include "ui/windows/guild_party_mail/mail/UITadexEditCtrl3.h"

#include "ui/windows/guild_party_mail/mail/UITadexScrollBar.h"

void UITadexEditCtrl3::OnCreate(int w, int h) {
    auto* bar = new UITadexScrollBar;
    bar->Create(w - UITadexScrollBar::kArrowSize, 0, 1, h);
    scrollBar = bar;
    AddChild(bar);
    UpdateScrollBar();
}
