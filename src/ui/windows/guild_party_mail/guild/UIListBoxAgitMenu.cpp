/*
 * A two-entry popup that acts on one row of a castle list. Hovering records the entry under the
 * mouse, and a click sends that entry to the menu itself as kMsgChoose, then tells the parent to
 * hide the menu. The castle id is looked up through the list only when an entry is chosen, so
 * castles and castleIndex must be set by then. The first entry opens a box with the castle's two
 * costs; the second sends its request straight away.
 */
#include "ui/windows/guild_party_mail/guild/UIListBoxAgitMenu.h"

#include "foundation/Log.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "resource/CBitmapRes.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/guild/GuildCastles.h"
#include "ui/windows/guild_party_mail/guild/GuildInfoControls.h"
#include "ui/windows/guild_party_mail/guild/UIAgitMessageBox.h"
#include "ui/windows/guild_party_mail/guild/UIListBoxAgit.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kAgitMenuCorners[] = {
    TAL_UI_FOLDER "basic_interface\\sysboxs_lu.bmp", TAL_UI_FOLDER "basic_interface\\sysboxs_ld.bmp",
    TAL_UI_FOLDER "basic_interface\\sysboxs_ru.bmp", TAL_UI_FOLDER "basic_interface\\sysboxs_rd.bmp"};
constexpr uint32_t kAgitMenuRed = 0x0000FF;

int AgitWidth(const CBitmapRes* bitmap) { return bitmap ? bitmap->width : 0; }
int AgitHeight(const CBitmapRes* bitmap) { return bitmap ? bitmap->height : 0; }

}  // namespace

void UIListBoxAgitMenu::OnCreate(int w, int h) {
    UIListBox::OnCreate(w, h);
    AddString(MsgStr(kFirstEntryMsg).c_str());
    AddString(MsgStr(kSecondEntryMsg).c_str());
    selectedRow = -1;
}

void UIListBoxAgitMenu::OnDraw() {
    ClearDC(GetColorChipGdi(6, 6));
    FillBox(1, 1, width - 2, height - 2, GetColorChipGdi(2, 2));
    CBitmapRes* lu = tal::ui::GetUiBitmap(kAgitMenuCorners[0]);
    CBitmapRes* ld = tal::ui::GetUiBitmap(kAgitMenuCorners[1]);
    CBitmapRes* ru = tal::ui::GetUiBitmap(kAgitMenuCorners[2]);
    CBitmapRes* rd = tal::ui::GetUiBitmap(kAgitMenuCorners[3]);
    if (lu) DrawBitmap(0, 0, lu, true);
    if (ld) DrawBitmap(0, height - AgitHeight(ld), ld, true);
    if (ru) DrawBitmap(width - AgitWidth(ru), 0, ru, true);
    if (rd) DrawBitmap(width - AgitWidth(rd), height - AgitHeight(rd), rd, true);
    const int h = rowHeight;
    for (int i = 0; i < 2 && i < GetRowCount(); ++i) {
        // The highlight is filled before the text so that it lies behind the entry's name.
        if (i == hoveredRow) FillBox(3, h * i + 1, width - 6, h - 2, GetColorChipGdi(6, 2));
        TextOut(3, h * i + 1, rows[static_cast<size_t>(i)].c_str(), 0, 0, 12, 0x000000, false, false);
    }
}

void UIListBoxAgitMenu::OnMouseHover(int px, int py) {
    const bool inside = px >= 0 && px < width && py >= 0 && py < height && rowHeight > 0;
    // The rowHeight test guards the division. Pixels below the second row still count as that row:
    // with a rowHeight of 15, py 40 gives 2 and is clamped to 1.
    const int row = inside ? std::clamp(py / rowHeight, 0, 1) : -1;
    if (row == hoveredRow) return;
    hoveredRow = row;
    Invalidate();
}

void UIListBoxAgitMenu::OnLBtnDown(int px, int py) {
    UIListBox::OnLBtnDown(px, py);
    // The hovered entry is sent, not the row the base class selected. With no entry hovered this
    // sends -1, which matches neither choice and does nothing; the menu is hidden in each case.
    SendMsg(this, kMsgChoose, hoveredRow);
    if (parent) parent->SendMsg(this, UIListBoxAgit::kMsgHideMenu);
}

// With no list, or a row outside it, the result is 0, the same value CastleIdAt gives for no
// castle.
int32_t UIListBoxAgitMenu::CastleId() const { return castles ? castles->CastleIdAt(castleIndex) : 0; }

int UIListBoxAgitMenu::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgChoose) return UIListBox::SendMsg(sender, msg, a, b, c, d);
    const int32_t castleId = CastleId();
    if (a == 0) {
        // This refusal applies to the first entry only, and comes before the castle id is looked
        // at, so the player gets the chat line whichever castle is selected.
        if (GetGameState().GetWorldMapFlag2() == 1) {
            tal::guildinfo::GuildInfoChatLine(MsgStr(kRefusedHereMsg), kAgitMenuRed);
            return 0;
        }
        if (!tal::guildinfo::IsSendableCastleId(castleId)) {
            tal::Logf("castle menu: castle %d cannot be named in a request", castleId);
            return 0;
        }
        const std::string name = tal::guildinfo::CastleName(castleId);
        if (name.empty()) return 0;
        const int costA = tal::guildinfo::CastleCost(castleId, false);
        const int costB = tal::guildinfo::CastleCost(castleId, true);
        auto* box = new UIAgitMessageBox;
        box->Setup(tal::FormatMessageText(MsgStr(kCostTextMsg), {name, costA, costB}), kBoxWidth, kBoxHeight);
        // The box is given the id itself, so a later change of the menu's row does not change
        // which castle it asks about.
        box->castleId = castleId;
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        // Centres the box: on a 1024 by 768 screen it lands at (357, 319).
        box->Move((mgr.GetScreenWidth() - kBoxWidth) / 2, (mgr.GetScreenHeight() - kBoxHeight) / 2);
        mgr.AddWindow(box);
        return 0;
    }
    if (a == 1) {
        if (!tal::guildinfo::IsSendableCastleId(castleId)) {
            tal::Logf("castle menu: castle %d cannot be named in a request", castleId);
            return 0;
        }
        tal::ui::GameModeMsg(kSecondRequest, castleId);
    }
    return 0;
}
