// The cool-down clocks over the quick slots. A clock belongs to a slot by
// its x, which is the slot's icon x; the cool-down list is the game
// state's, shared with the shortcut bar and the cool-down notices.
#include "ui/windows/shortcut/UIQuikSlotWnd.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"

#include <algorithm>

namespace {

constexpr int32_t kQuickCompanionCooldown = 9999;  // homunculus and mercenary skills share it
constexpr int32_t kQuickGlobalCooldown = 577;      // every skill but the homunculus's
constexpr int kQuickClockRadius = 12;

bool QuickIsCompanionSkill(int32_t skillId) {
    return CGameState::IsHomunSkill(skillId) || CGameState::IsMercenarySkill(skillId);
}

int32_t QuickCooldownIdOf(int32_t skillId) {
    return QuickIsCompanionSkill(skillId) ? kQuickCompanionCooldown : skillId;
}

CooldownRecord* QuickFindCooldown(int32_t id) {
    auto& list = GetGameState().m_cooldowns;
    auto it = std::find_if(list.begin(), list.end(), [id](const CooldownRecord& r) { return r.skillId == id; });
    return it == list.end() ? nullptr : &*it;
}

bool QuickIsAlive(const CooldownRecord& record, uint32_t now) {
    return static_cast<int32_t>(static_cast<uint32_t>(record.endTime) - now) > 0;
}

bool QuickClockMatches(const CooldownRecord& record, int32_t iconSkill) {
    if (record.skillId == iconSkill) return true;
    if (record.skillId == kQuickGlobalCooldown) return !CGameState::IsHomunSkill(iconSkill);
    return record.skillId == kQuickCompanionCooldown && QuickIsCompanionSkill(iconSkill);
}

// A shrinking fan is handed to the renderer by its owner, over the window.
void QuickSubmitFan(CCooltimer& clock, int originX, int originY) {
    CCooltimerMgr::GetInstance().BuildFan(originX + clock.x + kQuickClockRadius, originY + clock.y + kQuickClockRadius,
                                         kQuickClockRadius, kQuickClockRadius, clock);
    if (!g_renderer || clock.total == 0) return;
    RPFace* rp = g_renderer->BorrowPolyRP();
    rp->Init(clock.vertices, clock.vertexCount);
    rp->texture = &DefaultTexture;
    g_renderer->AddRP(rp, CCooltimerMgr::kFanFlags);
}

}  // namespace

void UIQuikSlotWnd::RemoveSkillClock(int skillId, int slot) {
    CooldownRecord* record = QuickFindCooldown(QuickCooldownIdOf(skillId));
    if (!record) return;
    const int sx = GetSlotX(slot);
    std::erase_if(record->quickSlotClocks, [sx](const CCooltimer& c) { return c.x == sx; });
}

void UIQuikSlotWnd::RemoveClockAt(int slot) {
    const int sx = GetSlotX(slot);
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
    if (fromX >= 0 && it != clocks.end()) {
        it->x = toX;
        return;
    }
    std::erase_if(clocks, [toX](const CCooltimer& c) { return c.x == toX; });
}

void UIQuikSlotWnd::DrawCooldowns() {
    CGameState& state = GetGameState();
    const uint32_t now = CooltimerNow();
    std::erase_if(state.m_cooldowns, [now](const CooldownRecord& r) { return !QuickIsAlive(r, now); });
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    for (CooldownRecord& record : state.m_cooldowns) {
        for (const SkillIconSlot& icon : state.m_quickSlotIcons) {
            if (!QuickClockMatches(record, icon.skillId)) continue;
            auto& clocks = record.quickSlotClocks;
            if (std::any_of(clocks.begin(), clocks.end(), [&](const CCooltimer& c) { return c.x == icon.x; })) continue;
            const uint32_t start = static_cast<uint32_t>(record.endTime) - static_cast<uint32_t>(record.total);
            clocks.emplace_back(icon.x, icon.y, icon.size, record.total, start, 0, 0);
        }
        for (CCooltimer& clock : record.quickSlotClocks) QuickSubmitFan(clock, sx, sy);
    }
}
