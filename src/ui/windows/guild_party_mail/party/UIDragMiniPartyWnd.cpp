/*
 * Paints a copied party row while it is dragged and, when the button is released, passes the drop
 * point and the source row to the list window. The member is a snapshot taken by the constructor,
 * so later list changes do not reach it. The HP figures come from the gauge child, which the list
 * fills or takes away after creating the window.
 */
#include "ui/windows/guild_party_mail/party/UIDragMiniPartyWnd.h"

#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/party/PartyMemberActions.h"
#include "ui/windows/guild_party_mail/party/UIMessengerGroupWnd.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyWnd.h"

namespace {

namespace party = tal::ui::party;

constexpr uint32_t kDragDragTextColour = 0xB07F72;

}  // namespace

UIDragMiniPartyWnd::UIDragMiniPartyWnd(PartyMemberInfo dragged) : member(std::move(dragged)) {
    active = member.valid ? 1 : 0;
}

// The gauge check keeps a second call from adding another gauge. MoveGauge and SetHp do nothing
// until this has run.
void UIDragMiniPartyWnd::OnCreate(int, int) {
    layout = {Layout{5, 5, 34}, Layout{4, 1, 27}};
    if (gauge) return;
    gauge = new UIPcGage;
    gauge->Create(60, 5);
    gauge->Move(54, 25);
    AddChild(gauge);
}

void UIDragMiniPartyWnd::MoveGauge(int gx, int gy) {
    if (gauge) gauge->Move(gx, gy);
}

// Clearing the pointer matters: MoveGauge, SetHp and OnDraw test it to tell whether this row has
// HP to show.
void UIDragMiniPartyWnd::RemoveGauge() {
    if (!gauge) return;
    RemoveChild(gauge, 1);
    gauge = nullptr;
}

void UIDragMiniPartyWnd::SetHp(int current, int maximum) {
    if (gauge) gauge->SetValue(current, maximum);
}

void UIDragMiniPartyWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    if (!member.valid) return;
    const Layout& row = layout[static_cast<size_t>(layoutKind == 1 ? 1 : 0)];
    const bool leader = member.role == 0;
    DrawBitmap(row.x, leader ? row.y + 2 : row.y, tal::ui::GetUiBitmap(party::JobIconName(member)), true);
    if (leader) DrawBitmap(row.x + 2, 0, tal::ui::GetUiBitmap(party::PartyBitmapName("ico_partyCrown.bmp")), true);
    const std::string full = FormatString("%d %s(%s)", member.baseLevel, member.name.c_str(),
                                          party::MapDisplayName(member).c_str());
    const std::string text = MakeDisplayText(full.c_str(), width - 67, 0, 12, 1);
    TextOut(row.x + 28, row.y + 3, text.c_str(), 0, 0, 12, kDragDragTextColour, true, false);
    // Without a gauge the row ends here, so the HP figures and the status mark below are both left
    // out.
    if (!gauge) return;
    const std::string hp = FormatString("%d/%d", gauge->cur1, gauge->max1);
    TextOut(gauge->x + 66, gauge->y - 4, hp.c_str(), 0, 0, 10, 0, false, false);
    const char* mark = member.state == 1        ? "icon_party_off.bmp"
                       : party::IsPlayer(member) ? "icon_party_me.bmp"
                                                 : "icon_party_on.bmp";
    DrawBitmap(static_cast<int>(width * 0.8), gauge->y - 5, tal::ui::GetUiBitmap(party::PartyBitmapName(mark)), true);
}

void UIDragMiniPartyWnd::OnLBtnUp(int px, int py) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* list = dynamic_cast<UIMessengerGroupWnd*>(windows.GetWindow(party::kListWindow));
    if (!list) return;
    // The release point is relative to this window; adding the window position gives the screen
    // point that DropMember compares with the list's rectangle.
    const int row = sourceRow;
    const int dropX = x + px, dropY = y + py;
    // Closing queues this window's deletion: it stays valid until the next input pass.
    windows.CloseIconWindowIfDone();
    list->DropMember(dropX, dropY, row);
}
