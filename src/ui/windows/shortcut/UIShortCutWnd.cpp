// The shortcut bar's frame: its controls, rows, saved layout, the set swap,
// the page turn and the rebuild of what each slot shows.
#include "ui/windows/shortcut/UIShortCutWnd.h"

#include "gamestate/CGameState.h"
#include "gamestate/HotkeyState.h"
#include "gamestate/StatusNoticeState.h"
#include "gamestate/CCooltimerMgr.h"
#include "script/CSkillInfo.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The bar holds no slot data itself: slots_ points into the two record sets of the game state, and
// Rebuild refills those pointers whenever the set, the page or the content changes. SendMsg is the
// entry for buttons, layout, slot use and page turns. The row count decides the height, and
// ApplyRows brings size and buttons in line with it. Cool-down clocks live in the game state's
// records, so a set swap clears them and a page turn shifts them along with the rows.
constexpr const char* kBarLayoutKind = "SHORTCUTWNDINFO";
constexpr int kBarSwapTip = 3596;
constexpr int kBarCloseId = 186;
constexpr int kBarPlusRightGap = 2;
constexpr int kBarMinusGap = 6;

std::string BarPath(const char* rest) { return std::string(TAL_UI_FOLDER) + rest; }

}  // namespace

UIShortCutWnd::UIShortCutWnd() = default;
UIShortCutWnd::~UIShortCutWnd() = default;

int UIShortCutWnd::ActiveSet() { return GetGameState().GetKeyedOption(kVarActiveSet); }

// The pointer leads into the game state's own records. It is null outside 0..35, before the first
// Rebuild, and where the page mapping gave no valid record, so callers have to test it.
const ShortcutSlot* UIShortCutWnd::SlotRecord(int slot) const {
    return slot >= 0 && slot < kSlots ? slots_[static_cast<size_t>(slot)] : nullptr;
}

void UIShortCutWnd::OnCreate(int, int) {
    if (UIWindow* close = MakeCloseButton("F12")) close->Move(width - 10, 0);
    slots_.fill(nullptr);

    swapCheck_ = new UICheckBox;
    swapCheck_->Create(10, 26);
    swapCheck_->windowId = kSwapCheck;
    swapCheck_->SetBitmaps(BarPath("shortcut_2_bts.bmp"), BarPath("shortcut_1_bts.bmp"));
    swapCheck_->Move(3, 4);
    // The box is ticked for a nonzero set. This runs before the window is first filled by the
    // Rebuild at the end.
    swapCheck_->SetCheckQuiet(ActiveSet() != 0 ? 1 : 0);
    const std::string tip = MsgStr(kBarSwapTip);
    swapCheck_->SetToolTip(tip.c_str());
    AddChild(swapCheck_);

    // Without its pictures a button keeps a size that can still be pressed.
    minus_ = AddBitmapButton(*this, kMinusButton, 276, 0,
                             {BarPath("Shortcut\\btn_minus_normal.bmp"), BarPath("Shortcut\\btn_minus_over.bmp"),
                              BarPath("Shortcut\\btn_minus_press.bmp")},
                             {12, 16});
    // The bar starts with one row, so there is none to take away until ApplyRows finds more.
    minus_->SetEnabled(false);
    plus_ = AddBitmapButton(*this, kPlusButton, 276, 19,
                            {BarPath("Shortcut\\btn_plus_normal.bmp"), BarPath("Shortcut\\btn_plus_over.bmp"),
                             BarPath("Shortcut\\btn_plus_press.bmp"), BarPath("Shortcut\\btn_plus_disable.bmp")},
                            {12, 16});
    plus_->SetEnabled(true);
    Rebuild();
}

void UIShortCutWnd::Move(int newX, int newY) {
    UIFrameWnd::Move(newX, newY);
    // The clamp follows the base move and precedes the snap update, so that the snap rectangle is
    // asked for once y is final.
    if (y < 0) y = 0;
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

void UIShortCutWnd::StoreInfo() {
    // Nothing is stored until a layout record has been attached. The bar only borrows that record
    // and writes into it, so the record must outlive its use here.
    if (!layout_) return;
    layout_->x = x;
    layout_->y = y;
    layout_->width = width;
    layout_->height = height;
}

void UIShortCutWnd::SetShow(int flag) {
    UIFrameWnd::SetShow(flag);
    if (!flag) return;
    // Hiding stops above; on showing, the slots are fetched again before the bar is drawn.
    Rebuild();
    Invalidate();
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

// The meaning of the arguments depends on the message: a is a control id, a column or a step
// count, and for kMsgLayout it is a pointer to a UIWndInfo that the bar keeps.
int UIShortCutWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgControl: OnControl(static_cast<int>(a)); return 0;
        case kMsgApplyRows: ApplyRows(false); return 0;
        case kMsgRebuild: Rebuild(); return 0;
        case kMsgLayout: AttachLayout(reinterpret_cast<UIWndInfo*>(a)); return 0;
        case kMsgUseSlot: UseSlot(static_cast<int>(a), static_cast<int>(b)); return 0;
        case kMsgTurnPage: TurnPage(static_cast<int>(a), static_cast<int>(b)); return 0;
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIShortCutWnd::OnControl(int control) {
    switch (control) {
        case kBarCloseId: UIWindowMgr::GetInstance().ShowWindowById(kWindowId, 0); return;
        case kPlusButton:
            // On a hidden bar the plus only brings it back, with the row count it had.
            if (!shown) {
                UIWindowMgr::GetInstance().ShowWindowById(kWindowId, 1);
                return;
            }
            // The count runs 1, 2, 3, 4 and then wraps: a press at four rows makes 5, which resets
            // it to 1 and hides the bar. The next press shows it with one row.
            if (++rowCount_ > kMostRows) {
                rowCount_ = 1;
                UIWindowMgr::GetInstance().ShowWindowById(kWindowId, 0);
            }
            ApplyRows(false);
            return;
        case kMinusButton:
            if (rowCount_ > 1) --rowCount_;
            ApplyRows(false);
            return;
        case kSwapCheck: SwapSet(); return;
        default: return;
    }
}

void UIShortCutWnd::ApplyRows(bool force) {
    // The height doubles as the record of what was last applied: three rows match 99 pixels and
    // need no work. AttachLayout must force its way past this, because it has already resized the
    // window to the saved height and the buttons would stay where they were.
    if (!force && rowCount_ * kRowHeight == height) return;
    Resize(width, rowCount_ * kRowHeight);
    if (!minus_ || !plus_) return;
    // Both buttons are placed from the bottom right corner, the minus above the plus. With 12 by
    // 16 buttons, a width of 290 and two rows, the minus goes to (276, 28) and the plus to (276,
    // 48).
    minus_->Move(width - minus_->width - kBarPlusRightGap, height - minus_->height - plus_->height - kBarMinusGap);
    plus_->Move(width - plus_->width - kBarPlusRightGap, height - plus_->height - kBarPlusRightGap);
    if (rowCount_ <= 1) {
        minus_->SetEnabled(false);
        plus_->SetEnabled(true);
    } else {
        minus_->SetEnabled(true);
        plus_->SetEnabled(true);
        // At four rows the plus shows its disabled face and only the hot key goes on.
        if (rowCount_ >= kMostRows) plus_->disabled = true;
    }
    // The disabled field is written directly above, so the redraw is asked for here.
    plus_->Invalidate();
}

void UIShortCutWnd::AttachLayout(UIWndInfo* info) {
    if (!info) return;
    layout_ = info;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // Validation comes before any field is read, as the size and position below are taken from the
    // record.
    info->Validate(kBarLayoutKind, mgr.m_screenWidth, mgr.m_screenHeight);
    Resize(width, info->height);
    // The saved height becomes whole rows: 70 gives 2 and ApplyRows trims the window to 66, 0 is
    // raised to 1, and 400 would give 12 and is cut to 4.
    rowCount_ = std::clamp(info->height / kRowHeight, 1, kMostRows);
    ApplyRows(true);
    Rebuild();
    // Moving comes last, so that the snap rectangle is updated with the final size.
    Move(info->x, info->y);
}

// Besides refilling the pointers, this writes to the records: a skill's stored level is replaced
// by the level now learned, unless a per-skill value is set for it.
void UIShortCutWnd::Rebuild() {
    CGameState& state = GetGameState();
    const int set = ActiveSet();
    for (int i = 0; i < kSlots; ++i) {
        const int record = state.GetShortcutSlotIndex(i, set);
        // Stays null for a record index out of range or a set other than 0 and 1.
        ShortcutSlot* slot = nullptr;
        if (record >= 0 && record < kSlots) {
            if (set == 0) slot = &state.m_skillShortcuts.bar0[static_cast<size_t>(record)];
            if (set == 1) slot = &state.m_skillShortcuts.bar1[static_cast<size_t>(record)];
        }
        slots_[static_cast<size_t>(i)] = slot;
        // Items and empty slots need only the pointer; the rest concerns skills.
        if (!slot || slot->kind == 0 || slot->id == 0) continue;
        const int skillId = static_cast<int>(slot->id);
        CSkillInfo skill = state.m_skillLists.playerSkills.GetSkillInfo(skillId);
        // A lookup counts as successful only when the id that comes back is the one asked for.
        if (skill.m_id != skillId) {
            // Not the player's own: its clock here goes, and the companions' lists are asked.
            state.RemoveBarClock(skillId, i, false);
            skill = state.GetHomunSkillInfo(skillId);
            if (skill.m_id != skillId) skill = state.GetMercenarySkillInfo(skillId);
            if (skill.m_id != skillId) skill = state.GetGuildSkillInfo(skillId);
            // Found in none of the lists: the slot keeps its id and its stored level.
            if (skill.m_id != skillId) continue;
        }
        // A per-skill value keeps the level the player chose.
        if (skill.m_level != 0 && state.GetSkillValue(skillId) == 0) slot->count = static_cast<uint16_t>(skill.m_level);
    }
    Invalidate();
}

void UIShortCutWnd::SwapSet() {
    CGameState& state = GetGameState();
    const int was = ActiveSet();
    // Set 0 becomes 1, and a nonzero set goes back to 0.
    state.SetKeyedOption(kVarActiveSet, was == 0 ? 1 : 0, 0);
    if (swapCheck_) swapCheck_->SetCheckQuiet(was == 0 ? 1 : 0);
    // The next draw puts clocks on the new set's skills.
    for (CooldownRecord& record : state.m_cooldowns) record.shortcutClocks.clear();
    Rebuild();
}

void UIShortCutWnd::TurnPage(int steps, int set) {
    // Four steps bring the rows back to where they were, so 4 becomes 0 and ends below, while 5
    // turns like 1.
    if (steps >= kMostRows) steps %= kMostRows;
    if (steps < 1) return;
    CGameState& state = GetGameState();
    if (set == 0 || set == 1) {
        int offset = state.GetShortcutPageOffset(set) + steps;
        // One subtraction is enough for an offset of 0..3, since steps is at most 3 here: 3 + 2 =
        // 5 becomes 1.
        if (offset >= kMostRows) offset -= kMostRows;
        state.SetShortcutPageOffset(set, offset);
    }
    const uint32_t now = CooltimerNow();
    auto& list = state.m_cooldowns;
    list.erase(std::remove_if(list.begin(), list.end(), [now](const CooldownRecord& r) { return !CooldownRunning(r, now); }),
               list.end());
    // The clocks ride with their records, up by as many rows.
    for (CooldownRecord& record : list) {
        for (CCooltimer& clock : record.shortcutClocks) {
            // A clock in the top row has y = 4. One step takes it to -29, and adding 132 gives
            // 103, the icon top of the fourth row (3 * 33 + 4). From the third row, 70 simply
            // becomes 37.
            clock.y -= kRowHeight * steps;
            if (clock.y < 0) clock.y += kRowHeight * kMostRows;
        }
    }
    Rebuild();
}
