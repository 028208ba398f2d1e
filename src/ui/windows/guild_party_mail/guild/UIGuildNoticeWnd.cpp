/*
 * Builds the guild notice form from the shared guild roster and turns it back into a request when
 * the send button is pressed. The press arrives as message 6 in SendMsg, which calls Send; that
 * reads both edit boxes, screens them with the word filter and then posts the request if the
 * player is the master. The roster's texts go into the boxes once, at creation, so a later refresh
 * message redraws the window without replacing what is being typed.
 */
#include "ui/windows/guild_party_mail/guild/UIGuildNoticeWnd.h"

#include "ui/windows/guild_party_mail/guild/GuildModeRequest.h"

#include "gamestate/GuildRoster.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kNoticeMode = 118;
constexpr int kNoticeForbiddenMsg = 14;
constexpr const char* kNoticeBoxCaption = kMessageBoxCaption;

}  // namespace

void UIGuildNoticeWnd::OnCreate(int w, int h) {
    CreateFrame();
    AskGeneralPageIfUnknown();
    const GuildRoster& roster = GetGuildRoster();
    subjectEdit = new UIEditCtrlVarId;
    subjectEdit->Create(w - 60, 16);
    subjectEdit->UIWindow::Move(50, 66);
    subjectEdit->maxLength = 60;
    subjectEdit->SetBackColor(242, 242, 242);
    subjectEdit->windowId = kSubjectId;
    AddChild(subjectEdit);
    subjectEdit->SetText(roster.noticeSubject.c_str());
    UIWindowMgr::GetInstance().SetFocus(subjectEdit);

    textEdit = new UIEditCtrl3;
    textEdit->Create(w - 10, 156);
    textEdit->UIWindow::Move(5, 104);
    textEdit->maxLength = kMaxText;
    textEdit->SetBackColor(242, 242, 242);
    AddChild(textEdit);
    textEdit->SetText(roster.noticeBody.c_str());

    const std::string folder = TAL_UI_FOLDER;
    // Only the master's button stands where it can be pressed.
    sendButton = AddBitmapButton(*this, kSendId, roster.isMaster ? w - 46 : -200, roster.isMaster ? h - 24 : -200,
                                 StemPictures(folder + "btn_send"), kPressableSize);
}

void UIGuildNoticeWnd::OnDraw() {
    DrawFrame();
    const std::string subject = MsgStr(515) + ":";
    TextOut(5, 67, subject.c_str(), 0, 0, 12, 0, false, false);
    TextOut(5, 86, MsgStr(516).c_str(), 0, 0, 12, 0, false, false);
    // The length is read again at each draw, so a text of length 12 shows as [12/119]; a missing
    // box counts as 0.
    char counter[32];
    std::snprintf(counter, sizeof counter, "[%d/%d]", textEdit ? textEdit->GetTextLength() : 0, kMaxText);
    DrawTextRight(width - 7, 266, counter, 0, 0, 12, 0, false);
}

bool UIGuildNoticeWnd::Send() {
    const std::string subject = subjectEdit ? subjectEdit->GetText() : std::string();
    const std::string text = textEdit ? textEdit->GetText() : std::string();
    const CMannerFilter& filter = CMannerFilter::GetInstance();
    // One forbidden word in either text stops the whole notice. A true result means that the
    // filter passed, not that a request went out, since a player who is not the master gets true
    // as well.
    if (filter.ContainsWord(subject.c_str()) || filter.ContainsWord(text.c_str())) {
        UIWindowMgr::GetInstance().MessageBox(MsgStr(kNoticeForbiddenMsg), 0, 1, 0, 0, kNoticeBoxCaption);
        return false;
    }
    const GuildRoster& roster = GetGuildRoster();
    if (roster.isMaster) {
        // The request takes its texts as integers that hold raw pointers into the two local
        // strings, so they are valid only until Send returns.
        const intptr_t texts[2] = {reinterpret_cast<intptr_t>(subject.c_str()), reinterpret_cast<intptr_t>(text.c_str())};
        tal::ui::GuildModeRequest(kNoticeMode, roster.guildId, texts[0], texts[1]);
    }
    return true;
}

int UIGuildNoticeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kGuildWindow);
        return 0;
    }
    // The result of Send is not needed here: both outcomes redraw, and a refused text stays in the
    // boxes to be corrected.
    if (msg == 6 && a == kSendId) {
        Send();
        InvalidateTree();
        return 0;
    }
    if (msg == kMsgRefresh) {
        InvalidateTree();
        return 0;
    }
    return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
}
