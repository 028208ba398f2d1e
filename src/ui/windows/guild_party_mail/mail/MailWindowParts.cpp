/*
 * Gives the mail windows one way to load pictures, build buttons, ask a question, write a chat
 * line and send a packet. Names are short file names; Picture puts the folder in front and
 * resolves the whole path through the skin.
 */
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
    // The cast gives null when the resource is of another kind, so callers must test the result
    // before drawing.
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(Picture(name).c_str()));
}

UIBitmapButton* MakeButton(UIWindow& parent, int id, int bx, int by, const char* stem) {
    // Each name goes through the skin whole.
    const ButtonPictures names = OutOverPressPictures(stem);
    return AddBitmapButton(
        parent, id, bx, by,
        {Picture(names.normal.c_str()), Picture(names.hover.c_str()), Picture(names.pressed.c_str())}, kPressableSize);
}

bool Ask(const std::string& text) {
    // Only the answer kYes counts as agreement; any other result of the box is a no.
    return UIWindowMgr::GetInstance().MessageBox(text, 2, 0, 0, 0, kMessageBoxCaption, 280, 120) == kYes;
}

void ChatLine(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kNoticeColour, 0); }

void SendRequest(const std::vector<uint8_t>& packet) {
    CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}

}  // namespace tal::mail
