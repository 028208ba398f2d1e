/*
 * Builds and paints the frame around a clan page. CreateCommonControls adds the caption and close
 * button, while OnDraw fills the tab strip, title, body and button bar from back to front. The
 * layout message and StoreInfo work on the same layoutInfo.
 */
#include "ui/windows/guild_party_mail/recruitment/UIClanWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/windows/guild_party_mail/recruitment/RecruitmentParts.h"

void UIClanWnd::CreateCommonControls() {
    // tabLabel doubles as the built flag, so a repeated call adds no second caption or close
    // button.
    if (tabLabel) return;
    tabLabel = tal::recruit::AddLabel(*this, "", 3, 22, 62, 15);
    tabLabel->SetTextClipped(MsgStr(2355));
    MakeCloseButton("Ctrl+G");
}

void UIClanWnd::StoreInfo() { tal::recruit::StoreLayout(*this, layoutInfo); }

void UIClanWnd::OnDraw() {
    ClearDC(kColourKey);
    FillBox(0, 17, width, 24, GetColorChipGdi(10, 2));
    FillBox(1, 18, 64, 23, GetColorChipGdi(2, 2));
    DrawTitleBar(false, "");
    FillBox(0, 41, width, height - 41, GetColorChipGdi(14, 6));
    // One pixel narrower on each side, so the fill beneath stays visible as the side borders.
    FillBox(1, 41, width - 2, height - 41, GetColorChipGdi(2, 2));
    DrawButtonBar(0, 0, 1);
}

int UIClanWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgAttachLayout: tal::recruit::AttachLayout(*this, layoutInfo, a, kLayoutKind); return 0;
    case kMsgRefresh: InvalidateTree(); return 0;
    default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
