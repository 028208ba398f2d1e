/*
 * Shows the running advertisement with an animated picture and a clock of the time since
 * registration. The constructor takes the starting time from the board, OnCreate picks one of the
 * picture sets at random, and OnProcess moves both frame and clock forward by steps, asking for a
 * redraw after each. Cancelling sends a withdrawal request, while the rewrite button opens the job
 * list window.
 */
#include "ui/windows/booking/UISeekPartyWnd.h"

#include "contents/partybooking/CPartyBookingList.h"
#include "platform/Clock.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingControls.h"
#include "ui/windows/booking/PartyBookingInfo.h"
#include "ui/windows/booking/UIJobListWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// These are the last frame numbers, not counts: set 2 runs from 0 to 17 and so has 18 pictures.
constexpr int kSeekLastFrames[UISeekPartyWnd::kPictureSets] = {5, 5, 17, 11, 11};
// "달기린" in the game's code page.
constexpr const char* kSeekSetNames[UISeekPartyWnd::kPictureSets] = {"bibibic", "bibibic", "\xB4\xDE\xB1\xE2\xB8\xB0",
                                                                     "\xB4\xDE\xB1\xE2\xB8\xB0", "boya"};
constexpr const char* kSeekRecordKind = "BOOKINGWNDINFO";
constexpr int kSeekJobListWnd = 170;

}  // namespace

using namespace tal::booking;

UISeekPartyWnd::UISeekPartyWnd() {
    windowId = kWindowId;
    // Counting from the board's registration tick lets a reopened window carry on with the time
    // instead of starting at zero.
    elapsed = tal::platform::TimeGetTime() - CPartyBookingList::GetInstance().registeredTick;
}

int UISeekPartyWnd::LastFrame(int set) { return set >= 0 && set < kPictureSets ? kSeekLastFrames[set] : 0; }

std::string UISeekPartyWnd::PictureName(int set, int frameNumber) {
    if (set < 0 || set >= kPictureSets) return {};
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, TAL_UI_FOLDER "basic_interface\\seekparty\\type_0%d\\seekparty_%s_0%d_%d.bmp",
                  set, kSeekSetNames[set], set, frameNumber);
    return buffer;
}

std::string UISeekPartyWnd::TitleText() {
    const int level = CPartyBookingList::GetInstance().bookingLevel;
    // Level 50 gives 50~65, unless the highest base level is lower; with a maximum of 99, level 90
    // gives 90~99.
    const int top = std::min(level + 15, CPartyBookingList::MaxBaseLevel());
    return MsgStr(1754) + " - " + std::to_string(level) + "~" + std::to_string(top);
}

std::string UISeekPartyWnd::ElapsedText(uint32_t elapsedMs) {
    const uint32_t seconds = elapsedMs / 1000;
    char buffer[16];
    // 3,725,000 ms are 3725 seconds and read 01:02:05. Each part stays below 60, so the text is
    // always eight characters and fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", seconds / 3600 % 60, seconds / 60 % 60, seconds % 60);
    return buffer;
}

void UISeekPartyWnd::OnCreate(int w, int h) {
    CPartyBookingList::GetInstance().seekWindowOpen = 1;
    title = MakeTitle(*this, TitleText());
    MakeCloseButton("");
    MakeMiniButton("");
    cancelButton = AddBitmapButton(*this, kCloseId, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"));
    rewriteButton = AddBitmapButton(*this, kRewriteId, w - 92, h - 24, StemPictures(TAL_UI_FOLDER "btn_rewrite"));
    pictureSet = std::rand() % kPictureSets;
    stepPeriod = kStepPeriodMs;
}

void UISeekPartyWnd::OnProcess() {
    const uint32_t now = tal::platform::TimeGetTime();
    lastInterval = now - lastStep;
    // Runs on each process call, but advances one step at most, and only once more than stepPeriod
    // has passed since the last.
    if (lastInterval <= stepPeriod) return;
    // After the last frame of the set the animation starts again at 0.
    frame = frame < LastFrame(pictureSet) ? frame + 1 : 0;
    elapsed += stepPeriod;
    lastStep = now;
    Invalidate();
}

void UISeekPartyWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, "");
    FillBox(0, 17, width, height - 38, GetColorChipGdi(2, 2));
    if (!minimised) {
        const std::string name = PictureName(pictureSet, frame);
        // A picture that is not in the resources is skipped, leaving the plain body for that
        // frame.
        if (CResMgr::GetInstance().Exists(name.c_str()))
            if (CBitmapRes* picture = tal::ui::GetUiBitmap(name)) DrawBitmap(1, 18, picture, true);
    }
    DrawButtonBar(2, 0, 1);
    const std::string clock = ElapsedText(elapsed);
    // Drawn outside the minimised check, so the clock stays in view when the picture is hidden.
    TextOut(10, height - 20, clock.c_str(), 0, 0, 12, 0x000000, false, false);
}

void UISeekPartyWnd::StoreInfo() { StoreRecord(*this, savedInfo); }

int UISeekPartyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kCloseId) {
        // The window stays until the server answers the withdrawal.
        SendRequest(BuildWithdrawRequest());
        UIWindowMgr::GetInstance().DeleteWindow(kSeekJobListWnd);
        return 0;
    }
    if (msg == 6 && a == kMinimiseId) {
        ToggleMinimised(*this, minimised, fullHeight, kMinimisedHeight);
        // The buttons are placed from the bottom edge, so they have to be moved again once
        // ToggleMinimised has changed the height.
        if (cancelButton) cancelButton->Move(width - 46, height - 24);
        if (rewriteButton) rewriteButton->Move(width - 92, height - 24);
        return 0;
    }
    if (msg == 6 && a == kRewriteId) {
        // MakeWindow returns a general window; the cast gives null if there is none or it is
        // another type, and the job boxes are then left alone.
        if (auto* jobs = dynamic_cast<UIJobListWnd*>(UIWindowMgr::GetInstance().MakeWindow(kSeekJobListWnd)))
            jobs->MakeJobChecks();
        return 0;
    }
    if (msg == 34) {
        AttachRecord(*this, savedInfo, a, kSeekRecordKind);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
