/*
 * Lists the guild's skills in a scrolling table and starts raising, using, dragging or describing
 * them. Rebuild filters the game state's skills into a local copy, and drawing, hit tests and
 * buttons then work on that copy through firstRow and selected, both of which are indexes into it.
 * Input handlers mostly pass their work on as messages, so SendMsg is where button presses,
 * scrolling, menu choices and use requests meet. Pointers from Selected point into the copy and
 * become invalid at the next Rebuild.
 */
#include "ui/windows/guild_party_mail/guild/UIGuildSkillWnd.h"

#include "app/CMouse.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIMenuWnd.h"
#include "ui/windows/guild_party_mail/guild/GuildInfoControls.h"
#include "ui/windows/guild_party_mail/guild/GuildSkillRows.h"

#include <algorithm>
#include <cstdio>

namespace {

using Rows = tal::guildinfo::GuildSkillRows;

constexpr int kGuildSkillDragKind = 8;
constexpr int kGuildSkillMenuWindow = 18;
constexpr int kGuildSkillDescribeWindow = 46;
constexpr int kGuildSkillDescribeEntry = 3;
constexpr int kGuildSkillDescribeMsg = 322;
constexpr int kGuildSkillPassiveMsg = 286;
constexpr int kGuildSkillServiceNv = 12;
constexpr int kGuildSkillHiddenX = -200;
constexpr uint32_t kGuildSkillGreyName = 0x787878;

bool GuildSkillValid(const CSkillInfo& skill) { return skill.m_listed != 0; }

int GuildSkillPoints() { return GetGameState().m_identity.guildSkillPoints; }

}  // namespace

void UIGuildSkillWnd::OnCreate(int w, int h) {
    CreateFrame();
    AskGeneralPageIfUnknown();
    AskPage(kSkillPage);
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, Rows::kTop, 1, h - 70);
    AddChild(scrollBar);
    step = 1;
    page = kRows;
    const std::string basic = std::string(TAL_UI_FOLDER) + "basic_interface\\";
    for (int i = 0; i < kRows; ++i) {
        skillUpButtons[static_cast<size_t>(i)] =
            AddBitmapButton(*this, kFirstSkillUpId + i, kGuildSkillHiddenX, 17 + Rows::kRowHeight * i,
                            LetteredPictures(basic + "skill_up_"));
    }
    const std::string folder = TAL_UI_FOLDER;
    useButton = AddBitmapButton(*this, kUseId, 46, h - 24, StemPictures(folder + "btn_use"));
    closeButton = AddBitmapButton(*this, kCloseId, 92, h - 24, StemPictures(folder + "btn_close"));
    // Comes last because the rebuild sets the scroll bar and moves the skill-up buttons created
    // above, which start off the window.
    SendMsg(this, kMsgRebuild);
}

void UIGuildSkillWnd::Rebuild() {
    skills.clear();
    const CGameState& state = GetGameState();
    // The list has no count: the first record that is not listed ends it. A skill is kept if it
    // can be raised or already has a level, so an unlearned skill that cannot be raised yet is
    // left out.
    for (int i = 0;; ++i) {
        const CSkillInfo skill = state.GetGuildSkillAt(i);
        if (!GuildSkillValid(skill)) break;
        if (skill.m_upgradable || skill.m_level > 0) skills.push_back(skill);
    }
    // A shorter list may no longer reach the selected index, so the selection is dropped rather
    // than left past the end.
    if (selected >= static_cast<int>(skills.size())) selected = -1;
    Invalidate();
    UpdateScroll();
    UpdateButtons();
}

void UIGuildSkillWnd::UpdateScroll() {
    const int total = static_cast<int>(skills.size());
    // The number of rows that do not fit is also the highest firstRow. Ten skills in seven rows
    // give 3, so firstRow stays within 0 to 3; seven or fewer give 0 and return the list to its
    // top.
    const int hidden = std::max(0, total - kRows);
    scrollable = hidden > 0;
    firstRow = std::clamp(firstRow, 0, hidden);
    if (!scrollBar) return;
    scrollBar->SetRange(hidden, kRows, total);
    scrollBar->SetPos(firstRow);
}

void UIGuildSkillWnd::UpdateButtons() {
    const bool master = GetGuildRoster().isMaster != 0;
    const bool points = GuildSkillPoints() > 0;
    for (int i = 0; i < kRows; ++i) {
        UIBitmapButton* button = skillUpButtons[static_cast<size_t>(i)];
        if (!button) continue;
        const int index = firstRow + i;
        const bool held = index < static_cast<int>(skills.size());
        // A button appears when the player is the master, the guild has points left, and the row
        // holds a skill that can be raised. The row's skill depends on firstRow, so this has to
        // run after each scroll as well as after a rebuild.
        const bool shown = master && points && held && GuildSkillValid(skills[static_cast<size_t>(index)]) &&
                           skills[static_cast<size_t>(index)].m_upgradable;
        if (shown)
            button->Move(78, Rows::RowTop(i) + 4);
        else
            button->Move(kGuildSkillHiddenX, 17 + Rows::kRowHeight * i);
    }
}

// Returns the rows really moved, after UpdateScroll has limited firstRow. With a highest firstRow
// of 3, a request for 6 rows from row 2 returns 1.
int UIGuildSkillWnd::Scroll(int rowsBy) {
    const int before = firstRow;
    firstRow += rowsBy;
    UpdateScroll();
    UpdateButtons();
    Invalidate();
    return firstRow - before;
}

int UIGuildSkillWnd::SkillIndexAt(int px, int py) const {
    const int row = Rows::RowAt(px, py);
    if (row < 0) return -1;
    const int index = firstRow + row;
    return index < static_cast<int>(skills.size()) ? index : -1;
}

// Null when nothing is selected, so callers test the result instead of checking the index
// themselves.
const CSkillInfo* UIGuildSkillWnd::Selected() const {
    return selected >= 0 && selected < static_cast<int>(skills.size()) ? &skills[static_cast<size_t>(selected)]
                                                                         : nullptr;
}

// A nonzero value stored in the game state for this skill takes precedence; zero falls back to the
// skill's own level. Dragging and using both go through here, so they agree on the level.
int UIGuildSkillWnd::UseLevelOf(const CSkillInfo& skill) {
    const int chosen = GetGameState().GetSkillValue(skill.m_id);
    return chosen != 0 ? chosen : skill.m_level;
}

void UIGuildSkillWnd::SelectAt(int px, int py) {
    // A point off the list gives -1, so pressing an empty area clears the selection.
    const int index = SkillIndexAt(px, py);
    if (index == selected) return;
    selected = index;
    Invalidate();
}

void UIGuildSkillWnd::OnDraw() {
    DrawFrame();
    const bool nv = tal::GetGameStateHost().GetServiceType() == kGuildSkillServiceNv;
    char text[64];
    for (int r = 0; r < kRows && firstRow + r < static_cast<int>(skills.size()); ++r) {
        const int index = firstRow + r;
        const CSkillInfo& skill = skills[static_cast<size_t>(index)];
        const int top = Rows::RowTop(r);
        if (index == selected) {
            // The highlight depends on the skill: column 10 for an unlearned one, 14 for a learned
            // one without an SP cost, and 6 for the rest.
            const int column = skill.m_level == 0 ? 10 : skill.m_spCost == 0 ? 14 : 6;
            FillBox(104, top + 2, 164, 28, GetColorChipGdi(column, 2));
        }
        std::string icon;
        CGameState::MakeItemBmpPath(skill.m_name.empty() ? skill.GetIdName() : skill.m_name, icon);
        if (CBitmapRes* bitmap = tal::ui::GetUiBitmap(icon)) DrawBitmap(44, top + 4, bitmap, true);
        // An unlearned skill shows just its icon and its name in grey; the level and the cost or
        // passive label need a level above 0.
        if (skill.m_level > 0) {
            std::snprintf(text, sizeof text, nv ? "Nv : %d" : "Lv : %d", skill.m_level);
            TextOut(113, top + 17, text, 0, 0, 12, 0, false, false);
            if (skill.m_type == 0) {
                TextOut(212, top + 17, MsgStr(kGuildSkillPassiveMsg).c_str(), 0, 0, 12, 0, false, false);
            } else {
                std::snprintf(text, sizeof text, "Sp : %d", skill.m_spCost);
                TextOut(212, top + 17, text, 0, 0, 12, 0, false, false);
            }
        }
        TextOut(112, top + 5, skill.GetName().c_str(), 0, 0, 12, skill.m_level > 0 ? 0 : kGuildSkillGreyName, false,
                false);
    }
    std::snprintf(text, sizeof text, "SkillPoint : %d", GuildSkillPoints());
    TextOut(width - 100, height - 20, text, 0, 0, 12, 0, false, false);
}

void UIGuildSkillWnd::OnLBtnDown(int px, int py) {
    SelectAt(px, py);
    const CSkillInfo* skill = Selected();
    // The press has already updated the selection, so the drag takes the skill under the pointer.
    // Unlearned skills, skills of type 0 (drawn with the passive label) and presses while a modal
    // window is open start no drag.
    if (!UIWindowMgr::GetInstance().GetModal() && skill && GuildSkillValid(*skill) && skill->m_level > 0 &&
        skill->m_type != 0)
        if (tal::ui::DragHost* host = tal::ui::GetDragHost())
            host->BeginDragSkill(kGuildSkillDragKind, skill->m_id, skill->m_name, UseLevelOf(*skill), -1);
    UIGuildWnd::OnLBtnDown(px, py);
}

void UIGuildSkillWnd::OnRBtnDown(int px, int py) { SelectAt(px, py); }

// The row was chosen when the button went down, so the menu belongs to that row even if the
// pointer has moved since.
void UIGuildSkillWnd::OnRBtnUp(int, int) { SendMsg(this, kMsgMenu); }

void UIGuildSkillWnd::OnWheel(int delta) {
    if (scrollable) SendMsg(this, UIScrollBar::kMsgScrollV, delta < 0 ? 3 : -3);
}

void UIGuildSkillWnd::OpenMenu() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    menuItems.clear();
    if (windows.GetWindow(kGuildSkillMenuWindow)) windows.DeleteWindow(kGuildSkillMenuWindow);
    const CSkillInfo* skill = Selected();
    if (skill && GuildSkillValid(*skill)) menuItems.emplace_back(MsgStr(kGuildSkillDescribeMsg), kGuildSkillDescribeEntry);
    std::vector<std::string> texts;
    // The texts must keep the order of menuItems, because kMsgMenuChoice uses the chosen index to
    // look up the entry there.
    for (const auto& item : menuItems) texts.push_back(item.first);
    UIMenuWnd::OpenAt(texts, kWindowId, 0, GetMouse().GetXPos(), GetMouse().GetYPos());
}

int UIGuildSkillWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a == kCloseId) {
                UIWindowMgr::GetInstance().DeleteWindow(59);
                return 0;
            }
            if (a == kUseId) {
                if (const CSkillInfo* skill = Selected(); skill && skill->m_level > 0)
                    SendMsg(this, kMsgUse, reinterpret_cast<intptr_t>(skill));
                return 0;
            }
            if (a >= kFirstSkillUpId && a < kFirstSkillUpId + kRows) {
                // The points are checked again at the press, since they may have been spent after
                // the buttons were last placed.
                if (GuildSkillPoints() <= 0) return 0;
                // Turns the button's row into a skill index: with firstRow 2, id 226 is row 2 and
                // so index 4.
                const int index = firstRow + static_cast<int>(a - kFirstSkillUpId);
                if (index < static_cast<int>(skills.size()) && GuildSkillValid(skills[static_cast<size_t>(index)]))
                    tal::ui::GameModeMsg(kSkillUpRequest, skills[static_cast<size_t>(index)].m_id);
                return 0;
            }
            return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
        case UIScrollBar::kMsgScrollV: return Scroll(static_cast<int>(a));
        // Paging moves six of the seven rows, so one row stays in view for orientation.
        case UIScrollBar::kMsgPageUp: return Scroll(-(page - 1));
        case UIScrollBar::kMsgPageDown: return Scroll(page - 1);
        case kMsgRebuild:
            Rebuild();
            return 0;
        case kMsgMenu:
            OpenMenu();
            return 0;
        case kMsgMenuChoice: {
            const CSkillInfo* skill = Selected();
            // The selection or the list may have changed while the menu was open, so both the
            // skill and the index are checked before use.
            if (!skill || a < 0 || a >= static_cast<intptr_t>(menuItems.size())) return 0;
            if (menuItems[static_cast<size_t>(a)].second != kGuildSkillDescribeEntry) return 0;
            if (UIWindow* describe = UIWindowMgr::GetInstance().MakeWindow(kGuildSkillDescribeWindow))
                describe->SendMsg(this, 61, skill->m_id);
            return 0;
        }
        case kMsgUse: {
            // The argument is the address of a skill record, not an id, and it is passed on
            // unchanged in the mode message. A sender must therefore keep the record alive during
            // the call; a null record or one without a level is ignored.
            const auto* skill = reinterpret_cast<const CSkillInfo*>(a);
            if (skill && skill->m_level > 0) tal::ui::GameModeMsg(kUseRequest, a, UseLevelOf(*skill));
            return 0;
        }
        case 60:
            // The list is rebuilt before the base class handles the same message, so its handling
            // already finds the new rows.
            Rebuild();
            return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
        default:
            return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
