/*
 * Shows one tip at a time from a list shared by the whole program, starting at a random one.
 * Creation builds the controls, reads the start-up option and picks the first tip. The buttons and
 * the check box report through message 6; the previous and next buttons change tipIndex and call
 * ShowIndex. ShowIndex sends message 29 to the window itself, and that message fills the text
 * viewer, so another sender can show a tip the same way.
 */
#include "ui/windows/common/UITipOfTheDayWnd.h"

#include "gamestate/GameStateHost.h"
#include "script/CTipStore.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UITipboxWnd.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kTipDayTitleMsg = 174;
constexpr int kTipDayHeaderMsg = 175;
constexpr int kTipDayCheckLabelMsg = 176;
constexpr int kTipDayWrap = 38;

}  // namespace

// The list is a local static, so the host is asked for the service type on the first call and
// later calls return the same object. The path function asks for the host anew each time it runs.
CTipStore& UITipOfTheDayWnd::TipList() {
    static CTipStore list([] {
        tal::GameStateHost& host = tal::GetGameStateHost();
        TipSources sources;
        sources.serviceType = host.GetServiceType();
        sources.localizePath = [](const std::string& path) { return tal::GetGameStateHost().LocalizePath(path); };
        return sources;
    }());
    return list;
}

void UITipOfTheDayWnd::OnCreate(int w, int h) {
    AddBitmapButton(*this, kPrevId, 144, h - 24, StemPictures(TAL_UI_FOLDER "btn_back"))->SetToolTip("");
    AddBitmapButton(*this, kNextId, 189, h - 24, StemPictures(TAL_UI_FOLDER "btn_next"))->SetToolTip("");
    AddBitmapButton(*this, kCloseId, 234, h - 24, StemPictures(TAL_UI_FOLDER "btn_close"))->SetToolTip("/tip");
    viewer = new UITextViewer;
    viewer->Create(w - 20, h - 55);
    viewer->Move(10, 22);
    // The top byte is set to make the skin's colour opaque.
    viewer->background = 0xFF000000 | GetColorChipGdi(2, 2);
    AddChild(viewer);
    startupCheck = new UICheckBox;
    startupCheck->Create(12, 12);
    startupCheck->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp",
                                     MsgStr(kTipDayCheckLabelMsg).c_str());
    startupCheck->windowId = kCheckId;
    startupCheck->Move(10, h - 20);
    AddChild(startupCheck);
    defaultControlId = kPrevId;
    showAtStartup = GetShowTipsAtStartup();
    startupCheck->SetCheckQuiet(showAtStartup);
    const int count = TipList().CountTipsOfTheDay();
    if (count > 0) {
        // The remainder gives 0 to count - 1. An empty list has to be kept out, because a
        // remainder by zero is undefined; the viewer then stays empty.
        tipIndex = std::rand() % count;
        ShowIndex();
    }
}

void UITipOfTheDayWnd::ShowIndex() {
    // The message carries the address of the tip's lines, not a copy; the handler reads them
    // before it returns.
    SendMsg(this, kMsgShowTip, reinterpret_cast<intptr_t>(&TipList().GetTipOfTheDay(tipIndex)));
}

void UITipOfTheDayWnd::OnDraw() {
    ClearToColorKey();
    DrawItemWinFrame();
    DrawTitleBar(false, MsgStr(kTipDayTitleMsg).c_str());
}

int UITipOfTheDayWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgShowTip) {
        // Without a viewer or a tip the shown text stays as it is.
        if (!viewer || !a) return 0;
        viewer->ClearStrings();
        // Kept in a local so that the pointer handed to the viewer stays valid during the call.
        const std::string header = MsgStr(kTipDayHeaderMsg);
        viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(header.c_str()), kTipDayWrap);
        for (const std::string& line : *reinterpret_cast<const std::vector<std::string>*>(a))
            viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(line.c_str()), kTipDayWrap);
        Invalidate();
        return 0;
    }
    if (msg != 6) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    const int count = TipList().CountTipsOfTheDay();
    switch (a) {
        case kCloseId:
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        case kCheckId:
            showAtStartup = b ? 1 : 0;
            SetShowTipsAtStartup(showAtStartup);
            return 0;
        case kNextId:
            if (count <= 0) return 0;
            // Past the last tip it starts again at the first: with 5 tips, 4 goes to 0.
            tipIndex = tipIndex + 1 >= count ? 0 : tipIndex + 1;
            ShowIndex();
            return 0;
        case kPrevId:
            if (count <= 0) return 0;
            // Before the first tip it goes to the last: with 5 tips, 0 goes to 4.
            tipIndex = tipIndex - 1 < 0 ? count - 1 : tipIndex - 1;
            ShowIndex();
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
