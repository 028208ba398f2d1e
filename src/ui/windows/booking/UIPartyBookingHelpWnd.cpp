/*
 * Shows a closable window holding one text viewer, filled once in OnCreate with the text a Lua
 * function returns. If the call fails or gives an empty string, the viewer stays blank.
 */
#include "ui/windows/booking/UIPartyBookingHelpWnd.h"

#include "app/CLanguage.h"
#include "gamestate/CGameState.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

void UIPartyBookingHelpWnd::OnCreate(int w, int h) {
    MakeBaseButton();
    MakeCloseButton("");
    viewer = new UITextViewer;
    // The viewer keeps 10 pixels free at the left, right and bottom and 25 at the top: h - 35 high
    // from y 25 ends at h - 10.
    viewer->Create(w - 20, h - 35);
    viewer->Move(10, 25);
    AddChild(viewer);
    std::string help;
    if (CallLuaFunction(GetGameState().m_luaMgr.get(), "GetPartyBookingHelp", "d>s", -1, &help) && !help.empty()) {
        const std::string text = ActiveLanguage().GetCharsetTag(true) + help;
        viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), 0, 1, 1);
    }
}

void UIPartyBookingHelpWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, MsgStr(1716).c_str());
    DrawBody(17, 0, nullptr);
}

int UIPartyBookingHelpWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kCloseId) {
        // Deletion can end this object, so the handler returns without touching it again.
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
