/*
 * Fills a text viewer once, in OnCreate, with the guild tips from the shared store; drawing
 * afterwards paints only the frame around it. Each tip is a list of lines, and each line goes to
 * the viewer as a message of its own, wrapped at kTipWrap. The close button comes back through
 * SendMsg, which deletes the window by its id.
 */
#include "ui/windows/guild_party_mail/guild/UIGuildTipWnd.h"

#include "gamestate/GameStateHost.h"
#include "script/CTipStore.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/guild/GuildInfoControls.h"

#include <string>
#include <vector>

CTipStore& UIGuildTipWnd::GuildTips() {
    // The static is built on the first call, so the service type is read from the host once, at
    // that moment. The path function asks the host afresh each time the store calls it.
    static CTipStore tips([] {
        tal::GameStateHost& host = tal::GetGameStateHost();
        TipSources sources;
        sources.serviceType = host.GetServiceType();
        sources.localizePath = [](const std::string& path) { return tal::GetGameStateHost().LocalizePath(path); };
        return sources;
    }());
    return tips;
}

void UIGuildTipWnd::OnCreate(int w, int h) {
    viewer = new UITextViewer;
    viewer->Create(w - 15, h - 55);
    viewer->Move(10, 22);
    viewer->background = 0xFF000000 | GetColorChipGdi(2, 2);
    AddChild(viewer);
    std::vector<CTipStore::Tip> tips;
    GuildTips().GetGuildTips(tips);
    for (const CTipStore::Tip& tip : tips)
        for (const std::string& line : tip)
            viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(line.c_str()), kTipWrap);
    AddBitmapButton(*this, kCloseId, w - 50, h - 24, StemPictures(std::string(TAL_UI_FOLDER) + "btn_close"));
}

void UIGuildTipWnd::OnDraw() {
    ClearToColorKey();
    const int top = DrawTitleBar(false, MsgStr(kTitleMsg).c_str());
    DrawBody(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
}

int UIGuildTipWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == 6 && a == kCloseId) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    return 0;
}
