/*
 * Shows one applicant and reports the leader's decision. The manager hands over a record by
 * message, and Show copies its ids and fills the controls. Accept, reject and close all arrive as
 * control messages and end in Answer, which sends the decision and then asks the manager for the
 * next request. That call either refills this same window or deletes it.
 */
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyWnd.h"

#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/guild_party_mail/recruitment/RecruitmentParts.h"
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyMgr.h"

#include <cstdio>
#include <string>

using namespace tal::recruit;

namespace {

std::string JobIconPath(unsigned long job) {
    char name[64];
    std::snprintf(name, sizeof name, "renewalparty\\icon_jobs_%lu.bmp", job);
    return std::string(TAL_UI_FOLDER) + name;
}

UITextViewer* AddViewer(UIWindow& parent, int x, int y, int w, int h, uint32_t colour) {
    auto* view = new UITextViewer;
    view->Create(w, h);
    view->Move(x, y);
    view->textColour = colour;
    parent.AddChild(view);
    return view;
}

}  // namespace

UIRequestJoinPartyWnd::UIRequestJoinPartyWnd() { windowId = kWindowId; }

void UIRequestJoinPartyWnd::OnCreate(int, int) {
    // Only a starting picture; Show replaces it with the applicant's job.
    const std::string icon = JobIconPath(4046);
    jobIcon = AddBitmapButton(*this, 0, 12, 29, KeepMissingNames(SamePictures(icon)), {25, 25});
    levelText = AddLabel(*this, "1", 16, 56, 25, 14);
    AddCaptionButton(*this, MsgStr(3489), 122, 136, kAcceptId);
    AddCaptionButton(*this, MsgStr(3490), 169, 136, kRejectId);
    defaultControlId = kAcceptId;
    requestView = AddViewer(*this, 43, 20, 167, 60, 0xFFFFFFFF);
    blockBox = new UICheckBox;
    blockBox->Create(16, 16);
    blockBox->Move(7, 81);
    AddChild(blockBox);
    const std::string folder = std::string(TAL_UI_FOLDER) + "uiadventureragency\\";
    blockBox->SetBitmaps(folder + "btn_block_on.bmp", folder + "btn_block_off.bmp");
    blockBox->SetCheckQuiet(0);
    blockNotice = AddViewer(*this, 31, 81, 182, 47, 0xFFD7C6BC);
    blockNotice->rowHeight = 15;
    blockNotice->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(MsgStr(3518).c_str()), 30);
    MakeBigCloseButton("");
}

void UIRequestJoinPartyWnd::OnDraw() {
    ClearDC(kColourKey);
    if (CBitmapRes* back = tal::ui::GetUiBitmap(AgencyPath("bg_agency_admit.bmp"))) DrawBitmap(0, 0, back, false);
    DrawTitleBar(false, MsgStr(3505).c_str());
}

void UIRequestJoinPartyWnd::Show(const JoinRequestRecord& record) {
    // The ids are copied because the record belongs to the sender and may be gone once the message
    // returns, while Answer needs them later.
    GID = record.GID;
    AID = record.AID;
    job = record.job;
    level = record.level;
    if (jobIcon) {
        const std::string icon = JobIconPath(job);
        // The same picture goes into all three states, so the icon doesn't change under the mouse.
        for (int i = 0; i < 3; ++i) jobIcon->bitmapNames[i] = icon;
        jobIcon->SetToolTip(GetGameState().GetJobName(job, -1));
    }
    if (levelText) {
        // Keeps the last four digits at most: 175 is shown as it is, 12345 as 2345. The level
        // member keeps the full value.
        const std::string shown = std::to_string(level % 10000);
        const int w = GetTextWidth(shown.c_str(), 0, 0, 12, false, false);
        levelText->SetText(shown, 0);
        // Centres the number on x 25: a text 20 pixels wide starts at 15.
        levelText->Move(25 - w / 2, 56);
    }
    if (requestView) {
        // The viewer appends text, so the previous applicant's line has to be removed first.
        requestView->ClearStrings();
        const std::string text = tal::FormatMessageText(MsgStr(3378), {record.name}, 1023);
        requestView->SendMsg(this, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(text.c_str()), 0);
        // A text of one or two rows sits lower, beside the icon's middle.
        requestView->Move(43, requestView->GetRowCount() > 2 ? 20 : 30);
    }
    InvalidateTree();
}

void UIRequestJoinPartyWnd::Answer(bool accept) {
    // A local copy whose address goes with the request below; the receiver has to read it before
    // the call returns.
    uint32_t aid = AID;
    // The box counts only on rejection; accepting with it ticked blocks no one. Blocking comes
    // before ShowNextRequest, so that further queued requests of this account are skipped.
    if (!accept && blockBox && blockBox->state == 1)
        if (UIRequestJoinPartyMgr* mgr = UIRequestJoinPartyMgr::GetInstance()) mgr->Block(aid);
    ModeRequest(kAnswerRequest, static_cast<intptr_t>(GID), accept ? 1 : 0, reinterpret_cast<intptr_t>(&aid));
    // Cleared so that a tick meant for this applicant doesn't carry over to the next one.
    if (blockBox) blockBox->SetCheckQuiet(0);
    // Must stay the last step: with an empty queue it deletes this window, and no member may be
    // used after that.
    if (UIRequestJoinPartyMgr* mgr = UIRequestJoinPartyMgr::GetInstance()) mgr->ShowNextRequest();
}

int UIRequestJoinPartyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgShow) {
        // A message without a record is accepted and changes nothing.
        if (a) Show(*reinterpret_cast<const JoinRequestRecord*>(a));
        return 0;
    }
    if (msg == 6) {
        if (a == kAcceptId || a == kRejectId) {
            Answer(a == kAcceptId);
            return 0;
        }
        // Closing counts as a rejection, so the applicant still gets an answer and a ticked block
        // box takes effect.
        if (a == kCloseId) return SendMsg(this, 6, kRejectId);
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
