/*
 * Shows three check boxes that mirror whisper settings in the game state. OnCreate loads each box
 * from its option, and a toggle comes back through SendMsg, which writes 0 or 1 straight into that
 * option, so there is no separate save step. The window's place lives in a layout record that
 * message 34 hands over and StoreInfo writes back.
 */
#include "ui/windows/guild_party_mail/party/UIFriendOptionWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <algorithm>

void UIFriendOptionWnd::OnCreate(int w, int) {
    OptionBlock& options = GetGameState().m_options;
    auto makeBox = [&](UICheckBox*& slot, int message, int by, int32_t value) {
        const std::string label = MsgStr(message);
        auto* box = new UICheckBox;
        // The box is as wide as its label plus 12, but at most w - 15: in a 200 pixel wide window
        // a 100 pixel label gives 112, a 190 pixel one gives 185.
        box->Create(std::min(GetTextWidth(label.c_str(), 0, 0, 12, false, false) + 12, w - 15), 12);
        box->SetBitmapsAndLabel(std::string(TAL_UI_FOLDER) + "checkbox_1.bmp", std::string(TAL_UI_FOLDER) + "checkbox_0.bmp",
                                label.c_str());
        box->UIWindow::Move(6, by);
        AddChild(box);
        // Known before its state is set: setting it reports the value back,
        // and the game state hears the value the box shows.
        slot = box;
        box->SetCheck(value ? 1 : 0);
    };
    makeBox(othersBox, kOthersMsg, 21, options.m_isShowWhisperWnd);
    makeBox(friendsBox, kFriendsMsg, 37, options.m_isShowWhisperWnd_Friend);
    makeBox(soundBox, kSoundMsg, 53, options.m_isPlayWhisperOpenSound);
    closeButton = MakeCloseButton("Alt+I");
}

void UIFriendOptionWnd::OnDraw() {
    DrawTitleBar(false, MsgStr(kTitleMsg).c_str());
    DrawBody(17, 0, nullptr);
    const int bar = DrawButtonBar(0, 0, 1);
    FillBox(0, height - bar, width, 1, 0xC0C0C0);
}

void UIFriendOptionWnd::StoreInfo() {
    // Until message 34 has delivered a record there is nowhere to write.
    if (!layoutInfo) return;
    layoutInfo->width = width, layoutInfo->height = height, layoutInfo->x = x, layoutInfo->y = y;
}

int UIFriendOptionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6: {
            if (a == kCloseId) {
                UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
                return 0;
            }
            if (a != kBoxId) return 0;
            OptionBlock& options = GetGameState().m_options;
            const int32_t value = b ? 1 : 0;
            // The boxes share one id, so the sender pointer tells which option changes.
            if (sender == othersBox) options.m_isShowWhisperWnd = value;
            if (sender == friendsBox) options.m_isShowWhisperWnd_Friend = value;
            if (sender == soundBox) options.m_isPlayWhisperOpenSound = value;
            return 0;
        }
        case 34: {
            // The pointer is kept for StoreInfo, so the record must stay alive until it is
            // replaced or the window is gone. The position is applied here, the stored size is
            // not.
            layoutInfo = reinterpret_cast<UIWndInfo*>(a);
            if (!layoutInfo) return 0;
            const UIWindowMgr& windows = UIWindowMgr::GetInstance();
            layoutInfo->Validate("FRIENDOPTIONWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
            Move(layoutInfo->x, layoutInfo->y);
            return 0;
        }
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
