/*
 * Shows one mail and turns its buttons into requests. OnCreate looks up the mail manager's current
 * open type and mail id and hands that record to SetMail, which fills the texts and builds the
 * body edit plus the take and reply buttons this mail calls for. The attached items arrive
 * separately: message 23 copies them from the game state, and the destructor clears them there. A
 * take button is disabled when its request goes out, and OnItemsTaken or OnMoneyTaken later hides
 * it. Drawing, hovering and right clicks share the slot constants, so OnDraw and HitSlot must
 * change together.
 */
#include "ui/windows/guild_party_mail/mail/UITadexContentsWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "gamestate/MadeGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "ui/windows/guild_party_mail/mail/MailWindowParts.h"
#include "ui/windows/guild_party_mail/mail/UITadexEditCtrl3.h"
#include "ui/windows/guild_party_mail/mail/UITadexInboxWnd.h"

#include <cstdio>

using namespace tal::mail;

namespace {

// Slots are 34 pixels apart but 32 wide; the 2 pixels between them count as no slot in HitSlot.
constexpr int kSlotStep = 34;
constexpr int kSlotX = 30, kSlotY = 309, kSlotSize = 32;
constexpr int kItemDescriptionWindow = 12;

// Without a tag manager the text comes back with its tags unexpanded.
std::string ExpandTags(const std::string& text) {
    const CTagMgr* tags = CTagMgr::GetInstance();
    return tags ? tags->ExpandMsgTags(text) : text;
}

// Does nothing when the inbox is not open; otherwise message 60 makes it redraw.
void InvalidateInbox() {
    if (UIWindow* inbox = UIWindowMgr::GetInstance().GetWindow(kInboxWindow)) inbox->SendMsg(nullptr, 60);
}

}  // namespace

UITadexContentsWnd::~UITadexContentsWnd() {
    if (CGameState* state = MadeGameState()) state->ClearMailItems();
}

void UITadexContentsWnd::OnCreate(int, int) {
    MakeBaseButton();
    MakeCloseButton("");
    // When no record is found, SetMail is skipped and the body edit, take buttons and reply button
    // stay null, which is one reason the methods below test those pointers.
    if (CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance())
        if (const CTadexSystemMgr::lcMail* record = mail->Find(mail->currentOpenType, mail->currentMailId))
            SetMail(record->sender, record->title, record->body, record->attachmentCount, record->money, record->flags);
    deleteButton = new UIBasicButton;
    deleteButton->Create(50, 20);
    deleteButton->SetCaption(50, MsgStr(3542).c_str());
    deleteButton->windowId = kDeleteId;
    deleteButton->Move(6, 376);
    AddChild(deleteButton);
}

// Meant to run once per window: each call creates new child controls and removes none from an
// earlier call.
void UITadexContentsWnd::SetMail(const std::string& newSender, const std::string& newTitle, const std::string& body,
                                 int attachmentCount, int64_t newMoney, int flags) {
    // Cuts the sender at its first zero byte. Without one, find returns npos and substr keeps the
    // whole string.
    sender = newSender.substr(0, newSender.find('\0'));
    title = newTitle;
    const CTagMgr* tags = CTagMgr::GetInstance();
    // The reply tag is taken off the raw title before ExpandTags runs, and its number is kept in
    // noReply, where 1 blocks replying.
    if (tags) {
        auto [nr, rest] = tags->StripNrTag(title);
        noReply = static_cast<uint8_t>(nr);
        title = rest;
    }
    sender = ExpandTags(sender);
    title = ExpandTags(title);

    bodyEdit = new UITadexEditCtrl3;
    bodyEdit->Create(267, 192);
    bodyEdit->Move(15, 81);
    bodyEdit->maxLength = 500;
    // Each channel is 30 below the colour 189, 206, 247, which gives 159, 176, 217.
    bodyEdit->backRed = 189 - 30;
    bodyEdit->backGreen = 206 - 30;
    bodyEdit->backBlue = 247 - 30;
    bodyEdit->textColour = 0x313131;
    bodyEdit->windowId = kBodyId;
    bodyEdit->disabled = 1;
    AddChild(bodyEdit);
    const std::string shownBody = ExpandTags(body);
    // A body holding either navigation tag is passed by message instead of SetText. The pointer
    // leads into the local shownBody, so it is good only until this function returns.
    if (shownBody.find("<NAVIL>") != std::string::npos || shownBody.find("</NAVIL>") != std::string::npos)
        bodyEdit->SendMsg(this, UIEditCtrl::kMsgNaviText, reinterpret_cast<intptr_t>(shownBody.c_str()));
    else
        bodyEdit->SetText(shownBody.c_str());
    bodyEdit->SetLinkButtonColor(0xD630A9);

    if (attachmentCount != 0) itemsButton = MakeButton(*this, kItemsId, 252, 312, "btn_receive");
    // Without money the member stays 0, so OnDraw prints no amount and no button is made.
    if (newMoney > 0) {
        money = newMoney;
        moneyButton = MakeButton(*this, kMoneyId, 252, 345, "btn_receive");
    }
    const CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance();
    // A reply button exists just for mails of open type 0 whose flags allow a reply.
    if (mail && mail->currentOpenType == 0 && !(flags & CTadexSystemMgr::kNoReply)) {
        replyButton = new UIBasicButton;
        replyButton->Create(70, 20);
        replyButton->SetCaption(70, MsgStr(3543).c_str());
        replyButton->windowId = kReplyId;
        replyButton->Move(224, 376);
        AddChild(replyButton);
    }
    // Has to come after the reply button is made, because message 106 disables that button and
    // does nothing while it is null.
    if (noReply == 1) SendMsg(this, 106);
}

// A non-zero flag disables the button. Mails without attachments have no such button, so the call
// is then ignored.
void UITadexContentsWnd::SetItemsButtonDisabled(int flag) {
    if (!itemsButton) return;
    itemsButton->disabled = flag != 0;
    itemsButton->Invalidate();
    Invalidate();
}

void UITadexContentsWnd::SetMoneyButtonDisabled(int flag) {
    if (!moneyButton) return;
    moneyButton->disabled = flag != 0;
    moneyButton->Invalidate();
    Invalidate();
}

// Hiding alone would not be enough: the disabled flag is what the kItemsId command tests before it
// sends a request. The attachments list is left as it is; message 23 refills it.
void UITadexContentsWnd::OnItemsTaken() {
    if (!itemsButton) return;
    itemsButton->shown = 0;
    itemsButton->disabled = true;
    Invalidate();
}

// Money is zeroed even without a button, since OnDraw and the kMoneyId command both go by the
// amount.
void UITadexContentsWnd::OnMoneyTaken() {
    money = 0;
    if (moneyButton) {
        moneyButton->shown = 0;
        moneyButton->disabled = true;
    }
    Invalidate();
}

void UITadexContentsWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawBitmap(0, 0, LoadPicture("bg_tadex_read.bmp"), false);
    DrawTitleBar(false, MsgStr(2727).c_str());
    TextOut(8, 29, sender.c_str(), 0, 0, 12, 0x95330F, true, false);
    TextOut(9, 52, title.c_str(), 0, 0, 12, 0x313131, false, false);
    DrawBitmap(19, 342, LoadPicture("icon_florin.bmp"), true);
    if (money > 0) {
        char number[32];
        FormatThousands64(money, number, sizeof number);
        char line[64];
        std::snprintf(line, sizeof line, "%s Florin", number);
        TextOut(50, 350, line, 0, 0, 11, 0x737373, true, false);
    }
    // All five slots get the empty shadow first, then the filled ones are painted over it. Slot 2
    // has its shadow at x 26 + 68 = 94 and its icon at 98.
    for (int i = 0; i < kSlots; ++i) DrawBitmap(26 + kSlotStep * i, 319, LoadPicture("shadow_item_off.bmp"), true);
    for (size_t i = 0; i < attachments.size() && i < kSlots; ++i) {
        const int sx = kSlotStep * static_cast<int>(i);
        DrawBitmap(26 + sx, 319, LoadPicture("shadow_item_on.bmp"), true);
        DrawItemIconWithCount(kSlotX + sx, kSlotY, attachments[i], false, false);
    }
}

int UITadexContentsWnd::HitSlot(int px, int py) const {
    // Points left of the first slot must be refused here: for px 20 the division below gives -10 /
    // 34 = 0, which would pass as slot 0.
    if (py < kSlotY || py >= kSlotY + kSlotSize || px < kSlotX) return -1;
    // For px 70 the offset is 40, so slot 1 with 6 pixels into it. For px 63 the offset is 33,
    // which lies in the gap and gives -1. A slot without an attachment also gives -1.
    const int slot = (px - kSlotX) / kSlotStep;
    if ((px - kSlotX) % kSlotStep >= kSlotSize || slot >= static_cast<int>(attachments.size())) return -1;
    return slot;
}

void UITadexContentsWnd::OnLBtnDown(int px, int py) {
    // Presses below the top 16 pixels are swallowed and do not reach the base window.
    if (py < 16) UIFrameWnd::OnLBtnDown(px, py);
}

void UITadexContentsWnd::OnMouseHover(int px, int py) {
    hitSlot = HitSlot(px, py);
    if (hitSlot < 0) return;
    // The index is within range because HitSlot has just compared it with the list's size.
    const ItemInfo& item = attachments[static_cast<size_t>(hitSlot)];
    std::string text = item.GetDisplayName();
    // The option count is added just for identified items; message 2600 must take the name and
    // then the count.
    if (item.identified && item.optionCount > 0) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, MsgStr(2600).c_str(), text.c_str(), item.optionCount);
        text = buffer;
    }
    // The balloon starts 20 pixels above the slot: slot 1 gives 64, 289 in window coordinates,
    // which ToScreen then converts in place.
    int bx = kSlotX + kSlotStep * hitSlot, by = kSlotY - 20;
    ToScreen(bx, by);
    if (CMode* current = GetModeMgr().GetCurMode())
        current->ShowBalloonText(text.c_str(), bx, by, static_cast<int>(CGameState::GetItemNameColor(item)), 0);
}

void UITadexContentsWnd::OnRBtnDown(int px, int py) {
    hitSlot = HitSlot(px, py);
    if (hitSlot < 0) return;
    // The receiver gets the address of this local copy, so the pointer holds only during the
    // SendMsg call below.
    const ItemInfo item = attachments[static_cast<size_t>(hitSlot)];
    if (UIWindow* description = UIWindowMgr::GetInstance().MakeWindow(kItemDescriptionWindow))
        description->SendMsg(this, 24, reinterpret_cast<intptr_t>(&item), 0);
}

int UITadexContentsWnd::SendMsg(UIWindow* from, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    CTadexSystemMgr* mail = CTadexSystemMgr::GetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Message 6 is a button command, with the button's id in a.
    if (msg == 6) {
        switch (a) {
            case kItemsId:
                // Nothing is sent without listed items, or again while the button is still
                // disabled from an earlier request.
                if (attachments.empty() || !mail || (itemsButton && itemsButton->disabled)) return 0;
                SendRequest(UITadexInboxWnd::BuildTakeRequest(UITadexInboxWnd::kTakeItemsRequest,
                                                              mail->currentMailId, mail->currentOpenType));
                SetItemsButtonDisabled(1);
                Invalidate();
                return 0;
            case kMoneyId:
                if (money <= 0 || !mail || (moneyButton && moneyButton->disabled)) return 0;
                SendRequest(UITadexInboxWnd::BuildTakeRequest(UITadexInboxWnd::kTakeMoneyRequest,
                                                              mail->currentMailId, mail->currentOpenType));
                SetMoneyButtonDisabled(1);
                Invalidate();
                return 0;
            case kCloseId:
                // The window goes first: the inbox ignores messages for as long as it finds a
                // contents window, so a redraw sent earlier would be lost. After the deletion just
                // locals and a free function are used, no members.
                windows.DeleteWindow(kWindowId);
                if (mail) mail->currentMailId = 0;
                InvalidateInbox();
                return 0;
            case kDeleteId: {
                if (!mail) return 0;
                const CTadexSystemMgr::lcMail* record = mail->Find(mail->currentOpenType, mail->currentMailId);
                if (!record) return 0;
                if (record->flags & (CTadexSystemMgr::kMoneyLeft | CTadexSystemMgr::kItemsLeft)) {
                    ChatLine(2612);
                    return 0;
                }
                // The mail is named again after the question: the box may outlive it.
                const int64_t mailId = mail->currentMailId;
                const int openType = mail->currentOpenType;
                if (!Ask(MsgStr(356))) return 0;
                tal::ui::GameModeMsg(kMsgDelete, static_cast<intptr_t>(mailId), openType);
                // The window may already have gone while the question was open, so it is looked up
                // again.
                if (windows.GetWindow(kWindowId)) windows.DeleteWindow(kWindowId);
                return 0;
            }
            case kReplyId:
                if (noReply != 1) tal::ui::GameModeMsg(kMsgWrite, reinterpret_cast<intptr_t>(sender.c_str()));
                return 0;
            default: return 0;
        }
    }
    if (msg == 23) {
        attachments.clear();
        // Records with a count of zero or less are skipped and do not use up a slot, so the shown
        // slots close up to the left.
        for (const ItemInfo& item : GetGameState().GetMailItems())
            if (item.count > 0 && static_cast<int>(attachments.size()) < kSlots) attachments.push_back(item);
        Invalidate();
        return 0;
    }
    if (msg == 106) {
        // SetMail sends this to its own window; a mail without a reply button needs nothing done.
        if (noReply == 1 && replyButton) {
            replyButton->disabled = true;
            replyButton->Invalidate();
        }
        return 0;
    }
    return UIFrameWnd::SendMsg(from, msg, a, b, c, d);
}
