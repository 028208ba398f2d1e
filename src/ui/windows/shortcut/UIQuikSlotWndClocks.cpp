// The cool-down clocks over the quick slots. A clock belongs to a slot by
// its x, which is the slot's icon x; the cool-down list is the game
// state's, shared with the shortcut bar and the cool-down notices.
#include "ui/windows/shortcut/UIQuikSlotWnd.h"

#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/StatusNoticeState.h"

#include <algorithm>

namespace {

// Keeps the quickSlotClocks of the shared cool-down records in step with the two slots and draws
// them. A clock is tied to its slot by comparing its x with GetSlotX, and a skill to its record
// through QuickCooldownIdOf. Removing or moving a clock leaves the record itself in place, so the
// cool-down runs on.
constexpr int32_t kQuickCompanionCooldown = 9999;  // homunculus and mercenary skills share it
constexpr int kQuickClockRadius = 12;
// The window is one row of slots: a clock below it is never drawn.
constexpr int kQuickRows = 1;
constexpr int kQuickRowHeight = 29;

bool QuickIsCompanionSkill(int32_t skillId) {
    return CGameState::IsHomunSkill(skillId) || CGameState::IsMercenarySkill(skillId);
}

int32_t QuickCooldownIdOf(int32_t skillId) {
    return QuickIsCompanionSkill(skillId) ? kQuickCompanionCooldown : skillId;
}

// The pointer leads into the shared list and is good only while no record is added or removed;
// null when no record has the id.
CooldownRecord* QuickFindCooldown(int32_t id) {
    auto& list = GetGameState().m_cooldowns;
    auto it = std::find_if(list.begin(), list.end(), [id](const CooldownRecord& r) { return r.skillId == id; });
    return it == list.end() ? nullptr : &*it;
}

bool QuickIsAlive(const CooldownRecord& record, uint32_t now) { return CooldownRunning(record, now); }

}  // namespace

void UIQuikSlotWnd::RemoveSkillClock(int skillId, int slot) {
    CooldownRecord* record = QuickFindCooldown(QuickCooldownIdOf(skillId));
    if (!record) return;
    const int sx = GetSlotX(slot);
    // The record shared by companion skills can hold clocks for both slots, so only the one at
    // this x goes.
    std::erase_if(record->quickSlotClocks, [sx](const CCooltimer& c) { return c.x == sx; });
}

void UIQuikSlotWnd::RemoveClockAt(int slot) {
    const int sx = GetSlotX(slot);
    // The skill is not known here, so the records are searched in turn, up to the first clock at
    // this x.
    for (CooldownRecord& record : GetGameState().m_cooldowns) {
        auto& clocks = record.quickSlotClocks;
        auto it = std::find_if(clocks.begin(), clocks.end(), [sx](const CCooltimer& c) { return c.x == sx; });
        if (it == clocks.end()) continue;
        clocks.erase(it);
        return;
    }
}

void UIQuikSlotWnd::MoveSkillClock(int skillId, int from, int to) {
    CooldownRecord* record = QuickFindCooldown(QuickCooldownIdOf(skillId));
    if (!record || !QuickIsAlive(*record, CooltimerNow())) return;
    auto& clocks = record->quickSlotClocks;
    const int fromX = GetSlotX(from), toX = GetSlotX(to);
    auto it = std::find_if(clocks.begin(), clocks.end(), [fromX](const CCooltimer& c) { return c.x == fromX; });
    // A move from slot 0 to slot 1 rewrites x from 5 to 34. A source outside the slots gives a
    // fromX of -1 and falls through to the removal at the target.
    if (fromX >= 0 && it != clocks.end()) {
        it->x = toX;
        return;
    }
    std::erase_if(clocks, [toX](const CCooltimer& c) { return c.x == toX; });
}

void UIQuikSlotWnd::AddMissingClocks() {
    CGameState& state = GetGameState();
    for (CooldownRecord& record : state.m_cooldowns) AddSlotClocks(record, state.m_quickSlotIcons, record.quickSlotClocks);
}

void UIQuikSlotWnd::PostDraw() {
    UIFrameWnd::PostDraw();
    if (!shown) return;
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    // One time serves the whole pass; an expired record is skipped here, not erased.
    const uint32_t now = CooltimerNow();
    for (CooldownRecord& record : GetGameState().m_cooldowns) {
        if (!CooldownRunning(record, now)) continue;
        for (CCooltimer& clock : record.quickSlotClocks)
            CCooltimerMgr::GetInstance().BuildFan(0, 0, kQuickClockRadius, kQuickClockRadius, clock,
                                                  kQuickRows * kQuickRowHeight + kIconTop, sx, sy);
    }
}
