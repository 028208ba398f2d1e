/*
 * Runs the mode's balloon windows by serial number instead of by pointer. MakeBalloon hands the
 * number out, and the calls that take one look the window up again through Find, so a number whose
 * window has gone makes them do nothing or report a zero size.
 */
#include "ui/controls/ModeBalloonHost.h"

#include "ui/controls/UIBalloonText.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <new>

namespace tal::ui {

UITransBalloonText* ModeBalloonHost::Find(int balloon) {
    if (balloon == 0) return nullptr;
    auto* window = dynamic_cast<UITransBalloonText*>(FindLiveWindow(balloon));
    if (!window) return nullptr;
    const UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    const auto& listed = mgr.Windows();
    // Being alive is not enough: a window that is unlisted or already queued for removal counts as
    // gone, so nothing is moved or filled on its way out.
    if (std::find(listed.begin(), listed.end(), window) == listed.end() || mgr.IsRemovalQueued(window)) return nullptr;
    return window;
}

int ModeBalloonHost::MakeBalloon() {
    auto* balloon = new (std::nothrow) UITransBalloonText;
    // Find treats 0 as no balloon, so a failed creation needs no special handling in later calls.
    if (!balloon) return 0;
    balloon->Create(8, 8);
    UIWindowMgr::GetInstance().AddWindow(balloon);
    return balloon->serial;
}

bool ModeBalloonHost::IsBalloonShown(int balloon) { return Find(balloon) != nullptr; }

void ModeBalloonHost::BringToTop(int balloon) {
    if (UITransBalloonText* window = Find(balloon)) UIWindowMgr::GetInstance().BringToTop(window);
}

void ModeBalloonHost::FillBalloon(int balloon, const BalloonLook& look, int& w, int& h) {
    w = h = 0;
    UITransBalloonText* window = Find(balloon);
    if (!window) return;
    // The flag chooses how the text splits, so it comes first.
    window->codedText = look.codedText;
    window->SetText(look.text, look.wrapBytes);
    window->textColour = look.textColour;
    window->SetBoxColor(look.boxColour);
    // Read after SetText, because a new layout changes the window's size.
    w = window->width;
    h = window->height;
}

void ModeBalloonHost::MoveBalloon(int balloon, int x, int y) {
    if (UITransBalloonText* window = Find(balloon)) window->Move(x, y);
}

void ModeBalloonHost::RemoveBalloon(int balloon) {
    if (UITransBalloonText* window = Find(balloon)) UIWindowMgr::GetInstance().RemoveWindow(window);
}

void ModeBalloonHost::GetScreenSize(int& w, int& h) {
    const UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    w = mgr.m_screenWidth;
    h = mgr.m_screenHeight;
}

}  // namespace tal::ui
