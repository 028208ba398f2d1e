#include "ui/windows/guild_party_mail/mail/MailWindowParts.h"

#include "network/CConnection.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "script/UiPath.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace tal::mail {

std::string Picture(const char* name) {
    return ResolveUiPath(std::string(TAL_UI_FOLDER "basic_interface\\tadexsystem\\renewal\\") + name);
}

CBitmapRes* LoadPicture(const char* name) {
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(Picture(name).c_str()));
}

UIBitmapButton* MakeButton(UIWindow& parent, int id, int bx, int by, const char* stem) {
    auto* button = new UIBitmapButton;
    const char* suffixes[] = {"_out.bmp", "_over.bmp", "_press.bmp"};
    for (int i = 0; i < 3; ++i) button->SetBitmapName(Picture((std::string(stem) + suffixes[i]).c_str()), i);
    button->Create(std::max(button->largestWidth, 1), std::max(button->largestHeight, 1));
    button->windowId = id;
    button->Move(bx, by);
    parent.AddChild(button);
    return button;
}

bool Ask(const std::string& text) {
    return UIWindowMgr::GetInstance().MessageBox(text, 2, 0, 0, 0, kMessageBoxCaption, 280, 120) == kYes;
}

void ChatLine(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kNoticeColour, 0); }

void SendRequest(const std::vector<uint8_t>& packet) {
    CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}

}  // namespace tal::mail
