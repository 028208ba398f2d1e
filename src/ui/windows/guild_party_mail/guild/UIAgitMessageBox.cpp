/*
 * Shows a text over OK and Cancel and turns OK into the castle's first request. Setup builds the
 * controls, then SendMsg handles button events using the castleId held by the box. The box closes
 * on either button, even when the id is refused and merely logged.
 */
#include "ui/windows/guild_party_mail/guild/UIAgitMessageBox.h"

#include "foundation/Log.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/guild/GuildCastles.h"
#include "ui/windows/guild_party_mail/guild/GuildInfoControls.h"

// Sizes follow w and h: at 300 x 200 the viewer is 280 x 145 and ends at y 167, above the buttons
// at y 176.
void UIAgitMessageBox::Setup(const std::string& text, int w, int h) {
    Create(w, h);
    viewer = new UITextViewer;
    viewer->Create(w - 20, h - 55);
    viewer->Move(10, 22);
    viewer->background = 0xFF000000 | GetColorChipGdi(2, 2);
    AddChild(viewer);
    viewer->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), w / 6);
    const std::string folder = TAL_UI_FOLDER;
    AddBitmapButton(*this, kOkId, w - 92, h - 24, StemPictures(folder + "btn_ok"));
    AddBitmapButton(*this, kCancelId, w - 46, h - 24, StemPictures(folder + "btn_cancel"));
}

void UIAgitMessageBox::OnDraw() {
    ClearToColorKey();
    const int top = DrawTitleBar(false, MsgStr(kTitleMsg).c_str());
    DrawBody(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
}

int UIAgitMessageBox::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Messages other than 6 stop here and never reach the base class, so its default handling
    // cannot close the box.
    if (msg != 6) return kCancelId;
    RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                      static_cast<int32_t>(d));
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (a == kOkId) {
        if (tal::guildinfo::IsSendableCastleId(castleId))
            tal::ui::GameModeMsg(kFirstRequest, castleId);
        else
            tal::Logf("castle box: castle %d cannot be named in a request", castleId);
        // Removal comes last because the request and the log line still read castleId.
        mgr.RemoveWindow(this);
    } else if (a == kCancelId) {
        mgr.RemoveWindow(this);
    }
    return kCancelId;
}
