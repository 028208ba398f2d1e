/*
 * Runs the recruitment form from its default values to the request sent to the agency. OnCreate
 * builds the controls, and SetInfo can then overwrite them with an existing record. Combo choices
 * arrive as messages and are kept in selectedType, while levels, roles and memo are read from
 * their controls only on submitting. Submit refuses a bad form with a message and otherwise sends
 * a fresh record and closes the window.
 */
#include "ui/windows/guild_party_mail/recruitment/UIRegisterPartyWnd.h"

#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/recruitment/AgencyPort.h"
#include "ui/windows/guild_party_mail/recruitment/RecruitmentParts.h"
#include "ui/windows/guild_party_mail/recruitment/UIJobSlotButton.h"

#include <cstdlib>
#include <string>

using namespace tal::recruit;

namespace {

constexpr const char* kRegisterLayoutKind = "ADVEN_REGISTERWNDINFO";
constexpr int kNotLeaderMsg = 3506;
constexpr int kForbiddenMemoMsg = 3372;
constexpr int kBadRangeMsg = 3516;

// The new edit becomes a child of parent; the returned pointer is for reading and filling it
// later.
UIEditCtrl2* AddFormEdit(UIWindow& parent, int x, int y, int w, int h, int maxLength) {
    auto* edit = new UIEditCtrl2;
    edit->Create(w, h);
    edit->Move(x, y);
    edit->maxLength = maxLength;
    edit->SetTextColor(0, 0, 0, -1);
    edit->SetBackColor(232, 232, 232);
    parent.AddChild(edit);
    return edit;
}

}  // namespace

UIRegisterPartyWnd::UIRegisterPartyWnd() { windowId = kWindowId; }

void UIRegisterPartyWnd::OnCreate(int w, int) {
    AddLabel(*this, MsgStr(3415), 10, 25, 40, 15);
    leaderName = AddLabel(*this, "", 60, 25, 119, 12);
    leaderName->SetTextClipped(GetGameState().GetCharName());
    AddLabel(*this, MsgStr(408), 10, 49, 40, 15);
    minLevelEdit = AddFormEdit(*this, 60, 47, 25, 16, 3);
    minLevelEdit->SetText(std::to_string(DefaultMinLevel()).c_str());
    maxLevelEdit = AddFormEdit(*this, 96, 47, 25, 16, 3);
    maxLevelEdit->SetText(std::to_string(DefaultMaxLevel()).c_str());
    AddLabel(*this, MsgStr(3369), 10, 73, w, 15);
    AddLabel(*this, MsgStr(504), 10, 97, w, 15);
    for (size_t i = 0; i < roles.size(); ++i) {
        auto* role = new UIJobSlotButton;
        role->SetPictures(AgencyPath(std::string(kRoles[i].on) + ".bmp"), AgencyPath(std::string(kRoles[i].off) + ".bmp"));
        // The pictures are given in the order on, on, off, the same order SetChecked(true) writes
        // for the normal, hovered and pressed states.
        SetUpBitmapButton(*role, *this, UIJobSlotButton::kDefaultControlId, 60 + 18 * static_cast<int>(i), 95,
                          KeepMissingNames({role->onBitmap, role->onBitmap, role->offBitmap}), {16, 16});
        // A new form starts with each role wanted; SetInfo replaces this when a record is loaded.
        role->SetChecked(true);
        role->SetToolTip(MsgStr(kRoles[i].toolTipMessage).c_str());
        roles[i] = role;
    }
    AddLabel(*this, MsgStr(3359), 10, 121, w - 32, 15);
    memoEdit = AddFormEdit(*this, 60, 119, 139, 14, 24);
    // Read once, when the form is built. Caption and id stay as they are even if the recruiting
    // state changes while the window is open.
    const bool recruiting = Agency().IsRecruiting();
    const int id = recruiting ? kChangeId : kRegisterId;
    submitButton = AddCaptionButton(*this, MsgStr(recruiting ? 3376 : 3371), 108, 165, id);
    defaultControlId = id;
    AddRedNotes(*this);
    const std::string basic = std::string(TAL_UI_FOLDER) + "basic_interface\\";
    AddBitmapButton(*this, kCloseId, 173, 165, KeepMissingNames(StemPictures(basic + "btn_close")), {42, 20});
    typeCombo = new UIComboBoxDef2Wnd;
    typeCombo->listHeight = 126;
    typeCombo->Create(63, 18);
    typeCombo->Move(60, 70);
    AddChild(typeCombo);
    // Items are added in the order of kPurposeMessages, so an item's index is the value stored as
    // the record's Type.
    for (int message : kPurposeMessages) typeCombo->AddItem(MsgStr(message).c_str(), 0);
    // Matches the initial selectedType of 0, so submitting an untouched form sends the purpose
    // that is on show.
    typeCombo->SelectItem(0);
    MakeBigCloseButton("");
}

void UIRegisterPartyWnd::OnDraw() {
    ClearDC(kColourKey);
    if (CBitmapRes* back = tal::ui::GetUiBitmap(AgencyPath("bg_agency_register.bmp"))) DrawBitmap(0, 0, back, false);
    DrawTitleBar(false, MsgStr(3356).c_str());
    // Fills the gap between the two level boxes: the first ends at x 85 and the second begins at
    // 96.
    TextOut(86, 50, "~", 0, 0, 12, 0, false, false);
}

void UIRegisterPartyWnd::StoreInfo() { StoreLayout(*this, layout); }

void UIRegisterPartyWnd::SetInfo(const CAdvenPartyInfo& record) {
    const auto flags = RoleFlags(record);
    for (size_t i = 0; i < roles.size(); ++i)
        if (roles[i]) roles[i]->SetChecked(flags[i] != 0);
    if (minLevelEdit) minLevelEdit->SetText(std::to_string(record.MinLV).c_str());
    if (maxLevelEdit) maxLevelEdit->SetText(std::to_string(record.MaxLV).c_str());
    // A type outside 0 to kPurposeCount - 1 falls back to the first purpose, so the combo box is
    // never asked for an item it doesn't have.
    selectedType = record.Type >= 0 && record.Type < kPurposeCount ? record.Type : 0;
    if (typeCombo) typeCombo->SelectItem(selectedType);
    if (memoEdit) memoEdit->SetText(record.Memo.c_str());
    if (leaderName) leaderName->SetTextClipped(record.CharName);
    Invalidate();
}

// Repairs each box on its own: a text such as "9a" is replaced by the default, while "150" stays.
// Whether the two values are in order is left to Submit.
void UIRegisterPartyWnd::FixLevelRange() {
    if (minLevelEdit && !IsAllDigits(minLevelEdit->GetText()))
        minLevelEdit->SetText(std::to_string(DefaultMinLevel()).c_str());
    if (maxLevelEdit && !IsAllDigits(maxLevelEdit->GetText()))
        maxLevelEdit->SetText(std::to_string(DefaultMaxLevel()).c_str());
}

void UIRegisterPartyWnd::Submit() {
    // Checked again at this point because leadership can pass to someone else while the form is
    // open. This refusal also closes the window; the later ones leave it open so the entries can
    // be corrected.
    if (!IsPartyLeader()) {
        RefusalLine(kNotLeaderMsg);
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return;
    }
    const std::string memo = memoEdit ? memoEdit->GetText() : std::string();
    if (CMannerFilter::GetInstance().ContainsWord(memo.c_str())) {
        RefusalLine(kForbiddenMemoMsg);
        return;
    }
    // Has to come before the conversion, since atoi would quietly read "9a" as 9. The boxes also
    // show the corrected values if the range is then refused.
    FixLevelRange();
    const int minLevel = std::atoi(minLevelEdit->GetText().c_str());
    const int maxLevel = std::atoi(maxLevelEdit->GetText().c_str());
    // Equal bounds pass, so 50 to 50 is a valid range, while 60 to 50 is refused.
    if (maxLevel < minLevel) {
        RefusalLine(kBadRangeMsg);
        return;
    }
    // Built from scratch, so fields not set below keep the defaults of CAdvenPartyInfo.
    CAdvenPartyInfo record;
    std::array<uint8_t, 4> flags{};
    for (size_t i = 0; i < roles.size(); ++i) flags[i] = roles[i] && roles[i]->IsChecked() ? 1 : 0;
    SetRoleFlags(record, flags);
    record.MinLV = minLevel;
    record.MaxLV = maxLevel;
    record.Type = selectedType;
    record.Memo = memo;
    // Taken from the game state and not from the label, which SetInfo may have filled from another
    // record.
    record.CharName = GetGameState().GetCharName();
    Agency().RequestRegister(record);
    // Comes last because the form may no longer exist afterwards; the callers only return. It
    // doesn't wait for the outcome of the request.
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

int UIRegisterPartyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case UIComboBoxDefWnd::kMsgChosen:
        // An index out of range is ignored and the previous choice stays.
        if (a >= 0 && a < kPurposeCount) selectedType = static_cast<int32_t>(a);
        return 0;
    case 6:
        if (a == kCloseId) {
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        }
        // Both ids take the same path; Submit doesn't distinguish a new recruitment from a changed
        // one.
        if (a == kChangeId || a == kRegisterId) {
            Submit();
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    case 34: AttachLayout(*this, layout, a, kRegisterLayoutKind); return 0;
    default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
