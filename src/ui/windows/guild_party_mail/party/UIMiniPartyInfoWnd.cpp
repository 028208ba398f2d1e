/*
 * Draws the inside of a pinned member's window and runs the member's mouse actions and menu. It
 * keeps no copy of the member, layout kind or slot but reads them through the owner pointer, so
 * the owner must store new data before it sends message 23. Presses and releases are handed to the
 * owner, which does the dragging. A right click opens the menu through message 49, and message 48
 * brings back the chosen index. Expel, whisper and leave then go through this window's own message
 * 6, where the party lock is tested.
 */
#include "ui/windows/guild_party_mail/party/UIMiniPartyInfoWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/party/PartyWindowHost.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyWnd.h"

namespace {

namespace party = tal::ui::party;

constexpr int kInfoGaugeX = 35, kInfoGaugeY = 23;
constexpr uint32_t kInfoOfflineText = 0xAAAAAA;
constexpr uint32_t kInfoOnlineText = 0xFFFFFF;

}  // namespace

// A second call keeps the first gauge. The gauge takes 38% of the width, so a width of 174 gives
// 66 pixels.
void UIMiniPartyInfoWnd::OnCreate(int w, int) {
    if (gauge) return;
    gauge = new UIPcGage;
    gauge->Create(static_cast<int>(w * 0.38), 5);
    gauge->Move(kInfoGaugeX, kInfoGaugeY);
    AddChild(gauge);
}

// Sets cut when the shortened text differs from the full one, which OnMouseHover uses to decide on
// a balloon. The limit follows the window width: 174 * 0.6 gives 104 pixels for the long form, 101
// * 0.532 gives 53 for the name alone.
std::string UIMiniPartyInfoWnd::RowText(bool& cut) {
    const PartyMemberInfo& m = owner->member;
    const int kind = owner->layoutKind;
    const std::string full = kind == 1 ? m.name
                                       : FormatString("Lv.%d %s(%s)", m.baseLevel, m.name.c_str(),
                                                      party::MapDisplayName(m).c_str());
    const int limit = static_cast<int>(width * (kind == 1 ? 0.532 : 0.6));
    std::string shown = MakeDisplayText(full.c_str(), limit, 0, 12, 1);
    cut = shown != full;
    return cut ? shown : full;
}

// Only layout 0 has room for the gauge; in the others it is parked far outside the window instead
// of being deleted.
void UIMiniPartyInfoWnd::PlaceGauge() {
    if (!gauge) return;
    if (owner && owner->layoutKind == 0)
        gauge->Move(kInfoGaugeX, kInfoGaugeY);
    else
        gauge->Move(-1000, -1000);
}

void UIMiniPartyInfoWnd::OnDraw() {
    ClearDC(kColourKey);
    if (!owner || !owner->member.valid) return;
    const PartyMemberInfo& m = owner->member;
    const bool offline = m.state == 1;
    // Role 0 marks the leader, whose icon sits two pixels lower to make room for the crown.
    const bool leader = m.role == 0;
    auto draw = [&](int bx, int by, const std::string& name) {
        CBitmapRes* bitmap = tal::ui::GetUiBitmap(name);
        if (offline)
            DrawBitmapFrame(0, bx, by, bitmap, true, false);
        else
            DrawBitmap(bx, by, bitmap, true);
    };
    draw(7, leader ? 8 : 6, party::JobIconName(m));
    if (leader) draw(9, 0, party::PartyBitmapName("ico_partyCrown.bmp"));
    PlaceGauge();
    // Layout 2 shows the icon without any text.
    if (owner->layoutKind != 2) {
        bool cut = false;
        const std::string text = RowText(cut);
        TextOut(35, 9, text.c_str(), 0, 0, 12, offline ? kInfoOfflineText : kInfoOnlineText, true, false);
    }
}

void UIMiniPartyInfoWnd::OnMouseHover(int, int) {
    if (!owner || !owner->member.valid || !GetGameMode()) return;
    bool cut = false;
    // Called for the flag alone. The full text below has to be built just as in RowText, or the
    // balloon would not match the row.
    RowText(cut);
    if (!cut) return;
    const PartyMemberInfo& m = owner->member;
    const std::string full = owner->layoutKind == 1 ? m.name
                                                    : FormatString("Lv.%d %s(%s)", m.baseLevel, m.name.c_str(),
                                                                   party::MapDisplayName(m).c_str());
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(full, sx + 15, sy - 12, 0, 0);
}

// The lock stops the drag but not the targeting of an online member. The coordinates pass
// unchanged because the owner places this child at 0, 0.
void UIMiniPartyInfoWnd::OnLBtnDown(int px, int py) {
    if (!owner) return;
    if (!party::Locked()) owner->OnLBtnDown(px, py);
    const PartyMemberInfo& m = owner->member;
    if (m.valid && m.state == 0 && GetGameMode())
        if (tal::ui::PartyWindowHost* host = tal::ui::GetPartyWindowHost()) host->TargetPartyMember(m.accountId);
}

void UIMiniPartyInfoWnd::OnLBtnUp(int px, int py) {
    if (!owner || party::Locked()) return;
    // Without the capture test, a release whose press began elsewhere could move the owner to
    // another slot.
    if (UIWindowMgr::GetInstance().GetCapture() == this) owner->OnLBtnUp(px, py);
}

void UIMiniPartyInfoWnd::OnRBtnUp(int, int) {
    if (!party::Locked()) SendMsg(this, 49);
}

void UIMiniPartyInfoWnd::Refresh() {
    if (!gauge || !owner) return;
    const PartyMemberInfo& m = owner->member;
    int current = 0, maximum = 0;
    if (m.state == 0 && party::MemberHp(m, current, maximum)) {
        gauge->Move(52, 32);
        gauge->SetValue(current, maximum);
    } else {
        gauge->Move(-100, -100);
    }
}

void UIMiniPartyInfoWnd::Choose(size_t index) {
    // A copy, so the member stays the same through the action even if the owner is refreshed
    // meanwhile.
    const PartyMemberInfo m = owner->member;
    if (!m.valid) return;
    if (menuEntries.empty()) {
        UIWindowMgr::GetInstance().MessageBox(MsgStr(kEmptyMenuMsg), 0);
        return;
    }
    // A negative index arrives here as a huge unsigned number and is dropped by the same test.
    if (index >= menuEntries.size()) return;
    switch (menuEntries[index].id) {
        case party::kEntryExpel: SendMsg(this, 6, kExpelId); break;
        case party::kEntryWhisper: SendMsg(this, 6, kWhisperId); break;
        case party::kEntryLeave: SendMsg(this, 6, kLeaveId); break;
        case party::kEntryLeader:
            // Slot -1 means the window holds no place in the column.
            if (owner->slot != -1) party::AskHandOver(m);
            break;
        // The pointer refers to the local copy and is dead once this method returns.
        case party::kEntryNameCard: tal::ui::GameModeMsg(party::kModeNameCard, reinterpret_cast<intptr_t>(m.name.c_str())); break;
        case party::kEntryUnpin: UIWindowMgr::GetInstance().AddPendingItem(m.accountId); break;
        default: break;
    }
}

int UIMiniPartyInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (!owner) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (msg) {
        case 6: {
            const PartyMemberInfo m = owner->member;
            // Handled ahead of the lock test, so HP still updates while the actions are locked.
            if (a == kHpId) {
                int current = 0, maximum = 0;
                // Out of view the gauge keeps what it showed.
                if (party::MemberHp(m, current, maximum) && gauge) {
                    gauge->Move(52, 32);
                    // The player's own values come from the game state.
                    if (party::IsPlayer(m))
                        gauge->SetValue(current, maximum);
                    else
                        gauge->SetValue(static_cast<int>(c), static_cast<int>(d));
                }
                return 0;
            }
            if (party::Locked()) return 0;
            if (a == kWhisperId) party::Whisper(m);
            if (a == kExpelId) party::AskExpel(m);
            if (a == kLeaveId && m.valid && party::IsPlayer(m)) party::AskLeave();
            return 0;
        }
        case 23:
            Refresh();
            Invalidate();
            return 0;
        case 48:
            Choose(static_cast<size_t>(a));
            return 0;
        case 49:
            // The list is kept because message 48 carries only an index into it.
            menuEntries = party::MemberMenu(owner->member, false);
            party::OpenMenu(menuEntries, party::kMiniMenuOwner, owner->slot);
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
