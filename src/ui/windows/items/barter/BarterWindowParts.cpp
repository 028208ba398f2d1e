/*
 * Holds the helpers the barter windows share, in three groups. The first builds, draws and resizes
 * the list frame with its grip and scroll bar. The second sends refusals, balloons and item
 * details to the window manager or the current mode. The third answers questions about weight,
 * slots, money and held items straight from the game state, with nothing cached, so each answer
 * reflects the moment of the call.
 */
#include "ui/windows/items/barter/BarterWindowParts.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/ItemInfoPopup.h"
#include "resource/CBitmapRes.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <algorithm>
#include <cmath>

namespace tal::barter_ui {
namespace {

constexpr int kNeedLineMsg = 3553;
constexpr int kSlotBase = 100;
// This and the next are indexes into the status parameters, for the carried and the greatest
// weight.
constexpr size_t kWeightParam = 24;
constexpr size_t kMaxWeightParam = 25;

}  // namespace

UIResizer* MakeGrip(UIWindow& parent, int kind) {
    auto* grip = new UIResizer;
    grip->Create(16, 16);
    grip->SetKind(kind);
    grip->SetBitmap(TAL_UI_FOLDER "btn_resize.bmp");
    grip->SetColors(kColourKey, kColourKey);
    // The same 15 pixel offset as in ResizeBarterList, so the grip doesn't jump at the first
    // resize.
    grip->Move(parent.width - 15, parent.height - 15);
    parent.AddChild(grip);
    return grip;
}

UIScrollBar* MakeBar(UIWindow& parent, int length) {
    auto* bar = new UIScrollBar;
    // A length of zero or less is raised to 1, so the bar is never created without a size.
    bar->Create(parent.width - 15, 14, 1, std::max(length, 1));
    parent.AddChild(bar);
    return bar;
}

void DrawListFrame(UIFrameWnd& w, int rowCount, int rowHeight) {
    // The frame runs down to the button bar, which is drawn over its end.
    const int body = w.height - 17;
    CBitmapRes* left = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\itemwin_left.bmp");
    CBitmapRes* right = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\itemwin_right.bmp");
    // Rounded up so that no strip stays bare: a body of 100 pixels takes 13 tiles, or 104 pixels.
    const int tiles = (body + 7) / 8;
    for (int k = 0; k < tiles; ++k) {
        w.DrawBitmap(0, 17 + 8 * k, left, false);
        // Tested because its width is needed to place it flush with the right edge.
        if (right) w.DrawBitmap(w.width - right->width, 17 + 8 * k, right, false);
    }
    const uint32_t background = GetColorChipGdi(2, 2);
    w.FillBox(20, 17, w.width - 40, body, background);
    w.DrawButtonBar(2, w.width, 1);
    for (int r = 0; r < rowCount; ++r) w.DrawItemWinMid(40, 17 + rowHeight * r);
}

void ResizeBarterList(UIItemBaseWnd& w, int newW, int newH, int bottomSpace) {
    if (newW != w.width || newH != w.height) {
        w.Resize(newW, newH);
        w.columnCount = 1;
        // Whole rows of 32 pixels only: a height of 300 with 44 reserved below gives 8 rows.
        w.rowCount = (newH - bottomSpace) / 32;
        if (w.resizer) w.resizer->Move(newW - 15, newH - 15);
        if (w.scrollBar) {
            w.scrollBar->Move(newW - 15, 14);
            w.scrollBar->Resize(w.scrollBar->width, newH - bottomSpace);
        }
        // Comes after the new row count and bar size, since the scroll range depends on how many
        // rows fit.
        w.UpdateScrollBar();
    }
    // Runs even when the size is unchanged.
    UIWindowMgr::GetInstance().UpdateSnapRect(&w);
}

void Refuse(int message, bool chatFirst) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The optional message 3 has to go out before the refusal line itself.
    if (chatFirst) windows.SendMsg(3);
    windows.SendMsg(1, MsgStr(message), kRed);
}

void RefuseWith(int message, int64_t value, bool chatFirst) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (chatFirst) windows.SendMsg(3);
    windows.SendMsg(1, tal::FormatMessageText(MsgStr(message), {value}), kRed);
}

void ToGameMode(int message) { tal::ui::GameModeMsg(message); }

bool InTrade() { return UIWindowMgr::GetInstance().GetWindow(kExchangeWindow) != nullptr; }

bool OneAtATime(int type) { return CGameState::IsKind4To15(type) || CGameState::IsKind18(type); }

// What can still be carried once the cart is added: a limit of 2000, 500 carried and a cart of
// 120.5 leave 1379.5, returned as 1379. The result is negative when the cart exceeds the room
// left.
int FreeWeight(float cartWeight) {
    const auto& params = GetGameState().m_identity.statusParams;
    const float left = static_cast<float>(params[kMaxWeightParam] - params[kWeightParam]) - cartWeight;
    return static_cast<int>(std::trunc(left));
}

int32_t HeldFlorin() { return GetGameState().m_identity.money; }

bool WeightFits(int unitWeight, float cartWeight, int count) {
    // Weightless items always fit, and leaving here also keeps zero out of the division below.
    if (unitWeight <= 0) return true;
    // Dividing avoids the overflow that multiplying weight by count could cause. With 100 free and
    // a unit weight of 30 the quotient is 3, so 3 items fit and 4 don't.
    return FreeWeight(cartWeight) / unitWeight >= count;
}

std::string ItemTableName(int32_t itemId) {
    const ITEM_DESC* desc = GetItemTableEntry(itemId);
    // An unknown item or a missing name gives an empty string, so the result can be used without a
    // null test.
    return desc && desc->identifiedName ? desc->identifiedName : "";
}

std::string NeedLine(const std::string& name, int64_t amount) {
    return tal::FormatMessageText(MsgStr(kNeedLineMsg), {name, amount});
}

void ShowItemInfo(const ItemInfo& item) { ShowItemInfoPopup(&item, 0); }

void ShowBalloon(UIWindow& window, const std::string& text, int x, int y, uint32_t colour) {
    if (text.empty()) return;
    int sx = x, sy = y;
    // x and y are relative to the window, while the balloon is placed in screen coordinates. With
    // no current mode nothing is shown.
    window.ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(text, sx, sy, colour, 0);
}

int UsedSlots() {
    const CGameState& state = GetGameState();
    // Costume and equipped items take up slots too, so they count towards SlotLimit.
    return state.GetInventoryCount() + state.CountCostumeItems() + state.CountEquipItems();
}

// As the inventory counts it: an expansion outside 0..100 counts as the nearest bound.
int SlotLimit() { return kSlotBase + std::clamp<int32_t>(GetGameState().m_identity.inventoryExpansion, 0, 100); }

// Goes through ItemInfo so that the text is converted by the same rule as the ids of held items it
// is compared with.
int32_t IdOf(const std::string& idText) {
    ItemInfo item;
    item.itemId = idText;
    return item.GetItemId();
}

int32_t InventoryCountOf(int32_t itemId) {
    const CGameState& state = GetGameState();
    for (int i = 0, n = state.GetInventoryCount(); i < n; ++i) {
        ItemInfo item;
        state.GetInventoryItemAt(item, i);
        // Returns the count of the first matching entry and doesn't add up several entries of the
        // same item; an item not held gives 0.
        if (item.GetItemId() == itemId) return item.count;
    }
    return 0;
}

}  // namespace tal::barter_ui
