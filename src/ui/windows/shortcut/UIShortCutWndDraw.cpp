// The shortcut bar on the screen: its per-frame hit test, the rows of
// icons with levels and counts, and the cool-down clocks over the skills.
#include "ui/windows/shortcut/UIShortCutWnd.h"

#include "app/CMouse.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/HotkeyState.h"
#include "gamestate/StatusNoticeState.h"
#include "resource/CBitmapRes.h"
#include "script/CSkillInfo.h"
#include "ui/controls/ControlBitmaps.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIBitmapCache.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A frame passes through here in three steps. OnProcess finds the hovered slot and drops ended
// cool-downs, OnDraw paints the rows and lists the skill icons it showed in m_shortcutIcons, and
// PostDraw queues the cool-down fans. The clocks are made from that icon list, so AddMissingClocks
// has to run after the rows are done. Positions are window-local until QueueFans passes the
// window's screen origin along.
constexpr int kDrawIconLeft = 16;
constexpr int kDrawIconTop = 4;
constexpr int kDrawIconSize = 24;
constexpr uint32_t kDrawHoverColour = 0xB4FFB4;
constexpr uint32_t kDrawRowNumberColour = 0x2F4A4A;
constexpr int kDrawSmallFont = 11;

std::string DrawUiPath(const char* rest) { return std::string(TAL_UI_FOLDER) + rest; }

// The anchor lies 27 right of and 17 below the icon's corner, so numbers of different lengths end
// at the same edge.
void DrawOutlinedNumber(UIWindow& bar, int x, int y, int value) {
    const std::string text = std::to_string(value);
    bar.DrawTextOutlinedRight(x + 27, y + 17, text.c_str(), 0, 0x000000, 0xFFFFFF, 0, kDrawSmallFont, false);
}

}  // namespace

void UIShortCutWnd::OnProcess() {
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    const CMouse& mouse = GetMouse();
    // The mouse is in screen coordinates and the hit test wants local ones. The call also sets
    // hoverRow_ and the game state's nameRow, which OnDraw uses for the hover box.
    hoverColumn_ = HitTestSlot(mouse.GetXPos() - sx, mouse.GetYPos() - sy);
    // Ended cool-downs go before the draw pass: once a clock is queued its
    // record must live until the frame is drawn.
    PruneCooldowns(CooltimerNow());
    // Every frame, so that the clocks move.
    Invalidate();
}

void UIShortCutWnd::OnDraw() {
    ClearDC(kColourKey);
    CGameState& state = GetGameState();
    if (CBitmapRes* frame = tal::ui::GetUiBitmap(DrawUiPath("Shortcut\\shortcut_frame.bmp")))
        for (int r = 0; r < rowCount_; ++r) DrawBitmap(0, kRowHeight * r, frame, true);
    // hoverRow_ is -1 in the gap below the icons, which keeps the box away there. For column 2 of
    // the second row the box starts at (74, 38).
    if (hoverRow_ >= 0 && hoverColumn_ >= 0)
        FillBox(hoverColumn_ * kColumnWidth + kDrawIconLeft, state.m_shortcutMaps.nameRow * kRowHeight + 5, kDrawIconSize,
                kDrawIconSize, kDrawHoverColour);

    auto& icons = state.m_shortcutIcons;
    // Emptied on each draw, so that clocks are not given to skills that have left the bar or its
    // visible rows.
    icons.clear();
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int px = kDrawIconLeft + kColumnWidth * c, py = kDrawIconTop + kRowHeight * r;
            const ShortcutSlot* record = SlotRecord(kColumns * r + c);
            if (!record || record->id == 0) continue;
            if (record->kind != 0) {
                const CSkillInfo skill = state.GetSkillInfo(static_cast<int>(record->id));
                const int level = static_cast<int16_t>(record->count);
                // A slot set above the learned level is left out altogether. It gets no list entry
                // either, and so no new clock.
                if (skill.m_type == 0 || skill.m_level == 0 || level == 0 || skill.m_level < level) continue;
                std::string path;
                CGameState::MakeItemBmpPath(skill.GetIdName(), path);
                CBitmapRes* icon = LoadControlBitmap(path, false);
                if (!icon) icon = LoadControlBitmap(DrawUiPath("item\\am_berserkpitcher.bmp"), false);
                if (icon) DrawBitmap(px, py, icon, true);
                // The entry does not depend on a picture having been found.
                icons.push_back({skill.m_id, px, py, kDrawIconSize, kColumns * r + c});
                DrawOutlinedNumber(*this, px, py, level);
                continue;
            }
            ItemInfo item;
            state.GetInventoryItemByItemId(item, static_cast<int32_t>(record->id), true);
            // An id that finds no item in the inventory draws nothing, though the slot keeps it.
            if (item.index == 0) continue;
            DrawItemIconByName(px, py, item, false);
            if (item.count != 0) DrawOutlinedNumber(*this, px, py, item.count);
        }
    }
    // Drawn after the icons, counting from 1: the third row's number stands at y = 2 * 33 + 13 =
    // 79.
    for (int r = 0; r < rowCount_; ++r) {
        const std::string number = std::to_string(r + 1);
        TextOut(6, kRowHeight * r + 13, number.c_str(), 0, 0, kDrawSmallFont, kDrawRowNumberColour, false, false);
    }
    AddMissingClocks();
}

void UIShortCutWnd::AddMissingClocks() {
    CGameState& state = GetGameState();
    for (CooldownRecord& record : state.m_cooldowns) AddSlotClocks(record, state.m_shortcutIcons, record.shortcutClocks);
}

void UIShortCutWnd::PostDraw() {
    UIFrameWnd::PostDraw();
    QueueFans();
}

void UIShortCutWnd::QueueFans() {
    if (!shown) return;
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    // The limit follows the visible rows: two rows give 2 * 33 + 4 = 70.
    const int clip = rowCount_ * kRowHeight + kDrawIconTop;
    const uint32_t now = CooltimerNow();
    for (CooldownRecord& record : GetGameState().m_cooldowns) {
        // A cool-down can run out between the pruning in OnProcess and this point, so the time is
        // tested again.
        if (!CooldownRunning(record, now)) continue;
        for (CCooltimer& clock : record.shortcutClocks)
            CCooltimerMgr::GetInstance().BuildFan(0, 0, 12, 12, clock, clip, sx, sy);
    }
}
