/*
 * Runs the recruitment board as a cycle of request and reply. RequestPage or Search locks the
 * arrows and the refresh button and asks Agency() for a list; kMsgListArrived then makes ShowList
 * fill the rows from Agency(), and kMsgPageControls unlocks the buttons that fit the page. The
 * member searchMode decides whether an arrow repeats the search or pages through the plain list.
 * Clicks arrive as message 6 and are handled in OnControl, which also opens the register or apply
 * window with a copy of a row's record.
 */
#include "ui/windows/guild_party_mail/recruitment/UIAdvenPartyBoardWnd.h"

#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/recruitment/AgencyPort.h"
#include "ui/windows/guild_party_mail/recruitment/RecruitmentParts.h"
#include "ui/windows/guild_party_mail/recruitment/UIApplyForPartyWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIJobSlotButton.h"
#include "ui/windows/guild_party_mail/recruitment/UIPartyInfoWnd.h"
#include "ui/windows/guild_party_mail/recruitment/UIRegisterPartyWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tal::recruit;

namespace {

constexpr const char* kBoardLayoutKind = "ADVEN_PARTYBOARDWNDINFO";
constexpr int kBoardPageY = 319;

// Expands a stem into the names for the normal, hover, pressed and disabled states, in the order
// the button code takes them.
ButtonPictures AgencyPictures(const char* stem) {
    const std::string base = AgencyPath(stem);
    return KeepMissingNames({base + ".bmp", base + "_over.bmp", base + "_press.bmp", base + "_disable.bmp"});
}

// Three characters are enough for levels up to 999. The length limit does not keep letters out,
// which is why Search tests the text before using it.
UIEditCtrl2* AddLevelEdit(UIWindow& parent, int x, int y, int w, int h, int value) {
    auto* edit = new UIEditCtrl2;
    edit->Create(w, h);
    edit->Move(x, y);
    edit->maxLength = 3;
    edit->SetTextColor(0, 0, 0, -1);
    edit->SetBackColor(242, 242, 242);
    parent.AddChild(edit);
    edit->SetText(std::to_string(value).c_str());
    return edit;
}

// atoi gives 0 for text that does not start with a number, and a missing edit gives 0 too. Search
// replaces non-numeric text first, so a 0 from an existing edit means that zero was typed.
int LevelOf(UIEditCtrl* edit) { return edit ? std::atoi(edit->GetText().c_str()) : 0; }

}  // namespace

UIAdvenPartyBoardWnd::UIAdvenPartyBoardWnd() { windowId = kWindowId; }

// Builds the controls from the top line down to the page line, then requests the first page. The
// width is needed only to centre the page text.
void UIAdvenPartyBoardWnd::OnCreate(int w, int) {
    minLevelEdit = AddLevelEdit(*this, 10, 24, 25, 14, DefaultMinLevel());
    maxLevelEdit = AddLevelEdit(*this, 46, 24, 25, 14, DefaultMaxLevel());
    for (size_t i = 0; i < roles.size(); ++i) {
        auto* role = new UIJobSlotButton;
        role->SetPictures(AgencyPath(std::string(kRoles[i].on) + ".bmp"), AgencyPath(std::string(kRoles[i].off) + ".bmp"));
        // The role pictures stand 18 pixels apart, at x 160, 178, 196 and 214. Normal and hover
        // share the off picture, and the pressed state uses the on picture.
        SetUpBitmapButton(*role, *this, UIJobSlotButton::kDefaultControlId, 160 + 18 * static_cast<int>(i), 23,
                          KeepMissingNames({role->offBitmap, role->offBitmap, role->onBitmap}), {16, 16});
        role->SetChecked(false);
        role->SetToolTip(MsgStr(kRoles[i].toolTipMessage).c_str());
        roles[i] = role;
    }
    searchEdit = new UIEditCtrl5;
    searchEdit->Create(116, 14);
    searchEdit->Move(238, 24);
    searchEdit->maxLength = 150;
    searchEdit->SetTextColor(0, 0, 0, -1);
    searchEdit->SetBackColor(255, 255, 255);
    AddChild(searchEdit);
    searchEdit->SetPlaceholder(MsgStr(3419).c_str());
    searchEdit->SetPlaceholderColor(0x646464);
    searchEdit->SetPlaceholderMode(1);

    searchButton = AddBitmapButton<UIBmpTextButton>(*this, kSearchId, 354, 22, AgencyPictures("btn_search"), {45, 18});
    searchButton->SetCaption(MsgStr(3366));
    resetButton =
        AddBitmapButton<UIBmpTextButton>(*this, kResetId, 401, 22, AgencyPictures("btn_initialize"), {49, 18});
    resetButton->SetCaption(MsgStr(3367));
    refreshButton = AddBitmapButton(*this, kRefreshId, 452, 22, AgencyPictures("btn_refresh"), {18, 18});

    const std::string left = AgencyPath("btn_list_left.bmp"), right = AgencyPath("btn_list_right.bmp");
    leftArrow = AddBitmapButton(*this, kLeftArrowId, 199, kBoardPageY,
                                KeepMissingNames({left, left, left, AgencyPath("btn_list_left_disable.bmp")}),
                                {13, 13});
    rightArrow = AddBitmapButton(*this, kRightArrowId, 265, kBoardPageY,
                                 KeepMissingNames({right, right, right, AgencyPath("btn_list_right_disable.bmp")}),
                                 {13, 13});
    const std::string basic = std::string(TAL_UI_FOLDER) + "basic_interface\\";
    closeButton =
        AddBitmapButton(*this, kCloseId, 408, 317, KeepMissingNames(StemPictures(basic + "btn_close")), {42, 20});

    // Ten rows of 24 pixels run from y 73 to 313, which leaves the page line at 319 free. The
    // row's value is its index in rows, the same range the kRowId case accepts. Rows start
    // disabled because they hold no record yet.
    for (int i = 0; i < kRows; ++i) {
        auto* row =
            AddBitmapButton<UIPartyInfoWnd>(*this, kRowId, 1, 73 + 24 * i, AgencyPictures("btn_list"), {478, 24});
        row->value = i;
        row->disabled = true;
        rows[static_cast<size_t>(i)] = row;
    }
    const std::string recruitOn = AgencyPath("btn_recruit_on.bmp");
    const std::string recruitPressed = AgencyPath("btn_recruit_press.bmp");
    const std::string recruitDisabled = AgencyPath("btn_recruit_disable.bmp");
    // The own row and the recruit button cover the same rectangle at y 49. SetRecruitingState
    // picks which of them is enabled, so a change to one position or size has to be made to both.
    ownRow = AddBitmapButton<UIPartyInfoWnd>(*this, kOwnRowId, 1, 49,
                                             KeepMissingNames({recruitOn, recruitOn, recruitPressed, recruitDisabled}),
                                             {478, 24});
    ownRow->SetEnabled(false);
    const std::string recruit = AgencyPath("btn_recruit.bmp");
    recruitButton = AddBitmapButton<UIBmpTextButton>(
        *this, kRecruitId, 1, 49, KeepMissingNames({recruit, recruit, recruitPressed, recruitDisabled}), {478, 24});
    recruitButton->SetCaption(MsgStr(3357));
    // Hidden until SetRecruitingState knows whether the character leads a party and is recruiting.
    recruitButton->shown = 0;
    stopButton = AddCaptionButton(*this, MsgStr(3375), 343, 317, kStopId);
    stopButton->shown = 0;

    typeCombo = new UIComboBoxDef2Wnd;
    typeCombo->listHeight = 126;
    typeCombo->Create(76, 18);
    typeCombo->Move(76, 22);
    AddChild(typeCombo);
    // Rows are added in purpose order, so the chosen row's index is the purpose number itself and
    // SendMsg can store it without a lookup.
    for (int message : kPurposeMessages) typeCombo->AddItem(MsgStr(message).c_str(), 0);
    typeCombo->SelectItem(0);

    pageText = AddLabel(*this, "", 0, kBoardPageY, 10, 16);
    const std::string first = "1/1";
    // The label is sized to the measured text plus one pixel and then centred by that width.
    // ShowList repeats this for each list, as the text's width changes with the number of digits.
    const int textWidth = GetTextWidth(first.c_str(), 0, 0, 12, false, false);
    pageText->Resize(textWidth + 1, 16);
    pageText->Move((w - textWidth) / 2, kBoardPageY);
    pageText->SetText(first, 0);

    // Comes after the arrows and the refresh button are built, so that RequestPage can lock them
    // until the list arrives.
    RequestPage(1);
    defaultControlId = kSearchId;
    MakeBigCloseButton("");
}

void UIAdvenPartyBoardWnd::OnDraw() {
    ClearDC(kColourKey);
    if (CBitmapRes* back = tal::ui::GetUiBitmap(AgencyPath("bg_agencyList.bmp"))) DrawBitmap(0, 0, back, false);
    DrawTitleBar(false, MsgStr(3504).c_str());
    DrawButtonBar(2, 0, 1);
    // The tilde stands in the gap between the two level edits, the first of which ends at x 35
    // while the second starts at 46.
    TextOut(36, 25, "~", 0, 0, 12, 0, false, false);
}

void UIAdvenPartyBoardWnd::StoreInfo() { StoreLayout(*this, layout); }

void UIAdvenPartyBoardWnd::SetArrowsAndRefresh(bool enabled) {
    for (UIBitmapButton* button : {leftArrow, rightArrow, refreshButton})
        if (button) {
            button->disabled = !enabled;
            button->Invalidate();
        }
}

// Leaves the page member alone, so the caller must set it to the same number first; ShowList
// prints the member, not the number requested here. The own recruitment is asked for only when the
// character leads the party.
void UIAdvenPartyBoardWnd::RequestPage(int32_t newPage) {
    SetArrowsAndRefresh(false);
    Agency().RequestPartyList(newPage);
    if (IsPartyLeader()) Agency().RequestMyParty();
}

// For a leader, recruiting enables the own row and the stop button, and not recruiting enables the
// recruit button instead. Anyone else gets the recruit button as an empty, disabled bar, so the
// line at y 49 stays filled but cannot be clicked. Leadership is read anew at each call.
void UIAdvenPartyBoardWnd::SetRecruitingState(bool recruiting) {
    const bool leader = IsPartyLeader();
    if (ownRow) ownRow->SetEnabled(leader && recruiting);
    if (leader) {
        if (recruitButton) {
            recruitButton->SetEnabled(!recruiting);
            if (!recruiting) recruitButton->SetCaption(MsgStr(3356));
        }
        if (stopButton) stopButton->SetEnabled(recruiting);
    } else if (recruitButton) {
        recruitButton->shown = 1;
        recruitButton->disabled = true;
        recruitButton->SetCaption("");
    }
    InvalidateTree();
}

void UIAdvenPartyBoardWnd::SetMyRecruitment(const CAdvenPartyInfo& record) {
    // The record goes in before the state changes, so the own row already has its content when it
    // is enabled.
    if (ownRow) ownRow->SetInfo(record);
    SetRecruitingState(true);
}

void UIAdvenPartyBoardWnd::HideStopControl() {
    if (stopButton) stopButton->shown = 0;
}

// Puts the filter back to its starting values but sends no request, so the rows keep their content
// until the next search, refresh or arrow click. With searchMode off, the arrows page through the
// plain list again.
void UIAdvenPartyBoardWnd::ResetFilter() {
    if (minLevelEdit) minLevelEdit->SetText(std::to_string(DefaultMinLevel()).c_str());
    if (maxLevelEdit) maxLevelEdit->SetText(std::to_string(DefaultMaxLevel()).c_str());
    if (typeCombo) typeCombo->SelectItem(0);
    selectedType = 0;
    for (UIJobSlotButton* role : roles)
        if (role) role->SetChecked(false);
    searchMode = false;
    if (searchEdit) searchEdit->SetText("");
    InvalidateTree();
}

// The argument tells who started the search. The right arrow on page 2 sets page to 3 and passes
// its own id, so page 3 is requested; with a value other than an arrow id the search starts over
// at page 1.
void UIAdvenPartyBoardWnd::Search(intptr_t from) {
    searchMode = true;
    // Empty or non-numeric text is replaced in the edit itself, so the player sees the limits that
    // are really searched for.
    if (minLevelEdit && !IsAllDigits(minLevelEdit->GetText()))
        minLevelEdit->SetText(std::to_string(DefaultMinLevel()).c_str());
    if (maxLevelEdit && !IsAllDigits(maxLevelEdit->GetText()))
        maxLevelEdit->SetText(std::to_string(DefaultMaxLevel()).c_str());
    CAdvenPartyInfo filter;
    std::array<uint8_t, 4> flags{};
    for (size_t i = 0; i < roles.size(); ++i) flags[i] = roles[i] && roles[i]->IsChecked() ? 1 : 0;
    SetRoleFlags(filter, flags);
    filter.MinLV = LevelOf(minLevelEdit);
    filter.MaxLV = LevelOf(maxLevelEdit);
    filter.Type = selectedType;
    filter.Memo = searchEdit ? searchEdit->GetText() : std::string();
    filter.CharName = GetGameState().GetCharName();
    SetArrowsAndRefresh(false);
    if (from != kLeftArrowId && from != kRightArrowId) page = 1;
    Agency().RequestSearch(filter, page);
}

// The apply window is closed first, and OpenApply closes this one in turn, so the board swaps the
// two forms. A null record leaves the form as it was created, for a new recruitment; otherwise the
// form is filled for editing.
void UIAdvenPartyBoardWnd::OpenRegister(const CAdvenPartyInfo* record) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(kApplyWindowId);
    UIWindow* window = windows.MakeWindow(kRegisterWindowId);
    if (!window) return;
    if (auto* form = dynamic_cast<UIRegisterPartyWnd*>(window); form && record) form->SetInfo(*record);
    windows.BringToTop(window);
}

void UIAdvenPartyBoardWnd::OpenApply(const CAdvenPartyInfo& record) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(kRegisterWindowId);
    UIWindow* window = windows.MakeWindow(kApplyWindowId);
    if (!window) return;
    // The record is handed over after creation because the window factory takes only an id.
    if (auto* apply = dynamic_cast<UIApplyForPartyWnd*>(window)) apply->SetInfo(record);
    window->Invalidate();
    windows.BringToTop(window);
}

void UIAdvenPartyBoardWnd::OnControl(intptr_t id, intptr_t first, intptr_t second) {
    switch (id) {
    case kCloseId: UIWindowMgr::GetInstance().DeleteWindow(kWindowId); return;
    case kLeftArrowId:
    case kRightArrowId:
        // Going left stops at page 1. Going right has no limit here: it relies on the right arrow
        // staying disabled on the last page, and kMsgPageControls pulls a page that is too high
        // back to the total.
        page = id == kLeftArrowId ? std::max(1, page - 1) : page + 1;
        if (id == kRightArrowId) {
            for (UIBitmapButton* arrow : {leftArrow, rightArrow})
                if (arrow) arrow->disabled = true;
        }
        // In search mode the click is sent on as a search command carrying the arrow's id, which
        // keeps Search from going back to page 1.
        if (searchMode)
            SendMsg(this, 6, kSearchId, page, id);
        else
            RequestPage(page);
        return;
    case kResetId: ResetFilter(); return;
    case kSearchId: Search(second); return;
    case kRowId: {
        if (first < 0 || first >= kRows) return;
        UIPartyInfoWnd* row = rows[static_cast<size_t>(first)];
        if (!row || !row->holdsRecord) return;
        // A copy, so a new list that clears or refills the row cannot change the record while a
        // form is being opened.
        const CAdvenPartyInfo record = row->info;
        // A record of the player's own account opens for editing, another account's record opens
        // for applying.
        if (record.AID == GetGameState().m_identity.accountId)
            OpenRegister(&record);
        else
            OpenApply(record);
        return;
    }
    case kStopId: Agency().RequestStopRecruiting(); return;
    // Refresh leaves the search and returns to the first page of the plain list, while the filter
    // fields keep their content.
    case kRefreshId:
        page = 1;
        searchMode = false;
        RequestPage(1);
        return;
    case kOwnRowId: {
        // Without an own row an empty record is passed, not null, so the form is still filled
        // through SetInfo.
        const CAdvenPartyInfo record = ownRow ? ownRow->info : CAdvenPartyInfo();
        OpenRegister(&record);
        return;
    }
    case kRecruitId: OpenRegister(nullptr); return;
    default: return;
    }
}

// Called once the board manager holds a new list. It relies on totalPage having been set before,
// since both the page text and the arrows depend on it.
void UIAdvenPartyBoardWnd::ShowList() {
    // All rows are emptied first; otherwise a page of four records would leave six old ones below
    // it. Records beyond the tenth are not shown.
    for (UIPartyInfoWnd* row : rows)
        if (row) row->Clear();
    const std::vector<CAdvenPartyInfo> list = Agency().GetPartyList();
    for (size_t i = 0; i < list.size() && i < rows.size(); ++i)
        if (rows[i]) rows[i]->SetInfo(list[i]);
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", page, totalPage);
    const int textWidth = GetTextWidth(text, 0, 0, 12, false, false);
    if (pageText) {
        pageText->Resize(textWidth + 1, 16);
        pageText->Move((width - textWidth) / 2, kBoardPageY);
        pageText->SetText(text, 0);
    }
    // The arrows keep 3 pixels from the text on both sides. With a window width of 480, a text
    // width of 30 and an arrow width of 13, the text covers 225 to 255, the left arrow starts at
    // 209 and the right one at 258.
    if (leftArrow) leftArrow->Move(width / 2 - leftArrow->width - textWidth / 2 - 3, kBoardPageY);
    if (rightArrow) rightArrow->Move(width / 2 + textWidth / 2 + 3, kBoardPageY);
    SetRecruitingState(Agency().IsRecruiting());
    // Ends the lock that RequestPage or Search put on the arrows and the refresh button.
    SendMsg(this, kMsgPageControls);
    InvalidateTree();
}

int UIAdvenPartyBoardWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 6: OnControl(a, b, c); return 0;
    case UIComboBoxDefWnd::kMsgChosen:
        // An index outside the purposes is ignored, so selectedType stays a valid purpose number.
        if (a >= 0 && a < kPurposeCount) selectedType = static_cast<int32_t>(a);
        return 0;
    case kMsgListArrived: ShowList(); return 0;
    case kMsgPageControls:
        if (page > totalPage) page = totalPage;
        // Only ever enables the arrow; on the last page it stays disabled because the request had
        // locked it. The left arrow is set both ways. On page 3 of 3 only left works, on page 1 of
        // 3 only right.
        if (rightArrow && page != totalPage) rightArrow->disabled = false;
        if (leftArrow) leftArrow->disabled = page == 1;
        if (refreshButton) refreshButton->disabled = false;
        InvalidateTree();
        return 0;
    case 34: AttachLayout(*this, layout, a, kBoardLayoutKind); return 0;
    default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
