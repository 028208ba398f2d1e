/*
 * Builds the controls the entry-queue windows have in common, so that their buttons, text views
 * and message boxes look alike and two of the windows open at the same spot. The helpers hold no
 * state: each works on the window or view passed in, and the makers return the new control for the
 * caller to keep.
 */
#include "ui/windows/progress_events_options/events/queue/EntryQueueUi.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace tal::entryqueue {

UIBitmapButton* MakeButton(UIWindow& window, int id, const std::string& stem, int x, int y) {
    // A missing picture still leaves a button to press.
    return AddBitmapButton(window, id, x, y, StemPictures(std::string(TAL_UI_FOLDER) + stem), kPressableSize);
}

void Notice(int message) { UIWindowMgr::GetInstance().MessageBox(MsgStr(message), 0, 0, 0, 0, kMessageBoxCaption, 280, 120); }

UITextViewer* MakeTextView(UIWindow& window, int x, int y, int w, int h) {
    auto* view = new UITextViewer;
    view->Create(w, h);
    view->Move(x, y);
    // The body's chip colour, opaque: the lines read as part of the window.
    view->background = GetColorChipGdi(2, 2, 0) | 0xFF000000u;
    window.AddChild(view);
    return view;
}

void AddLine(UITextViewer& view, const std::string& line) {
    view.SendMsg(nullptr, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(line.c_str()), 38);
}

void PlaceAsDialog(UIWindow& window) {
    const UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // On a 1024 x 768 screen the centred area starts at (192, 144), so the window goes to (377,
    // 324).
    window.Move((windows.GetScreenWidth() - 640) / 2 + 185, (windows.GetScreenHeight() - 480) / 2 + 180);
}

}  // namespace tal::entryqueue
