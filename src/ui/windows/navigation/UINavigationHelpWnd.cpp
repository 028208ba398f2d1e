/*
 * Fills a text viewer with a fixed list of numbered messages when the window is created, then just
 * draws the frame around it and deletes the window on the close command.
 */
#include "ui/windows/navigation/UINavigationHelpWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

// 0: a line holding one space.
constexpr int kHelpLines[] = {2241, 0, 2242, 2243, 2244, 0, 2245, 2246, 2247, 0, 2248, 0, 2249, 0, 2250,
                              0,    2251, 0, 2252, 0, 2253, 2254, 0, 2255, 2256, 0, 3216, 0, 3217, 3218};
constexpr int kHelpLineValue = 48;

}  // namespace

void UINavigationHelpWnd::OnCreate(int w, int h) {
    viewer = new UITextViewer;
    viewer->Create(w - 10, h - 27);
    viewer->Move(5, 22);
    viewer->backRed = viewer->backGreen = viewer->backBlue = 210;
    AddChild(viewer);
    for (int msg : kHelpLines) {
        // A 0 is replaced before MsgStr is asked. The string is a named local because the viewer
        // receives a bare character pointer, which must stay valid through the call.
        const std::string text = msg ? MsgStr(msg) : std::string(" ");
        viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), kHelpLineValue);
    }
    MakeCloseButton(MsgStr(2202).c_str());
}

void UINavigationHelpWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawBody(17, 0, nullptr);
    DrawTitleBar(false, MsgStr(2240).c_str());
}

int UINavigationHelpWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == 6 && a == kCloseId) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    return 0;
}
