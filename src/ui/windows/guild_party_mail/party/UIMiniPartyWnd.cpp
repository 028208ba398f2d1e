/*
 * Keeps one pinned member's window: its copy of the member, its slot and its layout kind, all of
 * which the child info window reads through its owner pointer. Message 23 replaces the member and
 * then refreshes the child. Releasing a drag turns the screen position into a slot, has the window
 * manager push the occupants on, and stores the new slot in the game state. A width message picks
 * a layout kind and applies it to the other pinned party windows as well.
 */
#include "ui/windows/guild_party_mail/party/UIMiniPartyWnd.h"

#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyInfoWnd.h"

namespace {

constexpr int kMiniLayoutMsg = 14;
constexpr int kMiniLayoutControl = 7;
constexpr int kMiniRefreshMsg = 23;
// Indexed by layout kind, in the same order as the widths set in OnCreate.
constexpr const char* kMiniBackgrounds[3] = {"img_partymini_bg.tga", "img_partymini_bg_mini.tga",
                                         "img_partymini_bg_maxmini.tga"};

}  // namespace

// The refresh message copies the member, so the caller's record need not outlive the call. The
// slot is recorded even if that record is not valid.
UIMiniPartyWnd* UIMiniPartyWnd::CreateForMember(int slot, const PartyMemberInfo& member) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* window = new UIMiniPartyWnd;
    window->Create(kWidth, kHeight);
    window->slot = slot;
    windows.AddIconWindow(window);
    window->SendMsg(nullptr, kMiniRefreshMsg, reinterpret_cast<intptr_t>(&member));
    GetGameState().AddKeyValue(static_cast<int32_t>(member.accountId), slot);
    return window;
}

void UIMiniPartyWnd::OnCreate(int w, int h) {
    background = tal::ui::party::PartyBitmapName(kMiniBackgrounds[0]);
    info = new UIMiniPartyInfoWnd;
    info->owner = this;
    info->Create(w, h);
    info->UIWindow::Move(0, 0);
    AddChild(info);
    // Widths of layout kinds 0, 1 and 2. The thresholds for the layout message in SendMsg use the
    // same numbers and must change with them.
    widths = {174, 101, 64};
}

void UIMiniPartyWnd::OnDraw() {
    // Emptied first, or the layers of earlier draws would pile up.
    quadQueue.clear();
    // An offline member's background is laid once, an online one's three times: fainter when away.
    const int layers = member.state == 1 ? 1 : 3;
    for (int i = 0; i < layers; ++i) AddTextureQuad(0, 0, background.c_str(), 0xFFFFFFFF, width, height);
}

void UIMiniPartyWnd::OnLBtnDown(int px, int py) {
    UIFrameWnd::OnLBtnDown(px, py);
    // The slot column moves its windows without the frame's fade.
    StartFade(255);
}

// With a top of 100 and 10 rows, the point 200, 185 gives row 85 / 40 = 2 plus 200 / 154 * 10 =
// 10, so slot 12. Points above the top count as row 0. The result has no upper bound; the caller
// checks it against the capacity.
int UIMiniPartyWnd::DropSlot(int screenX, int screenY) {
    const UIWindowMgr::IconColumn column = UIWindowMgr::GetInstance().GetIconColumn();
    int drop = screenY > column.top ? (screenY - column.top) / kCellStep : 0;
    if (screenX > 151 + 20) drop += screenX / kColumnStep * column.rows;
    return drop;
}

void UIMiniPartyWnd::OnLBtnUp(int px, int py) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.m_lastClickedId = -1;
    UIFrameWnd::OnLBtnUp(px, py);
    if (GetGameMode()) {
        const UIWindowMgr::IconColumn column = windows.GetIconColumn();
        const int capacity = column.rows * column.columns;
        const int drop = DropSlot(x + px, y + py);
        if (drop != slot && drop >= 0 && drop < capacity) {
            // Occupants are pushed towards higher slots, and the one in the last slot has nowhere
            // to go, so the drop is refused.
            if (drop == capacity - 1 && windows.FindIconWindowByKey(drop)) {
                windows.MessageBox(MsgStr(kLastSlotTakenMsg), 0);
            } else {
                // Out of the column while the occupants move on, so that the chain never meets it.
                slot = -1;
                int taken = drop;
                windows.ShiftIconSlots(member.accountId, taken, drop);
                slot = drop;
                GetGameState().SetKeyValue(static_cast<int32_t>(member.accountId), drop);
            }
        }
    }
    // Also reached when the slot did not change, so that the dragged window is laid out again with
    // the rest.
    windows.LayoutMiniPartyColumn();
    windows.ReleaseCapture();
    CSnapMgr::GetInstance().EndDrag(this);
}

void UIMiniPartyWnd::SetLayoutKind(int kind) {
    // The kind indexes both the widths and the backgrounds, so other values must not get through.
    if (kind < 0 || kind > 2) return;
    if (kind != layoutKind) {
        layoutKind = kind;
        Resize(widths[static_cast<size_t>(kind)], height);
        if (info) info->Resize(width, height);
        background = tal::ui::party::PartyBitmapName(kMiniBackgrounds[kind]);
    }
    InvalidateTree();
}

int UIMiniPartyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            // Updates for another account, or for a member who is not online, are ignored.
            if (a == UIMiniPartyInfoWnd::kHpId && static_cast<uint32_t>(b) == member.accountId && member.state == 0) {
                if (info) info->SendMsg(this, 6, a, b, c, d);
                InvalidateTree();
            }
            return 0;
        case kMiniLayoutMsg: {
            if (a != kMiniLayoutControl) return 0;
            const int w = static_cast<int>(b);
            int kind = layoutKind;
            // A width of 80 gives kind 1 and 120 gives kind 0; above 174 the current kind stays.
            if (w <= 64) kind = 2;
            else if (w <= 101) kind = 1;
            else if (w <= 174) kind = 0;
            if (kind == layoutKind) return 0;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            const CGameState& state = GetGameState();
            for (int i = 0; i < state.GetPartyMemberCount(); ++i)
                if (auto* pinned = dynamic_cast<UIMiniPartyWnd*>(
                        windows.FindIconWindowByMember(state.GetPartyMemberAt(i).accountId)))
                    pinned->SetLayoutKind(kind);
            // Covers this window even if its member is not in the party list. A repeated call with
            // the same kind only redraws.
            SetLayoutKind(kind);
            return 0;
        }
        case kMiniRefreshMsg: {
            const auto* record = reinterpret_cast<const PartyMemberInfo*>(a);
            if (record && record->valid) {
                // Stored before the child is told, since the child reads the member from here. A
                // null or invalid record leaves the old member in place.
                member = *record;
                if (info) info->SendMsg(this, kMiniRefreshMsg);
                Invalidate();
            }
            return 0;
        }
        case 48:
        case 49:
            return info ? info->SendMsg(sender, msg, a, b, c, d) : 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
