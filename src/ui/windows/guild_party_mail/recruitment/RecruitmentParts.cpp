/*
 * Supplies the helpers the recruitment windows are built from: picture paths, control factories,
 * layout load and store, role flag conversion and level defaults. Nothing here keeps state of its
 * own; level and leadership are read from the game state at each call, so a default follows the
 * character's current base level. A window calls AttachLayout when its layout record arrives and
 * StoreLayout to write its place back, with the record pointer held by the window in between.
 */
#include "ui/windows/guild_party_mail/recruitment/RecruitmentParts.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "contents/adventureragency/CAdvenPartyInfo.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/text/TextSplit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <algorithm>
#include <vector>

namespace tal::recruit {

std::string AgencyPath(const std::string& name) { return std::string(TAL_UI_FOLDER) + "UIadventurerAgency\\" + name; }

// The array order is the same as in kRoles, so one index serves a role's flag, its pictures and
// its tool tip. SetRoleFlags must keep that order too.
std::array<uint8_t, 4> RoleFlags(const CAdvenPartyInfo& record) {
    return {record.Tanker, record.Healer, record.Dealer, record.Assist};
}

void SetRoleFlags(CAdvenPartyInfo& record, const std::array<uint8_t, 4>& flags) {
    record.Tanker = flags[0];
    record.Healer = flags[1];
    record.Dealer = flags[2];
    record.Assist = flags[3];
}

// The slot is written before the null test, so a null record also clears an earlier one and
// StoreLayout then does nothing. Validate runs before Move because it may reset the position that
// Move reads.
void AttachLayout(UIWindow& window, UIWndInfo*& slot, intptr_t record, const char* kind) {
    slot = reinterpret_cast<UIWndInfo*>(record);
    if (!slot) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    slot->Validate(kind, mgr.GetScreenWidth(), mgr.GetScreenHeight());
    window.Move(slot->x, slot->y);
}

void StoreLayout(const UIWindow& window, UIWndInfo* record) {
    if (!record) return;
    record->x = window.x;
    record->y = window.y;
    record->width = window.width;
    record->height = window.height;
}

int BaseLevel() { return GetGameState().m_identity.statusParams[kBaseLevelParam]; }
bool IsPartyLeader() { return GetGameState().m_effectWindowWords.partyWord == 1; }
// Base level 3 gives 1 instead of -2; base level 50 gives 45.
int DefaultMinLevel() { return std::max(1, BaseLevel() - 5); }
int DefaultMaxLevel() { return BaseLevel() + 5; }

void RefusalLine(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kRefusalColour); }

// Pointers travel as plain integers here, so what they point to must stay alive until SendMsg
// returns.
int ModeRequest(int msg, intptr_t a, intptr_t b, intptr_t c) {
    if (!GetGameMode()) return 0;
    CMode* mode = GetModeMgr().GetCurMode();
    return mode ? mode->SendMsg(msg, a, b, c, 0) : 0;
}

UIBasicButton* AddCaptionButton(UIWindow& parent, const std::string& caption, int x, int y, int id) {
    auto* button = new UIBasicButton;
    button->Create(10, 20);
    parent.AddChild(button);
    button->SetCaption(button->GetTextWidth(caption.c_str(), 0, 0, 12, false, false) + 10, caption.c_str());
    button->Move(x, y);
    button->windowId = id;
    return button;
}

UIStaticText* AddLabel(UIWindow& parent, const std::string& text, int x, int y, int w, int h) {
    auto* label = new UIStaticText;
    label->Create(w, h);
    label->Move(x, y);
    parent.AddChild(label);
    label->SetText(text, 0);
    return label;
}

void AddRedNotes(UIWindow& parent) {
    std::vector<std::string> lines;
    tal::SplitTextToLines(MsgStr(3370).c_str(), lines, 40);
    // At most eight lines are placed, 12 pixels apart, so the last one starts at y 220 and longer
    // text is cut off.
    for (size_t i = 0; i < lines.size() && i < 8; ++i) {
        UIStaticText* note = AddLabel(parent, "", 9, 136 + 12 * static_cast<int>(i), parent.width - 18, 15);
        note->SetFont(0, 11, 0, 0);
        note->SetTextColor(255, 0, 0);
        note->SetText(lines[i], 0);
    }
}

}  // namespace tal::recruit

std::string GetRecruitTypeText(int type) {
    // The range test comes before the cast, since a negative type would turn into a huge index.
    // Type 2 yields message 3361, type 7 an empty string.
    if (type < 0 || type >= tal::recruit::kPurposeCount) return {};
    return MsgStr(tal::recruit::kPurposeMessages[static_cast<size_t>(type)]);
}

bool IsAllDigits(const std::string& text) {
    // all_of is true for an empty range, hence the separate empty test. A sign or a space fails as
    // well, so "-5" is refused.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
