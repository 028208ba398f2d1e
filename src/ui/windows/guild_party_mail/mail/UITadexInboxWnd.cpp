/*
 * Lists the mails of one open type, or the results of a search, a page at a time, and turns clicks
 * into requests. The constructor clears the manager's listReceived and asks for the list; until
 * that flag is set, OnDraw shows a notice and SendMsg lets just the close command through. OnDraw
 * also records in rows_ which mail each row shows, and ticks and row clicks read that record, so
 * they act on what was last drawn. The open type and the mails live in the shared manager, while
 * page, searchMode and the results belong to the window. While a mail is being read or written,
 * SendMsg ignores everything.
 */
#include "ui/windows/guild_party_mail/mail/UITadexInboxWnd.h"

#include "foundation/ByteWriter.h"
#include "platform/LocalTime.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "ui/windows/guild_party_mail/mail/MailWindowParts.h"

#include <algorithm>
#include <cstdio>

using namespace tal::mail;

namespace {

// The three arrays run from left to right, not by type: the first tab is type 1 with caption 3546
// at x 19, the second is type 0 and the third type 2. The fourth position belongs to the search
// tab.
constexpr int kTabTypes[3] = {1, 0, 2};
constexpr int kTabCaptions[3] = {3546, 3547, 3548};
constexpr int kTabX[4] = {19, 87, 155, 223};
constexpr int kSearchTabMsg = 3549;
// Stored as the value of both search options so that the shared kRadioId command can tell them
// from the tabs, whose values are -1 to 2.
constexpr int kSearchGroup = 306;
constexpr int kRowsTop = 121;
constexpr int kCaptionWidth = 140;
constexpr uint32_t kReadColour = 0xC8C8C8;
constexpr uint32_t kPressedColour = 0x51417E;

// May be null, so callers test the result before using it.
CTadexSystemMgr* Mail() { return CTadexSystemMgr::GetInstance(); }

std::string Expand(const std::string& text) {
    const CTagMgr* tags = CTagMgr::GetInstance();
    return tags ? tags->ExpandMsgTags(text) : text;
}

// Returns the tag's number and the text without the tag. With no tag manager the number is 0,
// which counts as replying allowed.
std::pair<int, std::string> StripNr(const std::string& text) {
    const CTagMgr* tags = CTagMgr::GetInstance();
    return tags ? tags->StripNrTag(text) : std::pair<int, std::string>{0, text};
}

// The message has to contain one int conversion, as the value is narrowed to int to match it.
std::string FormatNumber(int message, int64_t value) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, MsgStr(message).c_str(), static_cast<int>(value));
    return buffer;
}

// The message has to contain one string conversion; the result is cut at 511 characters.
std::string FormatText(int message, const std::string& text) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, MsgStr(message).c_str(), text.c_str());
    return buffer;
}

bool ContentsOrComposeOpen() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    return windows.GetWindow(kComposeWindow) || windows.GetWindow(kContentsWindow);
}

void CloseContents() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kContentsWindow)) windows.DeleteWindow(kContentsWindow);
}

}  // namespace

UITadexInboxWnd::UITadexInboxWnd() {
    // Cleared before the request goes out, so a list left from an earlier opening is not shown as
    // current.
    if (CTadexSystemMgr* mail = Mail()) mail->listReceived = 0;
    SendOwn(BuildListRequest(kOpenRequest));
}

// Writes the request id and then the highest mail id held for types 0, 2 and 1. That order is part
// of the packet and differs from the order of the tabs. Without a manager each id is 0.
std::vector<uint8_t> UITadexInboxWnd::BuildListRequest(uint16_t id) {
    CTadexSystemMgr* mail = Mail();
    tal::ByteWriter w;
    w.U16(id);
    for (int type : {0, 2, 1}) w.I64(mail ? mail->HighestId(type) : 0);
    return w.Bytes();
}

// Also used by the window that shows a single mail, so a change to this layout affects both.
std::vector<uint8_t> UITadexInboxWnd::BuildTakeRequest(uint16_t id, int64_t mailId, int openType) {
    tal::ByteWriter w;
    w.U16(id);
    w.I64(mailId);
    w.U8(static_cast<uint8_t>(openType));
    return w.Bytes();
}

void UITadexInboxWnd::SendOwn(const std::vector<uint8_t>& packet) { SendRequest(packet); }

void UITadexInboxWnd::OnCreate(int, int) {
    if (CTadexSystemMgr* mail = Mail()) mail->PurgeDeleted();
    MakeBaseButton();
    MakeCloseButton("");
    MakeControls();
}

void UITadexInboxWnd::MakeControls() {
    // Without a manager type 0 is taken as the selected one.
    const int current = Mail() ? Mail()->currentOpenType : 0;
    auto makeTab = [&](int x, int caption, int type) {
        auto* tab = new UIBmpRadioBtn;
        tab->SetBitmapName(Picture("btn_listtab_empty_out.bmp"), 0);
        tab->SetBitmapName(Picture("btn_listtab_empty_over.bmp"), 1);
        tab->SetBitmapName(Picture("btn_listtab_empty_press.bmp"), 2);
        tab->Create(66, 20);
        tab->Move(x, 86);
        tab->windowId = kRadioId;
        tab->value = type;
        tab->caption = MsgStr(caption);
        tab->SetStateCaption(0, 12, 0xCCB5AD, 1, false, UIBmpRadioBtn::kCentred, -3);
        tab->SetStateCaption(1, 12, 0x9C3E1F, 1, false, UIBmpRadioBtn::kCentred, -3);
        tab->SetStateCaption(2, 12, 0x9C3E1F, 1, false, UIBmpRadioBtn::kCentred, -3);
        AddChild(tab);
        return tab;
    };
    for (int i = 0; i < 3; ++i) {
        // The array is indexed by open type, not by position: for i = 0 the leftmost tab goes into
        // tabs[1].
        tabs[static_cast<size_t>(kTabTypes[i])] = makeTab(kTabX[i], kTabCaptions[i], kTabTypes[i]);
    }
    // The value -1 is no open type. SelectTab recognises this tab by its pointer and does not copy
    // the value into the manager.
    searchTab = makeTab(kTabX[3], kSearchTabMsg, -1);
    // The type is checked first because it is used as an array index.
    if (CTadexSystemMgr::IsOpenType(current)) tabs[static_cast<size_t>(current)]->SendMsg(this, 13, 1);

    refreshButton = MakeButton(*this, kRefreshId, 248, 20, "btn_refresh");
    refreshButton->SetToolTip(MsgStr(2849).c_str());
    writeButton = MakeButton(*this, kWriteId, 277, 18, "btn_write");
    writeButton->SetToolTip(MsgStr(1026).c_str());

    // Each row gets one check box, title and sender, all hidden until FillRow has a mail for them.
    // The buttons' value is the row number, the same number SendMsg uses to find the clicked mail
    // in rows_.
    for (int k = 0; k < kRows; ++k) {
        const int y = kRowsTop + kRowStep * k;
        auto* box = new UICheckBox;
        box->Create(14, 14);
        box->SetBitmaps(Picture("checkbox_on.bmp"), Picture("checkbox_off.bmp"));
        box->Move(17, y + 7);
        box->SetHidden(true);
        AddChild(box);
        checkBoxes[static_cast<size_t>(k)] = box;

        auto* title = new UITextButton;
        title->SetCaption("", 0x000000, 0, 12, false, false);
        title->hoverColour = kPressedColour;
        title->SetToolTip(MsgStr(2702).c_str());
        title->windowId = kTitleId;
        title->value = k;
        title->Create(kCaptionWidth, 14);
        title->Move(69, y);
        title->shown = 0;
        AddChild(title);
        titleButtons[static_cast<size_t>(k)] = title;

        auto* sender = new UITextButton;
        sender->SetCaption("", 0x844A42, 0, 11, false, false);
        sender->hoverColour = kPressedColour;
        sender->SetToolTip(MsgStr(2701).c_str());
        sender->windowId = kSenderId;
        sender->value = k;
        sender->Create(kCaptionWidth, 13);
        sender->Move(71, y + 20);
        sender->shown = 0;
        AddChild(sender);
        senderButtons[static_cast<size_t>(k)] = sender;
    }

    deleteButton = new UIBasicButton;
    deleteButton->Create(70, 20);
    deleteButton->SetCaption(70, MsgStr(3589).c_str());
    // Both buttons start with their "all" ids because no box is ticked yet; SetTickedCaptions
    // swaps id and caption together.
    deleteButton->windowId = kDeleteAllId;
    deleteButton->Move(4, 392);
    AddChild(deleteButton);
    takeButton = new UIBasicButton;
    takeButton->Create(70, 20);
    takeButton->SetCaption(70, MsgStr(3592).c_str());
    takeButton->windowId = kTakeAllId;
    takeButton->Move(84, 392);
    AddChild(takeButton);
    prevButton = MakeButton(*this, kPrevId, 255, 390, "btn_prev");
    prevButton->SetToolTip(MsgStr(1297).c_str());
    nextButton = MakeButton(*this, kNextId, 279, 390, "btn_next");
    nextButton->SetToolTip(MsgStr(1298).c_str());

    // Option 0 searches titles and starts selected, option 1 searches senders. Their captions are
    // the neighbouring messages 3192 and 3193.
    for (int i = 0; i < 2; ++i) {
        auto* option = new UIRadioBtn;
        option->Create(51, 12);
        option->checkedBitmap = Picture("checkbox_search_on.bmp");
        option->uncheckedBitmap = Picture("checkbox_search_off.bmp");
        option->labelColour = 0x654939;
        option->SetText(MsgStr(3192 + i).c_str());
        option->value = kSearchGroup;
        option->Move(i == 0 ? 22 : 73, 68);
        option->SendMsg(this, UIRadioBtn::kMsgSetState, i == 0 ? 1 : 0);
        AddChild(option);
        searchOptions[static_cast<size_t>(i)] = option;
    }
    searchEdit = new UIEditCtrl;
    searchEdit->Create(132, 18);
    searchEdit->Move(133, 65);
    searchEdit->maxLength = 16;
    searchEdit->frameRed = searchEdit->frameGreen = searchEdit->frameBlue = 173;
    AddChild(searchEdit);
    searchButton = MakeButton(*this, kSearchId, 264, 65, "btn_search");
}

// ---- Paging and buttons -------------------------------------------------------------------------

void UITadexInboxWnd::ClearChecks() {
    // Used whenever the page changes, since a tick belongs to a row and would otherwise carry over
    // to whatever mail that row shows next.
    for (UICheckBox* box : checkBoxes) {
        if (!box) continue;
        box->SetCheckQuiet(0);
        box->value = 0;
    }
    SetTickedCaptions();
}

// One ticked box is enough to turn both buttons into their "ticked" variants. The window id
// changes along with the caption, so the command that arrives in SendMsg matches what the button
// says.
void UITadexInboxWnd::SetTickedCaptions() {
    if (!deleteButton || !takeButton) return;
    const bool any = std::any_of(checkBoxes.begin(), checkBoxes.end(),
                                 [](const UICheckBox* box) { return box && box->state == 1; });
    deleteButton->SetCaption(70, MsgStr(any ? 3588 : 3589).c_str());
    deleteButton->windowId = any ? kDeleteTickedId : kDeleteAllId;
    takeButton->SetCaption(70, MsgStr(any ? 3591 : 3592).c_str());
    takeButton->windowId = any ? kTakeTickedId : kTakeAllId;
}

void UITadexInboxWnd::ResetPage() {
    page = 0;
    ClearChecks();
    Invalidate();
}

// The close button, tabs and search controls are not in this list and stay usable. Refreshing
// calls this with 1 and message 23 with 0.
void UITadexInboxWnd::SetButtonsDisabled(int flag) {
    for (UIButton* button : std::initializer_list<UIButton*>{prevButton, nextButton, refreshButton, deleteButton,
                                                             writeButton, takeButton})
        if (button) button->disabled = flag != 0;
    Invalidate();
}

// Does not check for a last page; the kNextId command does that before calling.
void UITadexInboxWnd::NextPage() {
    ++page;
    ClearChecks();
    Invalidate();
}

// Returns ids, not records, as a copy. Callers can therefore change the mail lists while walking
// it, but must look each mail up again, because a search result can name one that is gone.
std::vector<UITadexInboxWnd::Entry> UITadexInboxWnd::CurrentEntries() const {
    if (searchMode) return searchResults;
    std::vector<Entry> entries;
    CTadexSystemMgr* mail = Mail();
    if (!mail) return entries;
    const int type = mail->currentOpenType;
    if (const CTadexSystemMgr::MailList* list = mail->List(type))
        for (const auto& [id, record] : *list) entries.push_back({type, id});
    return entries;
}

// Covers the page on screen, since just those rows have boxes. The result is a copy that stays
// valid after ClearChecks.
std::vector<UITadexInboxWnd::Entry> UITadexInboxWnd::CollectTicked() const {
    std::vector<Entry> ticked;
    for (int k = 0; k < kRows; ++k) {
        const UICheckBox* box = checkBoxes[static_cast<size_t>(k)];
        const Row& row = rows_[static_cast<size_t>(k)];
        // A deleted mail's row is never collected.
        if (box && box->state == 1 && !box->hidden && row.filled && !row.deleted) ticked.push_back(row.mail);
    }
    return ticked;
}

// Names the current list in the "all" questions. A type other than 1 or 2 gets the caption of type
// 0.
std::string UITadexInboxWnd::TabCaption() const {
    if (searchMode) return MsgStr(kSearchTabMsg);
    const int type = Mail() ? Mail()->currentOpenType : 0;
    return MsgStr(type == 1 ? 3546 : type == 2 ? 3548 : 3547);
}

// ---- Mail operations ----------------------------------------------------------------------------

bool UITadexInboxWnd::DeleteMail(int openType, int64_t mailId) {
    CTadexSystemMgr* mail = Mail();
    const CTadexSystemMgr::lcMail* record = mail ? mail->Find(openType, mailId) : nullptr;
    if (!record || (record->flags & (CTadexSystemMgr::kMoneyLeft | CTadexSystemMgr::kItemsLeft))) return false;
    tal::ui::GameModeMsg(kMsgDelete, static_cast<intptr_t>(mailId), openType);
    CloseContents();
    return true;
}

void UITadexInboxWnd::DeleteMails() {
    CTadexSystemMgr* mail = Mail();
    if (!mail) return;
    bool sent = false, kept = false;
    for (const Entry& entry : CurrentEntries()) {
        const CTadexSystemMgr::lcMail* record = mail->Find(entry.openType, entry.mailId);
        if (!record) continue;
        if (record->flags & (CTadexSystemMgr::kMoneyLeft | CTadexSystemMgr::kItemsLeft)) {
            kept = true;
            continue;
        }
        tal::ui::GameModeMsg(kMsgDelete, static_cast<intptr_t>(entry.mailId), entry.openType);
        sent = true;
    }
    // Closed once after the loop, and left open when no request was sent.
    if (sent) CloseContents();
    if (kept) ChatLine(2612);
}

void UITadexInboxWnd::TakeAttachments(int openType, int64_t mailId) {
    CTadexSystemMgr* mail = Mail();
    const CTadexSystemMgr::lcMail* record = mail ? mail->Find(openType, mailId) : nullptr;
    if (!record) return;
    // Items and money are separate requests, so a mail holding both sends two and a mail holding
    // neither sends none.
    if (record->flags & CTadexSystemMgr::kItemsLeft) SendOwn(BuildTakeRequest(kTakeItemsRequest, mailId, openType));
    if (record->flags & CTadexSystemMgr::kMoneyLeft) SendOwn(BuildTakeRequest(kTakeMoneyRequest, mailId, openType));
}

void UITadexInboxWnd::Search(const std::string& text, bool bySender) {
    // Old results go first, so they do not survive even when there is no manager to search.
    searchResults.clear();
    CTadexSystemMgr* mail = Mail();
    if (!mail) return;
    std::vector<std::pair<int64_t, Entry>> found;
    // Searches all the open types, not just the selected tab. The comparison is case-sensitive and
    // uses the stored text with its tags unexpanded. An empty search text is found in every string
    // and so returns every mail.
    for (int type = 0; type < CTadexSystemMgr::kOpenTypes; ++type)
        for (const auto& [id, record] : *mail->List(type)) {
            const std::string& field = bySender ? record.sender : record.title;
            if (field.find(text) != std::string::npos) found.push_back({record.expiryTime, {type, id}});
        }
    // Latest expiry first; equal times keep the order they were found in.
    std::stable_sort(found.begin(), found.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
    // The expiry time was needed just for sorting and is dropped here.
    for (const auto& [time, entry] : found) searchResults.push_back(entry);
}

void UITadexInboxWnd::SearchByTitle(const std::string& text) { Search(text, false); }
void UITadexInboxWnd::SearchBySender(const std::string& text) { Search(text, true); }

// ---- Drawing ------------------------------------------------------------------------------------

void UITadexInboxWnd::HideRow(int k) {
    // Resetting the row record matters as much as hiding the controls: an unfilled row is skipped
    // by CollectTicked and by the click handling.
    UICheckBox* box = checkBoxes[static_cast<size_t>(k)];
    box->SetCheckQuiet(0);
    box->value = 0;
    box->SetHidden(true);
    senderButtons[static_cast<size_t>(k)]->shown = 0;
    titleButtons[static_cast<size_t>(k)]->shown = 0;
    rows_[static_cast<size_t>(k)] = Row();
}

// Returns false, before anything is drawn, when less than one second is left, so the caller can
// use the same row for the next mail. The opaque pointer must lead to an lcMail.
bool UITadexInboxWnd::DrawRowIconsAndLifetime(int k, int openType, const void* opaque) {
    const auto& mail = *static_cast<const CTadexSystemMgr::lcMail*>(opaque);
    const int64_t remaining = mail.expiryTime - tal::platform::TimeNow();
    if (remaining < 1) {
        expired = 1;
        return false;
    }
    const int offset = kRowStep * k;
    // Type 2 wins over the read state, so such a mail keeps the returned icon after it has been
    // read.
    const char* status = openType == 2 ? "icon_status_mail_returned.bmp"
                         : mail.read   ? "icon_status_mail_read.bmp"
                                       : "icon_status_mail_received.bmp";
    DrawBitmap(36, 124 + offset, LoadPicture(status), true);
    const bool money = (mail.flags & CTadexSystemMgr::kMoneyLeft) != 0;
    const bool items = (mail.flags & CTadexSystemMgr::kItemsLeft) != 0;
    if (money || items) {
        DrawBitmap(216, 139 + offset, LoadPicture("shadow_item_on.bmp"), true);
        DrawBitmap(219, 127 + offset,
                   LoadPicture(money && items ? "icon_florin_n_item.bmp" : money ? "icon_florin.bmp" : "icon_item.bmp"),
                   true);
    }
    // Shows the largest whole unit and drops the rest: 90000 seconds give 1 day, 7200 give 2
    // hours, and 59 give 0 minutes.
    const int64_t days = remaining / 86400, hours = remaining / 3600, minutes = remaining / 60;
    const std::string time = days >= 1    ? FormatNumber(2852, days)
                             : hours >= 1 ? FormatNumber(2851, hours)
                                          : FormatNumber(2850, minutes);
    if (openType == 2) {
        // Starting at 260 - 50 with a width of 100 centres the text on x 260. Type 2 needs two
        // lines, so its time moves down to make room for message 2853.
        DrawTextCentered(260 - 50, 125 + offset, MsgStr(2853).c_str(), 100, 0, 11, 0x666673, false);
        DrawTextCentered(260 - 50, 138 + offset, time.c_str(), 100, 0, 11, 0x666673, false);
    } else {
        DrawTextCentered(260 - 50, 130 + offset, time.c_str(), 100, 0, 11, 0x0A0AE9, true);
    }
    return true;
}

// Records the mail in rows_ and shows the row's controls. The opaque pointer must lead to an
// lcMail.
void UITadexInboxWnd::FillRow(int k, int openType, int64_t mailId, const void* opaque) {
    const auto& mail = *static_cast<const CTadexSystemMgr::lcMail*>(opaque);
    UICheckBox* box = checkBoxes[static_cast<size_t>(k)];
    UITextButton* sender = senderButtons[static_cast<size_t>(k)];
    UITextButton* title = titleButtons[static_cast<size_t>(k)];
    auto [noReply, shownTitle] = StripNr(mail.title);
    // A title whose tag forbids replying gets no reply hint on its sender; SendMsg refuses the
    // click by the same tag.
    sender->toolTip = noReply ? std::string() : MsgStr(2701);
    shownTitle = Expand(shownTitle);
    Row& row = rows_[static_cast<size_t>(k)];
    row.filled = true;
    row.deleted = mail.deleted == 1;
    row.mail = {openType, mailId};
    box->SetHidden(false);
    box->value = row.deleted ? -1 : 1;
    // A deleted mail keeps its row but shows message 2907 in place of the title. Its value of -1
    // is outside the row range that SendMsg accepts.
    if (row.deleted) {
        sender->shown = 0;
        title->SetCaption(MsgStr(2907), kReadColour, 0, 12, false, false);
        title->FitCaption(kCaptionWidth, 14);
        title->value = -1;
        title->shown = 1;
        return;
    }
    sender->SetCaption(Expand(mail.SenderName()), 0x844A42, 0, 11, false, false);
    sender->FitCaption(kCaptionWidth, 13);
    // Set again each time, because a deleted mail shown here earlier may have left -1 in the
    // title's value.
    sender->value = k;
    sender->shown = 1;
    title->SetCaption(shownTitle, mail.read ? kReadColour : 0x000000, 0, 12, false, false);
    title->FitCaption(kCaptionWidth, 14);
    title->value = k;
    title->shown = 1;
}

// Does more than paint: it assigns mails to rows and removes expired ones from the manager's
// lists.
void UITadexInboxWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawBitmap(0, 0, LoadPicture("bg_tadex_list.bmp"), false);
    CTadexSystemMgr* mail = Mail();
    if (!mail || !mail->listReceived) {
        DrawBitmap(31, 154, LoadPicture("img_notice.bmp"), true);
        DrawWrappedColorText(31, 229, MsgStr(3190).c_str(), 248, 2, 0, 0, 12, 0x000000, 0);
        DrawTextCentered(31, 270, MsgStr(3191).c_str(), 248, 0, 18, 0xC89482, true);
        // Rows left from an earlier list would otherwise stay visible over the notice.
        for (int k = 0; k < kRows; ++k) HideRow(k);
        return;
    }
    const std::vector<Entry> entries = CurrentEntries();
    // Page 0 starts at entry 0, page 2 at entry 2 * kRows. The index then runs on across rows, so
    // a skipped mail leaves no empty row.
    size_t next = static_cast<size_t>(page) * kRows;
    for (int k = 0; k < kRows; ++k) {
        // A mail whose time ran out leaves its list; the next one takes its row.
        for (;;) {
            // Once the entries run out, this row and the ones after it are hidden.
            if (next >= entries.size()) {
                HideRow(k);
                break;
            }
            const Entry entry = entries[next++];
            CTadexSystemMgr::lcMail* record = mail->Find(entry.openType, entry.mailId);
            if (!record) {
                if (searchMode) break;  // a vanished result leaves the row as it was
                continue;
            }
            if (!DrawRowIconsAndLifetime(k, entry.openType, record)) {
                // Erasing is possible here because the loop walks a copied list of ids. The record
                // pointer is dead afterwards and must not be used again.
                mail->List(entry.openType)->erase(entry.mailId);
                expired = 0;
                continue;
            }
            FillRow(k, entry.openType, entry.mailId, record);
            break;
        }
    }
    char count[16];
    std::snprintf(count, sizeof count, "%d", mail->shownMailCount);
    // The number ends at x 273 and its label starts there, so the two stay together however many
    // digits there are.
    DrawTextRight(273, 46, count, 0, 0, 11, 0xC89482, true);
    TextOut(273, 46, MsgStr(3034).c_str(), 0, 0, 11, 0xC89482, true, false);
}

// ---- Input --------------------------------------------------------------------------------------

void UITadexInboxWnd::OnLBtnDown(int x, int y) { UIFrameWnd::OnLBtnDown(x, y); }

void UITadexInboxWnd::OnLBtnDblClk(int, int y) {
    // Goes through SendMsg rather than acting directly, so the same guards apply as for a button.
    if (y < 16) SendMsg(this, 6, 187);
}

void UITadexInboxWnd::SelectTab(UIWindow* clicked) {
    // All tabs are switched off before the clicked one is switched on, which keeps exactly one
    // selected.
    for (UIBmpRadioBtn* tab : tabs)
        if (tab) tab->SendMsg(this, 13, 0);
    if (searchTab) searchTab->SendMsg(this, 13, 0);
    clicked->SendMsg(this, 13, 1);
    for (UICheckBox* box : checkBoxes) {
        box->SetCheckQuiet(0);
        box->value = 0;
    }
    SetTickedCaptions();
    // A page number from the old list could lie past the end of the new one.
    page = 0;
    searchMode = clicked == searchTab ? 1 : 0;
    // Choosing the search tab leaves the manager's type alone, so it still holds the last ordinary
    // tab.
    if (!searchMode && Mail()) Mail()->currentOpenType = static_cast<uint8_t>(clicked->value);
    Invalidate();
}

int UITadexInboxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // This also drops messages 23 and 60, so a sender has to wait until the contents or compose
    // window is gone.
    if (ContentsOrComposeOpen()) return 0;
    CTadexSystemMgr* mail = Mail();
    const bool received = mail && mail->listReceived;
    // Message 23 is no exception: listReceived has to be set before it is sent, or the buttons
    // stay disabled.
    if (!received && !(msg == 6 && a == kCloseId)) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Message 0 from the search edit acts like a press of the search button.
    if (msg == 0 && sender && sender == searchEdit) return SendMsg(this, 6, kSearchId);
    if (msg == 6) {
        switch (a) {
            case kCloseId:
                // The packet is just the request id, low byte first. It is sent before the window
                // deletes itself, after which no member is touched.
                SendOwn({static_cast<uint8_t>(kCloseRequest & 0xFF), static_cast<uint8_t>(kCloseRequest >> 8)});
                windows.DeleteWindow(kWindowId);
                return 0;
            case kCheckId: SetTickedCaptions(); return 0;
            case kRadioId:
                // The search options and the tabs share this id; the sender's value decides which
                // group is switched.
                if (sender && sender->value == kSearchGroup) {
                    for (UIRadioBtn* option : searchOptions) option->SendMsg(this, 13, option == sender ? 1 : 0);
                    Invalidate();
                } else if (sender) {
                    SelectTab(sender);
                }
                return 0;
            case kWriteId:
                // The 0 means no recipient name; a click on a sender passes one instead.
                if (!windows.IsBarterWindowOpen()) tal::ui::GameModeMsg(kMsgWrite, 0);
                return 0;
            case kPrevId:
                if (page == 0) {
                    Invalidate();
                    return 0;
                }
                --page;
                ClearChecks();
                Invalidate();
                return 0;
            case kNextId:
                // Moves on if at least one mail is left for the next page: with exactly kRows
                // mails page 0 is the last, with one more there is a page 1.
                if ((page + 1) * kRows < CurrentEntries().size()) NextPage();
                return 0;
            case kSearchId: {
                const std::string text = searchEdit ? searchEdit->GetText() : std::string();
                if (searchOptions[0] && searchOptions[0]->state == 1) SearchByTitle(text);
                else if (searchOptions[1] && searchOptions[1]->state == 1) SearchBySender(text);
                // Selecting the tab shows the fresh results from page 0. Clicking the tab itself
                // shows the results of the last search again.
                if (searchTab) SelectTab(searchTab);
                Invalidate();
                return 0;
            }
            case kRefreshId:
                if (mail) mail->PurgeDeleted();
                for (UICheckBox* box : checkBoxes) {
                    box->SetCheckQuiet(0);
                    box->value = 0;
                }
                SetTickedCaptions();
                SendOwn(BuildListRequest(kRefreshRequest));
                // Stays in force until message 23 arrives, which prevents a second refresh in the
                // meantime.
                SetButtonsDisabled(1);
                return 0;
            case kDeleteTickedId: {
                // Must be read before ClearChecks, which resets the boxes it depends on.
                const std::vector<Entry> ticked = CollectTicked();
                if (ticked.empty() || !Ask(MsgStr(2854))) return 0;
                ClearChecks();
                bool refused = false;
                // The |= still calls DeleteMail after an earlier refusal, so every ticked mail is
                // tried and the chat line comes at most once.
                for (const Entry& entry : ticked) refused |= !DeleteMail(entry.openType, entry.mailId);
                if (refused) ChatLine(2612);
                return 0;
            }
            case kDeleteAllId:
                // The list is collected after the answer, so it reflects any change made while the
                // question was open.
                if (Ask(FormatText(3590, TabCaption()))) DeleteMails();
                return 0;
            case kTakeTickedId: {
                const std::vector<Entry> ticked = CollectTicked();
                if (ticked.empty() || !Ask(MsgStr(3593))) return 0;
                for (const Entry& entry : ticked) TakeAttachments(entry.openType, entry.mailId);
                ClearChecks();
                return 0;
            }
            case kTakeAllId:
                if (Ask(FormatText(3594, TabCaption())))
                    for (const Entry& entry : CurrentEntries()) TakeAttachments(entry.openType, entry.mailId);
                return 0;
            default: return 0;
        }
    }
    if (msg == 23) {
        // Returns to the first page, because the new list may be shorter than the old one.
        ResetPage();
        SetButtonsDisabled(0);
        return 0;
    }
    if (msg == 60) {
        Invalidate();
        return 0;
    }
    if (msg == UITextButton::kMsgLinkClick) {
        const intptr_t k = b;
        // The range test must come first, since k is used as an index; it also stops the -1 of a
        // deleted mail's title.
        if (k < 0 || k >= kRows || !rows_[static_cast<size_t>(k)].filled || rows_[static_cast<size_t>(k)].deleted)
            return 0;
        const Entry entry = rows_[static_cast<size_t>(k)].mail;
        if (a == kSenderId) {
            // Replying works for type 0 alone, and both the mail and the selected type are
            // checked.
            if (!mail || mail->currentOpenType != 0 || entry.openType != 0) return 0;
            const CTadexSystemMgr::lcMail* record = mail->Find(entry.openType, entry.mailId);
            if (!record || (record->flags & CTadexSystemMgr::kNoReply)) return 0;
            if (StripNr(record->title).first) return 0;
            // Kept in a local so that the pointer stays valid throughout the GameModeMsg call.
            const std::string name = record->SenderName();
            tal::ui::GameModeMsg(kMsgWrite, reinterpret_cast<intptr_t>(name.c_str()));
        } else if (a == kTitleId) {
            // This just asks for the mail by id and type; no window is opened here.
            tal::ui::GameModeMsg(kMsgRead, static_cast<intptr_t>(entry.mailId), entry.openType);
        }
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
