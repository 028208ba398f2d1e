/*
 * Lists the skills of a homunculus or a mercenary, with kind choosing which part of the game state
 * is read and written. Message 23 runs Rebuild, which copies the listable skills into a local
 * vector; drawing, hit tests and the row buttons then work on that copy, offset by firstRow.
 * Button presses arrive as message 6 and go to OnButton: use levels are written to the game state
 * at once, while using or raising a skill is passed to the game mode. Both kinds share one
 * highlight state, which Rebuild sets and which messages and mouse hovering let expire.
 */
#include "ui/windows/items/npcshop/UISkillListWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "platform/Clock.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "app/CMouse.h"

#include <algorithm>

namespace skill_list_wnd {

constexpr int kUseControl = 169;
constexpr int kCloseControl = 186;
constexpr int kDragSkill = 8;
constexpr int kMenuWindow = 18;
constexpr int kDescribeWindow = 46;
constexpr int kDescribeEntryKind = 3;
constexpr int kMsgUseSkill = 58;
constexpr int kMsgMenu = 49;
constexpr int kMsgMenuChoice = 48;
constexpr int kModeUseSkill = 113;
constexpr int kModeSkillUp = 67;
constexpr uint32_t kHighlightMs = 1000;
constexpr int kGreyName = 0x787878;
constexpr size_t kHomunPointsSlot = 0;
constexpr size_t kMercPointsSlot = 1;

// Shared by both windows for as long as the program runs.
struct SharedListState {
    // While set, the title bar uses its second set of pictures and the skill-up buttons accept
    // only lastSkillUp.
    bool highlight = false;
    // Number of skills listed by the latest Rebuild, whichever kind ran it.
    int listedCount = 0;
    uint32_t changeTime = 0;
    // False until the first Rebuild has stored a count, so the first filling of a list does not
    // count as a change.
    bool changeKnown = false;
    int lastSkillUp = 0;
};
// The state is built on the first call and every caller gets the same object.
SharedListState& Shared() {
    static SharedListState state;
    return state;
}

// Gives a bare label when levelUse is true, otherwise a printf format that needs exactly one int.
// The two forms must not be swapped at the call sites.
const char* LevelWord(bool levelUse) {
    const bool twelve = tal::GetGameStateHost().GetServiceType() == 12;
    if (levelUse) return twelve ? "Nv :" : "Lv :";
    return twelve ? "Nv : %d" : "Lv : %d";
}

}  // namespace skill_list_wnd

using namespace skill_list_wnd;

UISkillListWnd::~UISkillListWnd() {
    skills.clear();
    menuEntries.clear();
}

bool UISkillListWnd::HighlightOn() { return Shared().highlight; }

void UISkillListWnd::ResetSharedState() { Shared() = SharedListState(); }

// Writes the current place and size into the record received with message 34. Without such a
// record there is nothing to store.
void UISkillListWnd::StoreInfo() {
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

// Any kind other than kHomunKind is read as a mercenary. The stored value can lie outside 1 to the
// skill's level, so callers check it or limit it.
int UISkillListWnd::UseLevelOf(int skillId) const {
    const CGameState& state = GetGameState();
    return kind == kHomunKind ? state.GetHomunSkillValue(skillId) : state.GetMercenarySkillValue(skillId);
}

void UISkillListWnd::SetUseLevel(int skillId, int level) {
    CGameState& state = GetGameState();
    if (kind == kHomunKind) {
        state.SetKeyedOption(8, 1, 0);
        state.SetHomunSkillValue(skillId, level);
    } else {
        state.SetMercenarySkillValue(skillId, level);
    }
}

int UISkillListWnd::SkillPoints() const {
    return GetGameState().m_identity.skillListValues[kind == kHomunKind ? kHomunPointsSlot : kMercPointsSlot];
}

void UISkillListWnd::OnCreate(int w, int h) {
    resizer = new UIResizer;
    resizer->Create(16, 16);
    resizer->SetKind(UIResizer::kBottom);
    resizer->SetBitmap(TAL_UI_FOLDER "btn_resize.bmp");
    resizer->SetColors(0xFFFF00FF, 0xFFFF00FF);
    resizer->Move(w - 15, h - 15);
    AddChild(resizer);
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 14, 1, std::max(h - 38, 1));
    AddChild(scrollBar);
    const std::string ui = TAL_UI_FOLDER;
    useButton = AddBitmapButton(*this, kUseControl, w - 107, h - 24, StemPictures(ui + "btn_use"), kPressableSize);
    closeButton = AddBitmapButton(*this, kCloseControl, w - 61, h - 24, StemPictures(ui + "btn_close"), kPressableSize);
    columnCount = 1;
    // 38 is the 17 pixel title strip plus 21 pixels at the bottom. A height of 120 gives 82 / 32,
    // so 2 rows.
    rowCount = (h - 38) / 32;
    MakeBaseButton();
    MakeCloseButton("Alt+S");
    const std::string basic = ui + "basic_interface\\";
    // Buttons for all kRows rows are made once, and UpdateRowButtons later moves them in or out of
    // view. Each id is a base plus the row number, from which OnButton works the row out again, so
    // the three id ranges must not overlap.
    for (int k = 0; k < kRows; ++k) {
        skillUpButtons[k] = AddBitmapButton(*this, kSkillUpFirst + k, 78, 21 + 32 * k,
                                            LetteredPictures(basic + "skill_up_"), kPressableSize);
        levelDownButtons[k] = AddBitmapButton(*this, kLevelDownFirst + k, 112, 34 + 32 * k,
                                              SamePictures(basic + "arw_left.bmp"), kPressableSize);
        levelUpButtons[k] = AddBitmapButton(*this, kLevelUpFirst + k, 192, 34 + 32 * k,
                                            SamePictures(basic + "arw_right.bmp"), kPressableSize);
    }
    // Comes last so that the scroll bar and the row buttons exist when Rebuild places them.
    SendMsg(this, 23);
}

// Turns a point into an index into skills, or -1 left of the icons, above or below the rows, or
// past the last skill. With firstRow 2, y 60 gives (60 - 17) / 32 = 1 and so position 3.
int UISkillListWnd::GetIndexAt(int px, int py) const {
    if (px < 40 || py < 17 || py >= 17 + 32 * rowCount) return -1;
    const int position = firstRow * columnCount + (py - 17) / 32;
    return position < static_cast<int>(skills.size()) ? position : -1;
}

// Returns a copy, which stays usable if the list is rebuilt. A position out of range, including -1
// for no selection, gives a default record, so callers test the result with IsValid or IsLearned.
CSkillInfo UISkillListWnd::GetSkillAt(int position) const {
    if (position < 0 || position >= static_cast<int>(skills.size())) return CSkillInfo();
    return skills[static_cast<size_t>(position)];
}

// Answers only for the 32 pixel icon column, x 40 to 71, which is why a drag starts from the icon
// and not from the name.
CSkillInfo UISkillListWnd::GetSkillAtPoint(int px, int py) const {
    if (px < 40 || px > 71) return CSkillInfo();
    return GetSkillAt(GetIndexAt(px, py));
}

CSkillInfo UISkillListWnd::GetSkillInRow(int row) const { return GetSkillAt(firstRow + row); }

void UISkillListWnd::UpdateScrollBar() {
    const int total = (static_cast<int>(skills.size()) + columnCount - 1) / std::max(columnCount, 1);
    // The highest allowed first row. Ten skills in 7 visible rows give 3, so firstRow is held
    // between 0 and 3; when everything fits it returns to 0.
    const int most = std::max(0, total - rowCount);
    scrollable = most != 0;
    firstRow = scrollable ? std::clamp(firstRow, 0, most) : 0;
    if (!scrollBar) return;
    scrollBar->SetRange(most, rowCount, total);
    scrollBar->SetPos(firstRow);
    scrollBar->Invalidate();
}

// Lines the buttons up with the skills now in view, hiding one by moving it to kHiddenX, left of
// the window. It has to run after any change to skills, firstRow or rowCount, or a button would
// stand beside a skill it does not suit.
void UISkillListWnd::UpdateRowButtons() {
    const int points = SkillPoints();
    for (int k = 0; k < kRows; ++k) {
        const CSkillInfo skill = GetSkillInRow(k);
        const bool shown = k < rowCount && firstRow + k < static_cast<int>(skills.size());
        if (skillUpButtons[k]) {
            // The raise button needs a row in view, points to spend and a skill marked upgradable;
            // the level need not be above 0, so an unlearned skill can be raised too.
            if (shown && points != 0 && IsValid(skill) && skill.m_upgradable)
                skillUpButtons[k]->Move(78, 21 + 32 * k);
            else
                skillUpButtons[k]->Move(kHiddenX, 17 + 32 * k);
        }
        // The level arrows need a learned skill whose use level can be chosen.
        const bool levels = shown && IsLearned(skill) && IsLevelUseSkill(skill.m_id);
        if (levelDownButtons[k]) levelDownButtons[k]->Move(levels ? 112 : kHiddenX, 34 + 32 * k);
        if (levelUpButtons[k]) levelUpButtons[k]->Move(levels ? 192 : kHiddenX, 34 + 32 * k);
    }
}

void UISkillListWnd::ExpireHighlight() {
    SharedListState& shared = Shared();
    if (!shared.highlight) return;
    const uint32_t now = tal::platform::TimeGetTime();
    // Subtracted in 64 bits because the millisecond clock is a 32-bit value that wraps. A start of
    // 4294967000 and a present time of 200 give a negative result, which ends the highlight
    // instead of passing for a short wait.
    const int64_t passed = static_cast<int64_t>(now) - static_cast<int64_t>(shared.changeTime);
    if (passed > kHighlightMs || passed < 0) {
        shared.highlight = false;
        Invalidate();
    }
}

// Refills the list from the game state, then sets off the highlight if the number of skills
// differs from the stored one.
void UISkillListWnd::Rebuild() {
    skills.clear();
    const CGameState& state = GetGameState();
    const auto& source = kind == kHomunKind ? state.m_skillLists.homunSkills : state.m_skillLists.mercSkills;
    const int count = static_cast<int>(source.size());
    for (int i = 0; i < count; ++i) {
        const CSkillInfo skill = kind == kHomunKind ? state.GetHomunSkillAt(i) : state.GetMercenarySkillAt(i);
        // Leaves out blank records and skills that are neither learned nor upgradable, so
        // positions here can differ from the indexes in the game state's list.
        if (!IsValid(skill) || (!skill.m_upgradable && skill.m_level == 0)) continue;
        skills.push_back(skill);
        if (skill.m_level != 0 && IsLevelUseSkill(skill.m_id)) {
            const int use = UseLevelOf(skill.m_id);
            // Brings an unusable stored level back to the full one: a skill at level 5 with a
            // stored 7, or with 0, is set to 5.
            if (use < 1 || use > skill.m_level) SetUseLevel(skill.m_id, skill.m_level);
        }
    }
    SharedListState& shared = Shared();
    // Only the count is compared, so a level gain or a swap of one skill for another does not
    // light the title bar.
    if (static_cast<int>(skills.size()) != shared.listedCount) {
        shared.listedCount = static_cast<int>(skills.size());
        if (shared.changeKnown) shared.highlight = true;
        shared.changeTime = tal::platform::TimeGetTime();
        shared.changeKnown = true;
    }
    Invalidate();
    // Has to precede UpdateRowButtons: it pulls firstRow back into range when the list got
    // shorter, and the buttons are placed from firstRow.
    UpdateScrollBar();
    UpdateRowButtons();
}

void UISkillListWnd::ResizeTo(int wantedW, int wantedH) {
    // Widths come out as 248, 280 or 312. The division truncates toward zero, so 260 gives -20 /
    // 32 = 0 and stays at 280, while 232 gives -1 and becomes 248.
    const int w = 280 + (std::clamp(wantedW, 232, 320) - 280) / 32 * 32;
    const int c = std::min(wantedH, 288);
    // Heights run from 120 to 280 in steps of one row; 250 becomes 248. The tallest gives (280 -
    // 38) / 32 = 7 rows, which matches kRows, so a higher limit would need more row buttons.
    const int h = c >= 120 ? 120 + 32 * ((c - 120) / 32) : 120;
    if (w != width || h != height) {
        Resize(w, h);
        columnCount = 1;
        rowCount = (h - 38) / 32;
        if (resizer) resizer->Move(w - 15, h - 15);
        if (useButton) useButton->Move(w - 107, h - 24);
        if (closeButton) closeButton->Move(w - 61, h - 24);
        if (scrollBar) {
            scrollBar->Move(w - 15, 14);
            scrollBar->Resize(scrollBar->width, h - 38);
        }
        UpdateScrollBar();
        UpdateRowButtons();
    }
    // Runs even when the snapped size is unchanged.
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

void UISkillListWnd::OnDraw() {
    const bool lit = Shared().highlight;
    const std::string basic = std::string(TAL_UI_FOLDER) + "basic_interface\\";
    CBitmapRes* left = tal::ui::GetUiBitmap(basic + (lit ? "titlebar_left2.bmp" : "titlebar_left.bmp"));
    CBitmapRes* mid = tal::ui::GetUiBitmap(basic + (lit ? "titlebar_mid2.bmp" : "titlebar_mid.bmp"));
    CBitmapRes* right = tal::ui::GetUiBitmap(basic + (lit ? "titlebar_right2.bmp" : "titlebar_right.bmp"));
    DrawBitmap(0, 0, left, false);
    for (int tx = 12; tx < width - 12; tx += 12) DrawBitmap(tx, 0, mid, false);
    if (right) DrawBitmap(width - right->width, 0, right, false);
    // At a height of 17 the window is only its title strip, so the body is left out.
    if (height == 17) return;
    CBitmapRes* sideLeft = tal::ui::GetUiBitmap(basic + "itemwin_left.bmp");
    CBitmapRes* sideRight = tal::ui::GetUiBitmap(basic + "itemwin_right.bmp");
    for (int ty = 17; ty < height - 21; ty += 8) {
        DrawBitmap(0, ty, sideLeft, false);
        if (sideRight) DrawBitmap(width - sideRight->width, ty, sideRight, false);
    }
    const uint32_t background = GetColorChipGdi(2, 2);
    FillBox(20, 17, width - 40, height - 38, background);
    DrawButtonBar(2, width, 1);
    for (int k = 0; k < rowCount; ++k) DrawItemWinMid(40, 17 + 32 * k);
    const std::string title = MsgStr(kind == kHomunKind ? 937 : 1262);
    // The white copy goes first, one pixel right and down, so that the black text covers it and
    // keeps a light edge.
    TextOut(17, 4, title.c_str(), 0, 0, 12, 0xFFFFFF, false, false);
    TextOut(16, 3, title.c_str(), 0, 0, 12, 0, false, false);
    if (kind == kHomunKind) {
        const std::string points = tal::FormatMessageText(MsgStr(284), {SkillPoints()});
        TextOut(16, height - 20, points.c_str(), 0, 0, 12, 0, false, false);
    }
    // Stops at the last visible row or the last skill, whichever comes first.
    for (int r = 0; r < rowCount && firstRow + r < static_cast<int>(skills.size()); ++r) {
        const int position = firstRow + r;
        const CSkillInfo& skill = skills[static_cast<size_t>(position)];
        const bool learned = IsLearned(skill);
        if (position == selectedPosition) {
            // The selection colour tells three cases apart: not learned, learned without an SP
            // cost, and learned with one. UseSelected accepts only the last.
            const int column = !learned ? 10 : skill.m_spCost == 0 ? 14 : 6;
            FillBox(104, 19 + 32 * r, 164, 28, GetColorChipGdi(column, 2));
        }
        std::string icon;
        CGameState::MakeItemBmpPath(skill.GetIdName(), icon);
        DrawBitmap(44, 21 + 32 * r, tal::ui::GetUiBitmap(icon), true);
        const int line = 34 + 32 * r;
        if (learned) {
            char text[64];
            if (IsLevelUseSkill(skill.m_id)) {
                int use = UseLevelOf(skill.m_id);
                // Corrected for display only; unlike Rebuild, drawing writes nothing back to the
                // game state.
                if (use < 1 || use > skill.m_level) use = skill.m_level;
                TextOut(124, line, LevelWord(true), 0, 0, 12, 0, false, false);
                std::snprintf(text, sizeof text, "%2d", use);
                // A use level below the skill's own level is drawn in another colour.
                TextOut(149, line, text, 0, 0, 12, use != skill.m_level ? 0x0000FF : 0, false, false);
                std::snprintf(text, sizeof text, "/ %2d", skill.m_level);
                TextOut(168, line, text, 0, 0, 12, 0, false, false);
            } else {
                std::snprintf(text, sizeof text, LevelWord(false), skill.m_level);
                TextOut(113, line, text, 0, 0, 12, 0, false, false);
            }
            if (skill.m_type != 0) {
                int sp = skill.m_spCost;
                if (IsLevelUseSkill(skill.m_id)) {
                    const int use = UseLevelOf(skill.m_id);
                    // The cost of the chosen level replaces the general one only if that level is
                    // in range and its amount is not 0; otherwise m_spCost stays.
                    if (use >= 1 && use <= skill.m_level)
                        if (const int atLevel = skill.GetLevelUseSpAmount(use); atLevel != 0) sp = atLevel;
                }
                std::snprintf(text, sizeof text, "Sp : %d", sp);
                TextOut(212, line, text, 0, 0, 12, 0, false, false);
            } else {
                TextOut(212, line, MsgStr(286).c_str(), 0, 0, 12, 0, false, false);
            }
        }
        // The name gets width - 132 pixels. OnMouseHover measures against the same limit to decide
        // whether to show the full name, so the two must change together.
        const std::string name = MakeDisplayText(skill.GetName().c_str(), width - 132, 0, 12, 0);
        TextOut(112, 22 + 32 * r, name.c_str(), 0, 0, 12, learned ? 0 : kGreyName, false, false);
    }
}

void UISkillListWnd::OnLBtnDown(int px, int py) {
    if (py <= 16) return UIFrameWnd::OnLBtnDown(px, py);
    const int position = GetIndexAt(px, py);
    if (position != selectedPosition) {
        selectedPosition = position;
        Invalidate();
    }
    const CSkillInfo skill = GetSkillAtPoint(px, py);
    // Off the icon the record is blank and fails this test, so such a press only selects. Skills
    // with m_type 0 cannot be dragged either.
    if (!IsLearned(skill) || skill.m_type == 0) return;
    if (tal::ui::DragHost* host = tal::ui::GetDragHost())
        host->BeginDragSkill(kDragSkill, skill.m_id, skill.GetIdName(), UseLevelOf(skill.m_id), -1);
}

void UISkillListWnd::OnLBtnDblClk(int px, int py) {
    if (py <= 16) return UIFrameWnd::OnLBtnDown(px, py);
    if (selectedPosition >= 0) UseSelected();
}

// Shows the full name in a balloon, but only with the pointer over the name area and only for a
// name too wide for its row.
void UISkillListWnd::OnMouseHover(int px, int py) {
    ExpireHighlight();
    const int position = GetIndexAt(px, py);
    const CSkillInfo skill = GetSkillAt(position);
    const std::string name = skill.GetName();
    if (name.empty() || px <= 112) return;
    if (GetTextWidth(name.c_str(), 0, 0, 12, false, false) <= width - 132) return;
    // The balloon is set at the top of the skill's row: position 5 with firstRow 3 gives 17 + 64 =
    // 81, turned into screen coordinates next.
    int sx = 104, sy = 17 + 32 * (position - firstRow);
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(name, sx, sy, 0xFFFFFFFF, 0);
}

// The press only selects; the menu opens on release and works on that selection.
void UISkillListWnd::OnRBtnDown(int px, int py) {
    const int position = GetIndexAt(px, py);
    if (position != selectedPosition) {
        selectedPosition = position;
        Invalidate();
    }
}

void UISkillListWnd::OnRBtnUp(int, int) { SendMsg(this, kMsgMenu); }

void UISkillListWnd::OnWheel(int delta) {
    if (!scrollable) return;
    // Moves three rows, or one less than the visible number in a short window, so that a row seen
    // before stays in view. Two visible rows move by 1.
    const int step = rowCount < 4 ? rowCount - 1 : 3;
    SendMsg(scrollBar, 7, delta < 0 ? step : -step);
}

// Returns the rows really moved, which can be fewer than asked: from firstRow 2 with a limit of 3,
// a delta of 3 returns 1. The buttons and the picture are refreshed only after a real move.
int UISkillListWnd::Scroll(int delta) {
    const int old = firstRow;
    firstRow += delta;
    UpdateScrollBar();
    if (firstRow == old) return 0;
    UpdateRowButtons();
    Invalidate();
    return firstRow - old;
}

void UISkillListWnd::UseSelected() {
    const CSkillInfo skill = GetSkillAt(selectedPosition);
    if (!IsLearned(skill) || skill.m_spCost == 0) return;
    // The message carries the address of a local copy, valid only until SendMsg returns, so no
    // receiver may keep it.
    SendMsg(this, kMsgUseSkill, reinterpret_cast<intptr_t>(&skill));
}

void UISkillListWnd::ChangeUseLevel(int row, int step) {
    const CSkillInfo skill = GetSkillAt(firstRow + row);
    if (!IsValid(skill)) return;
    const int stored = UseLevelOf(skill.m_id);
    // Going down stops at 1. Going up from a negative stored value starts at 1, and the next line
    // caps the result at the skill's level: at level 5, a stored 5 stays 5.
    int level = step < 0 ? std::max(stored - 1, 1) : (stored < 0 ? 1 : stored + 1);
    level = std::min(level, skill.m_level);
    SetUseLevel(skill.m_id, level);
    Invalidate();
}

void UISkillListWnd::OnButton(int id) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (id == kUseControl) {
        if (selectedPosition >= 0) UseSelected();
    } else if (id == kCloseControl) {
        // This can end the window's own life, so nothing after it, here or in SendMsg, touches a
        // member.
        windows.DeleteWindow(kind == kHomunKind ? 114 : 126);
    } else if (id >= kSkillUpFirst && id < kSkillUpFirst + kRows) {
        if (SkillPoints() == 0) return;
        // Turns the control id into a list position: id 226 with firstRow 3 is row 2, position 5.
        // A position past the end gives a blank record, which the checks below turn away.
        const CSkillInfo skill = GetSkillAt(firstRow + id - kSkillUpFirst);
        SharedListState& shared = Shared();
        // Right after the list changed a row may have moved under the
        // pointer: only the skill raised last goes up again.
        if (shared.highlight) {
            if (IsValid(skill) && skill.m_id == shared.lastSkillUp) tal::ui::GameModeMsg(kModeSkillUp, skill.m_id);
            return;
        }
        shared.lastSkillUp = skill.m_id;
        if (IsValid(skill)) tal::ui::GameModeMsg(kModeSkillUp, skill.m_id);
    } else if (id >= kLevelDownFirst && id < kLevelDownFirst + kRows) {
        ChangeUseLevel(id - kLevelDownFirst, -1);
    } else if (id >= kLevelUpFirst && id < kLevelUpFirst + kRows) {
        ChangeUseLevel(id - kLevelUpFirst, +1);
    }
}

void UISkillListWnd::OpenContextMenu() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    menuEntries.clear();
    // An open menu is closed first, so the new one starts without old entries.
    if (windows.GetWindow(kMenuWindow)) windows.DeleteWindow(kMenuWindow);
    if (IsValid(GetSkillAt(selectedPosition))) menuEntries.emplace_back(MsgStr(322), kDescribeEntryKind);
    if (menuEntries.empty()) return;
    UIWindow* menu = windows.MakeWindow(kMenuWindow);
    if (!menu) return;
    // Sent in the order of menuEntries, because kMsgMenuChoice brings back an index into that
    // vector.
    for (const auto& [text, entryKind] : menuEntries) menu->SendMsg(this, 31, reinterpret_cast<intptr_t>(text.c_str()));
    menu->SendMsg(this, 83, kind == kHomunKind ? 114 : 126);
    menu->SendMsg(this, 30);
    const int mx = std::max(GetMouse().GetXPos() + 1, 1), my = std::max(GetMouse().GetYPos() + 1, 1);
    // Keeps the menu on the screen: with a screen 800 wide and a menu 100 wide, a cursor at 750
    // gives x 700.
    menu->Move(std::min(mx, windows.GetScreenWidth() - menu->width), std::min(my, windows.GetScreenHeight() - menu->height));
}

int UISkillListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    ExpireHighlight();
    switch (msg) {
        case 6:
            OnButton(static_cast<int>(a));
            return 0;
        case 7:
            return Scroll(static_cast<int>(a));
        // A page is one row less than the visible number, so 7 rows move by 6 and one row stays as
        // a point of reference.
        case 9:
            return Scroll(-(rowCount - 1));
        case 10:
            return Scroll(rowCount - 1);
        case 14:
            if (a == UIResizer::kBottom) ResizeTo(static_cast<int>(b), static_cast<int>(c));
            return 0;
        case 23:
            Rebuild();
            return 0;
        case 34: {
            // The pointer is kept, not the contents: StoreInfo writes through it later, so the
            // record must live at least that long.
            layout = reinterpret_cast<UIWndInfo*>(a);
            if (!layout) return 0;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            if (!layout->IsValid("SKILLLISTWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight()))
                layout->SetDefault("SKILLLISTWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
            Move(layout->x, layout->y);
            // Sent as a resize request so that a stored size is snapped like a dragged one and the
            // children are placed to match.
            SendMsg(this, 14, UIResizer::kBottom, layout->width, layout->height);
            return 0;
        }
        case kMsgMenuChoice: {
            const CSkillInfo skill = GetSkillAt(selectedPosition);
            // The selection or the list may have changed since the menu opened, so both the skill
            // and the entry index are checked again.
            if (!IsValid(skill) || a < 0 || a >= static_cast<intptr_t>(menuEntries.size())) return 0;
            if (menuEntries[static_cast<size_t>(a)].second != kDescribeEntryKind) return 0;
            if (UIWindow* describe = UIWindowMgr::GetInstance().MakeWindow(kDescribeWindow))
                describe->SendMsg(this, 61, skill.m_id);
            return 0;
        }
        case kMsgMenu:
            OpenContextMenu();
            return 0;
        case kMsgUseSkill: {
            const auto* skill = reinterpret_cast<const CSkillInfo*>(a);
            if (!skill || skill->m_level == 0) return 0;
            // The game mode reads the record before this call returns.
            if (CMode* mode = GetModeMgr().GetCurMode(); mode && GetGameMode())
                mode->SendMsg(kModeUseSkill, a, UseLevelOf(skill->m_id), 0, 0);
            return 0;
        }
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
