/*
 * Collects destination names into a list box, one row for each kAddDestination message. RowTextOf
 * turns a name into its shown text before it is added, and the raw name is not kept. Picking a row
 * starts no warp; the window only records events and closes.
 */
#include "ui/windows/progress_events_options/utility/small/UIShowWarpWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIListBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr int kWarpRandomRow = 212;
constexpr int kWarpCancelRow = 218;
constexpr int kWarpListShade = 240;

}  // namespace

std::string UIShowWarpWnd::RowTextOf(const std::string& destination) {
    // These two words are matched exactly, including case; any other name is treated as a map and
    // looked up under its rsw name.
    if (destination == "Random") return MsgStr(kWarpRandomRow);
    if (destination == "cancel") return MsgStr(kWarpCancelRow);
    return GetGameState().GetMapInfoByName(CGameState::ToRswName(destination));
}

void UIShowWarpWnd::OnCreate(int w, int h) {
    list = new UIListBox;
    // The lower limits keep the list usable in a tiny window: w = 30 would leave 6, so 20 is used.
    list->Create(std::max(20, w - 24), std::max(30, h - 50));
    list->Move(12, 20);
    list->backRed = list->backGreen = list->backBlue = kWarpListShade;
    list->selectedRow = -1;
    AddChild(list);
    AddBitmapButton(*this, kCloseId, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_close"), kPressableSize);
    defaultControlId = kEnterControl;
}

void UIShowWarpWnd::OnDraw() { DrawSysBox(0, 0, width, height); }

int UIShowWarpWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kAddDestination:
            if (a && list) list->AddString(RowTextOf(reinterpret_cast<const char*>(a)).c_str());
            return 0;
        case 18:
        case 19:
            if (list) list->SendMsg(sender, msg, a, b, c, d);
            return 0;
        case 6:
            // Every message 6 is recorded, not just the close button's, and none goes on to the
            // base class.
            RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                              static_cast<int32_t>(d));
            if (a == kCloseId) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
