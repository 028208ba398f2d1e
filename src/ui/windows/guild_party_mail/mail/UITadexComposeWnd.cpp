/*
 * Lets the player write a mail with a receiver, title, body, money and attached items.
 * CheckRecipient sends the typed name to be checked; SetRecipientInfo swaps in the confirmed name
 * and fills the code text that BuildSendRecord demands. Items are reserved in the game state, not
 * here: drags become attach or detach messages to the game mode, and Rebuild copies the reserved
 * items back for drawing. Send passes a finished record to the game mode. OnCreate must run before
 * the receiver and send methods, which use the child controls without testing them.
 */
#include "ui/windows/guild_party_mail/mail/UITadexComposeWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "foundation/ByteWriter.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexEditCtrl3.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint16_t kComposeCheckRequest = 0x0A13;
constexpr int kComposeNameField = 24;
constexpr int kComposeModeSend = 192, kComposeModeAttach = 195, kComposeModeDetach = 294, kComposeModeEndDrag = 18;
constexpr int kComposeItemWindow = 12, kComposeShowItem = 24;
constexpr int kComposeCountWindowPurpose = 13;
constexpr int kComposeAttachmentDrag = 15;
constexpr int kComposeTitleStrip = 16;
constexpr uint32_t kComposeLineColour = 0x0064FFFF;
constexpr uint32_t kComposeLinkRefusedColour = 0x000000FF;
constexpr uint32_t kComposeTagColour = 0xD630A9;
constexpr int kComposeSlotX = 26, kComposeIconX = 30, kComposeSlotStep = 34, kComposeSlotY = 319,
              kComposeIconY = 309, kComposeIconSize = 24;

std::string ComposePicture(const char* name) {
    return std::string(TAL_UI_FOLDER "basic_interface\\tadexsystem\\renewal\\") + name;
}

void ComposeChat(int message, uint32_t colour = kComposeLineColour) {
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), colour);
}

void ComposeBitmap(UIWindow& window, int bx, int by, const char* name) {
    if (CBitmapRes* bitmap = tal::ui::GetUiBitmap(ComposePicture(name))) window.DrawBitmap(bx, by, bitmap, true);
}

bool ComposeHasLink(const std::string& text) {
    const CTagMgr* tags = CTagMgr::GetInstance();
    return tags && tags->HasLinkTag(text);
}

std::string WithSeparators(int64_t value) {
    char buffer[32];
    return FormatThousands64(value, buffer, sizeof buffer);
}

UIEditCtrl_Custom* ComposeEdit(UIWindow& parent, int w, int h, int ex, int ey, int maxLength) {
    auto* edit = new UIEditCtrl_Custom;
    edit->Create(w, h);
    edit->Move(ex, ey);
    edit->maxLength = maxLength;
    parent.AddChild(edit);
    return edit;
}

UIStaticText* ComposeLabel(UIWindow& parent, int w, int lx, int ly) {
    auto* label = new UIStaticText;
    label->Create(w, 16);
    label->Move(lx, ly);
    label->SetTextColor(198, 40, 40);
    label->SetFont(0, 11, 0, 0);
    label->SetShow(0);
    parent.AddChild(label);
    return label;
}

}  // namespace

// Two percent of the money plus a fixed charge per item, rounded down. Multiplying before dividing
// keeps the fraction as long as possible: 150 gives 300 / 100 = 3, where dividing first would give
// 2.
int64_t UITadexComposeWnd::ComputeFee(int64_t amount, int attachedItems) {
    return kItemFee * attachedItems + amount * 2 / 100;
}

// Text that is not all digits counts as 0, so a sign or a letter in the field cannot yield a
// negative or partial amount.
int64_t UITadexComposeWnd::ParseAmount(std::string text) {
    if (!CGameState::IsDigitText(text)) return 0;
    return std::strtoll(text.c_str(), nullptr, 10);
}

// The newest compose window registers itself with the window manager; DragAndDrop later compares
// against this pointer.
UITadexComposeWnd::UITadexComposeWnd() { UIWindowMgr::GetInstance().mailComposeWnd = this; }

UITadexComposeWnd::~UITadexComposeWnd() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The pointer is cleared only if it still names this window, so that closing an older one does
    // not unregister its successor.
    if (windows.mailComposeWnd == this) windows.mailComposeWnd = nullptr;
    delete itemTags;
}

void UITadexComposeWnd::OnCreate(int, int) {
    MakeBaseButton();
    MakeCloseButton("");

    recipientEdit = ComposeEdit(*this, 150, 18, 8, 26, 50);
    recipientEdit->SetBackColor(255, 255, 255);
    recipientEdit->SetFrameColor(166, 166, 166);
    recipientEdit->SetTextColor(49, 49, 49, -1);

    // Lies exactly over recipientEdit and starts hidden. SetRecipientInfo shows this one and hides
    // the other, so the name appears to become read-only in place.
    confirmedEdit = ComposeEdit(*this, 150, 18, 8, 26, 50);
    // Drawn 30 lower while disabled: the field shows (242, 242, 242).
    confirmedEdit->SetBackColor(272, 272, 272);
    confirmedEdit->SetFrameColor(166, 166, 166);
    confirmedEdit->SetTextColor(15, 51, 149, -1);
    confirmedEdit->disabled = 1;
    confirmedEdit->SetShow(0);

    ButtonPictures checkPictures = OutOverPressPictures(ComposePicture("btn_confirm_id_empty"));
    // There is no separate disabled picture, so the pressed one stands in for it; the text style
    // for state 3 greys the caption as well.
    checkPictures.disabled = checkPictures.pressed;
    checkButton = AddBitmapButton<UIBmpTextButton>(*this, kCheckId, 162, 26, checkPictures, kPressableSize);
    checkButton->SetCaption(MsgStr(3545));
    checkButton->styles = {{0, UIBmpTextButton::kCentred, UIBmpTextButton::kCentred, 12, 0, 0x313131, false},
                           {1, UIBmpTextButton::kCentred, UIBmpTextButton::kCentred, 12, 0, 0x313131, false},
                           {2, UIBmpTextButton::kCentred, UIBmpTextButton::kCentred, 12, 1, 0x313131, false},
                           {3, UIBmpTextButton::kCentred, UIBmpTextButton::kCentred, 12, 0, 0xC2C2C2, false}};

    levelText = ComposeLabel(*this, 256, 172, 25);
    jobText = ComposeLabel(*this, 256, 172, 37);
    codeText = ComposeLabel(*this, 253, 172, 49);

    titleEdit = ComposeEdit(*this, 155, 14, 6, 50, 50);
    titleEdit->SetText("TITLE");

    bodyEdit = new UITadexEditCtrl3;
    bodyEdit->Create(267, 192);
    bodyEdit->Move(15, 81);
    bodyEdit->maxLength = kBodyMaxLength;
    bodyEdit->SetBackColor(189, 206, 247);
    bodyEdit->SetTextColor(49, 49, 49, -1);
    bodyEdit->windowId = kBodyId;
    AddChild(bodyEdit);
    UIWindowMgr::GetInstance().SetFocus(bodyEdit);

    moneyEdit = new UIEditCtrl_Currency;
    moneyEdit->Create(84, 14);
    moneyEdit->Move(45, 348);
    moneyEdit->maxLength = 13;
    moneyEdit->SetText("0");
    AddChild(moneyEdit);

    sendButton = new UIBasicButton;
    sendButton->SetCaption(70, MsgStr(3544).c_str());
    sendButton->windowId = kSendId;
    sendButton->Move(226, 376);
    AddChild(sendButton);
    // Items may already be reserved in the game state when the window opens, so the slots are
    // filled from there at once.
    Rebuild();
}

int64_t UITadexComposeWnd::Amount() const { return moneyEdit ? ParseAmount(moneyEdit->GetText()) : 0; }

void UITadexComposeWnd::OnProcess() {
    if (moneyEdit && moneyEdit->HasFocus()) moneyEdit->OnProcess();
}

void UITadexComposeWnd::OnDraw() {
    const CGameState& state = GetGameState();
    const int64_t florin = state.m_identity.money;
    ClearDC(0xFF00FF);
    ComposeBitmap(*this, 0, 0, "bg_tadex_read.bmp");
    if (confirmedEdit && confirmedEdit->shown) ComposeBitmap(*this, 161, 21, "bg_id_balloon.bmp");

    char number[32];
    std::snprintf(number, sizeof number, "/ %d", kBodyMaxLength);
    TextOut(261, 276, number, 0, 0, 10, 0xD66E44, false, false);
    std::snprintf(number, sizeof number, "%d", bodyEdit ? bodyEdit->GetTextLength() : 0);
    DrawTextRight(258, 276, number, 0, 0, 10, 0xD66E44, false);

    ComposeBitmap(*this, 199, 305, "bg_weight.bmp");
    TextOut(245, 316, MsgStr(3035).c_str(), 0, 0, 11, 0x737373, false, false);
    std::snprintf(number, sizeof number, "%d", state.m_mailAttachments.word);
    DrawTextRight(244, 316, number, 0, 0, 11, 0x737373, false);

    FillBox(35, 347, 95, 16, 0xFFFFFF);
    DrawRect(35, 347, 95, 16, 0xA6A6A6);
    ComposeBitmap(*this, 19, 342, "icon_florin.bmp");
    TextOut(135, 350, "/", 0, 0, 11, 0x737373, false, false);
    const std::string held = WithSeparators(florin) + " Florin";
    TextOut(144, 350, held.c_str(), 0, 0, 11, 0x737373, true, false);

    ComposeBitmap(*this, 9, 377, "bg_tax.bmp");
    const int64_t amount = Amount();
    // Computed on each draw from the money field and the reserved items, so typing or attaching
    // needs no update call of its own. The drawing code below depends on this fresh value.
    fee = ComputeFee(amount, state.CountReservedItems());
    const std::string feeText = WithSeparators(fee);
    DrawTextRight(104, 382, feeText.c_str(), 0, 0, 11, amount + fee > florin ? 0x4E71CF : 0x000000, false);
    if (moneyEdit && !moneyEdit->GetText().empty()) {
        const bool over = amount > florin || amount + fee > florin;
        // The colour is set only when it has to change. Red is in the low byte of textColour,
        // which is why (255, 0, 0) is compared as 0x0000FF.
        if (moneyEdit->textColour != (over ? 0x0000FFu : 0u)) moneyEdit->SetTextColor(over ? 255 : 0, 0, 0, -1);
    }

    // All slots are painted empty first; the filled ones are then drawn over them from the left.
    for (int i = 0; i < kMaxAttachments; ++i)
        ComposeBitmap(*this, kComposeSlotX + kComposeSlotStep * i, kComposeSlotY, "shadow_item_off.bmp");
    int slot = 0;
    for (const ItemInfo& item : attachments) {
        ComposeBitmap(*this, kComposeSlotX + kComposeSlotStep * slot, kComposeSlotY, "shadow_item_on.bmp");
        const int ix = kComposeIconX + kComposeSlotStep * slot;
        // The icon style follows the fee alone: a fee above the held money switches to the other
        // drawing call, even if no money is being sent.
        if (fee <= florin)
            DrawItemIconWithCount(ix, kComposeIconY, item, false, false);
        else
            DrawItemIconScaled(1, ix, kComposeIconY, item, item.identified != 0, false);
        ++slot;
    }

    // The body may have been edited since the last draw, so its lines and text are handed over
    // before BuildText runs. Once no tag is left the helper is deleted and the pointer reset, and
    // AddItemTag makes a new one when it is next needed.
    if (itemTags && bodyEdit) {
        itemTags->SetLines(bodyEdit->lines);
        itemTags->SetSourceText(bodyEdit->GetText(), bodyEdit->width);
        itemTags->BuildText();
        if (itemTags->syncedTagCount == 0) {
            delete itemTags;
            itemTags = nullptr;
        }
    }
}

// Finds the attachment under the mouse, or returns an empty item. Slots start 34 apart and are 24
// wide, so px 70 falls in slot 1 (64 to 88) while px 60 is in the gap before it. hitSlot is
// written for each slot tried, including those that miss, so it is meaningful only when an item
// comes back.
ItemInfo UITadexComposeWnd::HitTestAttachment(int px, int py) {
    ItemInfo none;
    if (py < kComposeIconY || py > kComposeIconY + kComposeIconSize || px < kComposeIconX || px > 190) return none;
    for (size_t n = 0; n < attachments.size(); ++n) {
        const int left = kComposeIconX + kComposeSlotStep * static_cast<int>(n);
        hitSlot = static_cast<int32_t>(n);
        if (px > left && px < left + kComposeIconSize) return attachments[n];
    }
    return none;
}

void UITadexComposeWnd::OnLBtnDown(int px, int py) {
    if (py < kComposeTitleStrip) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    const ItemInfo item = HitTestAttachment(px, py);
    // An index of 0 stands for no item here, which is what a miss returns.
    if (item.index == 0) return;
    if (tal::ui::DragHost* host = tal::ui::GetDragHost())
        host->BeginDragItem(kComposeAttachmentDrag, item, item.count, -1);
}

void UITadexComposeWnd::OnMouseHover(int px, int py) {
    const ItemInfo item = HitTestAttachment(px, py);
    if (item.itemId.empty() || item.itemId == "0") return;
    std::string text = item.GetDisplayName();
    if (item.identified && item.optionCount > 0)
        text = tal::FormatMessageText(MsgStr(2600), {text, item.optionCount});
    // Places the balloon above the slot just hit: slot 2 gives x 30 + 68 = 98. ToScreen then turns
    // both window coordinates into screen ones in place.
    int sx = kComposeIconX + kComposeSlotStep * hitSlot, sy = 290;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode())
        mode->ShowBalloonText(text, sx, sy, CGameState::GetItemNameColor(item), 0);
}

void UITadexComposeWnd::OnRBtnDown(int px, int py) {
    const ItemInfo item = HitTestAttachment(px, py);
    if (item.index == 0) return;
    // The message carries the address of a local copy, which is valid only until SendMsg returns.
    if (UIWindow* info = UIWindowMgr::GetInstance().MakeWindow(kComposeItemWindow))
        info->SendMsg(this, kComposeShowItem, reinterpret_cast<intptr_t>(&item));
}

void UITadexComposeWnd::DragAndDrop(int px, int py, void* dragRecord) {
    // Only the registered compose window takes items; another instance leaves the drop to the base
    // class.
    if (UIWindowMgr::GetInstance().mailComposeWnd != this) {
        UIFrameWnd::DragAndDrop(px, py, dragRecord);
        return;
    }
    UIDragRecord* drag = tal::ui::GameModeDragRecord();
    if (!drag || drag->sourceKind != UIDragRecord::kInventory) {
        tal::ui::GameModeMsg(kComposeModeEndDrag);
        return;
    }
    // A stack asks for a count first. A single item needs no question and goes straight to the
    // attach message.
    if (drag->count > 1)
        tal::ui::AskItemCount(this, kComposeCountWindowPurpose, drag->count);
    else
        SendMsg(this, kMsgAddDragged);
}

void UITadexComposeWnd::SetRecipientName(const std::string& name) {
    if (recipientEdit) recipientEdit->SetText(name.c_str());
}

// Switches the window to a confirmed receiver: the labels appear, the typed field and check button
// go away, and the confirmed name takes their place. The code text set here is also what
// BuildSendRecord tests to see that a receiver was confirmed. The typed name is hidden but not
// cleared.
void UITadexComposeWnd::SetRecipientInfo(uint32_t characterId, int job, int level, const std::string& name) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Lv%d", level);
    levelText->SetTextFitOrClip(buffer, 0);
    const char* jobName = GetGameState().GetJobName(job, -1);
    // Two job ids take their name from the message table instead of the job table. A job without a
    // name leaves the label empty, since building a string from null is not allowed.
    jobText->SetTextFitOrClip(job == 4046 || job == 4225 ? MsgStr(3388) : std::string(jobName ? jobName : ""), 0);
    codeText->SetTextFitOrClip(CGameState::NumberToDigitCode(characterId), 0);
    levelText->SetShow(1);
    jobText->SetShow(1);
    codeText->SetShow(1);
    recipientId = static_cast<int32_t>(characterId);
    recipientEdit->SetShow(0);
    checkButton->SetShow(0);
    checkButton->SetEnabled(false);
    confirmedEdit->SetShow(1);
    confirmedEdit->SetText(name.c_str());
    Invalidate();
}

void UITadexComposeWnd::AddItemTag(const ItemInfo& item) {
    if (!bodyEdit) return;
    if (!itemTags) itemTags = new UIItemTagOnMail(this, bodyEdit);
    const std::string name = item.GetDisplayName();
    // Asked before the body changes, so a refused tag leaves the text as it was. After this the
    // caption is built from the current body text, written back, and only then is the tag itself
    // added.
    if (!itemTags->CanAddTag(name, bodyEdit->width)) return;
    itemTags->SetSourceText(bodyEdit->GetText(), bodyEdit->width);
    bodyEdit->SetText(itemTags->MakeTagCaption(name).c_str());
    bodyEdit->MoveCaretToEnd();
    itemTags->AddItemTag(item, kComposeTagColour);
}

void UITadexComposeWnd::CheckRecipient() {
    const std::string name = recipientEdit->GetText();
    const bool link = ComposeHasLink(name);
    if (name.empty()) {
        ComposeChat(link ? 2812 : 2595);
        return;
    }
    // The packet has a fixed field of 24 bytes for the name, so at most 23 bytes are accepted,
    // which leaves room for a closing zero.
    if (name.size() >= kComposeNameField) {
        ComposeChat(2599);
        ComposeChat(link ? 2812 : 2595);
        return;
    }
    if (link) {
        ComposeChat(2812);
        return;
    }
    tal::ByteWriter w;
    w.U16(kComposeCheckRequest);
    w.FixedString(name, kComposeNameField);
    CTalConnection::GetInstance().Send(static_cast<int>(w.Size()), w.Bytes().data());
}

// Checks the mail in a fixed order and stops at the first failure, telling the player why in chat.
// The record is filled only after the last check, so on false it is unchanged.
bool UITadexComposeWnd::BuildSendRecord(SendRecord& out) {
    const int64_t florin = GetGameState().m_identity.money;
    const std::string recipient = recipientEdit->GetText();
    const std::string confirmed = confirmedEdit->GetText();
    if (recipient.empty() && confirmed.empty()) {
        ComposeChat(2595);
        return false;
    }
    const std::string title = titleEdit->GetText();
    // Lengths are in bytes, not characters; 4 and 51 are both still accepted.
    if (title.size() < 4 || title.size() > 51) {
        ComposeChat(2596);
        return false;
    }
    std::string body = bodyEdit->GetText();
    if (body.size() > 1001) {
        ComposeChat(2628);
        return false;
    }
    const int64_t amount = Amount();
    // Worked out anew instead of using the stored fee, which dates from the last draw and may be
    // behind the money field or the reserved items.
    const int64_t charge = ComputeFee(amount, GetGameState().CountReservedItems());
    if (amount > 0 && amount > florin) {
        ComposeChat(2613);
        return false;
    }
    // Reached when the money alone is affordable but the total may not be. Holding 1000 and
    // sending 990 without items costs 19 more, and 1009 is refused. The second half covers a mail
    // with no money, whose item charge must still be paid.
    if ((amount > 0 && amount + charge > florin) || (charge > 0 && charge > florin)) {
        ComposeChat(2643);
        return false;
    }
    if (codeText->fullText.empty()) {
        ComposeChat(2611);
        return false;
    }
    // The typed text is tested before the composed form can replace it below, so the markup of the
    // player's own item tags is not part of this test. A refused body is emptied.
    if (ComposeHasLink(body)) {
        bodyEdit->SetText("");
        ComposeChat(3042, kComposeLinkRefusedColour);
        return false;
    }
    if (itemTags && !itemTags->composed.empty()) body = itemTags->composed;
    out.recipientId = recipientId;
    // The confirmed name is sent, not the typed one, so it belongs to the same receiver as
    // recipientId.
    out.recipient = confirmed;
    out.title = title;
    out.body = body;
    out.money = amount;
    return true;
}

void UITadexComposeWnd::Send() {
    SendRecord record;
    // The record lives on this stack frame, so the game mode must be done with the pointer when
    // the call returns.
    if (BuildSendRecord(record)) tal::ui::GameModeMsg(kComposeModeSend, reinterpret_cast<intptr_t>(&record));
}

// Replaces the shown items with those reserved in the game state. Empty reservations are skipped,
// so positions close up: with reservations 0 and 3 filled, they become attachments 0 and 1. A
// position in this list is therefore not a reservation number.
void UITadexComposeWnd::Rebuild() {
    attachments.clear();
    const CGameState& state = GetGameState();
    for (int i = 0; i < kMaxAttachments; ++i) {
        ItemInfo item;
        state.GetReservedItem(item, i);
        if (item.count > 0) attachments.push_back(item);
    }
    Invalidate();
}

int UITadexComposeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        switch (a) {
        case kCloseId:
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        case kCheckId:
            CheckRecipient();
            return 0;
        case kSendId:
            Send();
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        }
    case kMsgRebuild:
        Rebuild();
        return 0;
    case kMsgAddDragged:
    case kMsgTakeBack: {
        UIDragRecord* drag = tal::ui::GameModeDragRecord();
        // An ended drag attaches nothing.
        if (msg == kMsgAddDragged && (!drag || !drag->IsActive() || drag->count < 1)) {
            tal::ui::GameModeMsg(kComposeModeEndDrag);
            return 0;
        }
        // A drag record, when there is one, wins over the arguments. Only a take-back without a
        // record uses a as the index and b as the count.
        const intptr_t index = msg == kMsgTakeBack && !drag ? a : drag ? drag->itemIndex : 0;
        const intptr_t count = msg == kMsgTakeBack && !drag ? b : drag ? drag->count : 0;
        tal::ui::GameModeMsg(msg == kMsgAddDragged ? kComposeModeAttach : kComposeModeDetach, index, count);
        // The drag ends last, after index and count have been copied out of its record and passed
        // on.
        tal::ui::GameModeMsg(kComposeModeEndDrag);
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
