/*
 * Shows one of two stored equipment sets, fills its gaps with what the player wears, and turns
 * mouse actions into requests to the game mode; it never alters a set itself. The field mode picks
 * the set and so has to be right before anything is drawn or clicked. Drawing gathers the looks of
 * the visible items and passes them on to the figure in the middle. Clicks, drags and hovering
 * share SlotAt, which maps a point to a slot.
 */
#include "ui/windows/items/equipment/UISwapEquipmentWnd.h"

#include "actor/FuncDrawWNDChar.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "platform/Clock.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/common/UIEquipWnd.h"
#include "ui/windows/items/equipment/SwapEquipRules.h"
#include "ui/windows/items/equipment/UISwapBitmapButton.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr const char* kSwapFolder = TAL_UI_FOLDER "swap_equipment\\";
constexpr int kSwapTitleMsg = 3110;
constexpr int kSwapButtonMsg = 3111;
constexpr int kSwapCloseMsg = 218;
constexpr int kSwapBalloonOptionsMsg = 2600;
constexpr int kSwapBalloonCountMsg = 183;
constexpr uint32_t kSwapTitleColour = 0x14234B;
constexpr uint32_t kSwapRefusalColour = 255;
constexpr int kSwapRowTop = 22;
constexpr int kSwapRowHeight = 26;
constexpr int kSwapLowestY = 151;
constexpr int kSwapNameWidth = 70;
constexpr int kSwapDescriptionWindow = 12;
constexpr int kSwapTradeWindow = 31;

constexpr int kSwapGameAdd = 302;
constexpr int kSwapGameRemove = 303;
constexpr int kSwapGameExchange = 304;
constexpr int kSwapGameExchangeOne = 305;
constexpr int kSwapGameEndDrag = 18;

constexpr int kFromInventory = 1;
constexpr int kFromEquipment = 2;
constexpr int kFromCostume = 24;

// Slots of the two columns by row: the headgear first.
constexpr int kLeftColumn[] = {8, 0, 1, 2, 3};
constexpr int kRightColumn[] = {9, 4, 5, 6, 7};

// An item counts as present only with both an index and an id; the mouse handlers rely on this to
// ignore empty slots.
bool Real(const ItemInfo& item) { return item.index != 0 && !item.itemId.empty(); }

int FirstWornSlot(const ItemInfo& item) {
    // Starts at -1, the mark for no slot, in case the location fills none of the three places.
    std::array<int, 3> slots{-1, -1, -1};
    CGameState::GetSlotsOfLocation(item.wearState, slots);
    return slots[0];
}

// The icon's and the name's places of a slot.
void SlotPlaces(int slot, int panelWidth, int& ix, int& iy, int& nx, int& ny) {
    if (slot == 8 || slot == 9) {
        ix = slot == 8 ? 6 : 250;
        iy = kSwapRowTop;
        nx = slot == 8 ? 34 : 173;
        ny = 30;
        return;
    }
    if (slot >= 0 && slot <= 3) {
        // The headgear has row 0, so slot 0 stands in row 1. Slot 3 gets row 4, with its icon at
        // 22 + 26 * 4 = 126 and its name at 132.
        const int r = slot + 1;
        ix = 6, iy = kSwapRowTop + kSwapRowHeight * r, nx = 34, ny = 28 + kSwapRowHeight * r;
        return;
    }
    if (slot >= 4 && slot <= 7) {
        // Slots 4 to 7 take rows 1 to 4, level with slots 0 to 3 on the other side.
        const int r = slot - 3;
        ix = 250, iy = kSwapRowTop + kSwapRowHeight * r, nx = 173, ny = 28 + kSwapRowHeight * r;
        return;
    }
    ix = nx = panelWidth / 2 - 24;
    iy = 27;
    ny = 51;
}

void RedLine(int message) {
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kSwapRefusalColour);
}

}  // namespace

// The figure gets this time at every draw, so it has to stay the same for the life of the panel.
UISwapEquipmentWnd::UISwapEquipmentWnd() { createdAt = tal::platform::TimeGetTime(); }

UISwapEquipmentWnd::~UISwapEquipmentWnd() = default;

void UISwapEquipmentWnd::OnCreate(int, int) {
    const std::string folder = kSwapFolder;
    swapButton = AddBitmapButton<UISwapBitmapButton>(
        *this, kSwapId, 81, 155,
        {folder + "btn_change2_normal.bmp", folder + "btn_change2_over.bmp", folder + "btn_change2_press.bmp"},
        kPressableSize);
    swapButton->caption = MsgStr(kSwapButtonMsg);
    closeButton = new UIBasicButton;
    closeButton->SetCaption(50, MsgStr(kSwapCloseMsg).c_str());
    closeButton->windowId = kCloseButtonId;
    closeButton->Move(224, 155);
    AddChild(closeButton);
}

// Gives the slot under a point of the window, or -1. The strips between the columns and the
// ammunition place belong to no slot: x = 110, for instance, gives -1 at any height.
int UISwapEquipmentWnd::SlotAt(int px, int py) const {
    // The lower limit protects the column tables: at 151 the row is (151 - 22) / 26 = 4, their
    // last entry. A larger y could read past their end.
    if (py < kSwapRowTop || py > kSwapLowestY || py >= height) return -1;
    const int row = (py - kSwapRowTop) / kSwapRowHeight;
    if (px > 5 && px < 106) return kLeftColumn[row];
    if (px >= 170 && px < width - 6) return kRightColumn[row];
    if (px > 112 && px < 170 && py >= 28 && py <= 52) return kAmmunitionSlot;
    return -1;
}

ItemInfo UISwapEquipmentWnd::GetSetItem(int slot) const {
    // A miss from SlotAt ends here with an empty item, so callers can pass its result on
    // unchecked.
    if (slot == -1) return ItemInfo();
    const CGameState& state = GetGameState();
    return mode == kCostumeMode ? state.GetEquipSet6Item(slot) : state.GetEquipSet5Item(slot);
}

ItemInfo UISwapEquipmentWnd::GetSlotItemAt(int px, int py) const { return GetSetItem(SlotAt(px, py)); }

// Only the headgear slots 0, 8 and 9 and the robe slot 2 change the figure; looks of other slots
// are dropped.
void UISwapEquipmentWnd::SetSlotView(int slot, int32_t view) {
    switch (slot) {
        case 0: bottomView = view; break;
        case 8: topView = view; break;
        case 9: middleView = view; break;
        case 2: robeView = view; break;
        default: break;
    }
}

void UISwapEquipmentWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    const char* background = mode == kOrdinaryMode   ? "equipwin_bg2_change.bmp"
                             : mode == kCostumeMode ? "equipwin_special_change.bmp"
                                                    : nullptr;
    if (background) DrawBitmap(0, 0, tal::ui::GetUiBitmap(std::string(kSwapFolder) + background), false);
    const std::string title = MsgStr(kSwapTitleMsg);
    const int characters = static_cast<int>(title.size());
    // Half the text's width is taken off the middle: a title of 10 characters and 60 pixels is
    // placed at 140 + (10 - 60) / 2 = 115.
    DrawTextCentered(140 + (characters - GetTextWidth(title.c_str(), 0, 0, 12, false, false)) / 2, 4, title.c_str(), 0,
                     0, 12, kSwapTitleColour, false);
    // Has to run before DrawFigure, which dresses the figure in the views collected here.
    DrawSlots();
    DrawFigure();
    DrawAmmunition();
}

void UISwapEquipmentWnd::DrawSlots() {
    // Cleared at every draw; otherwise an item that has left its slot would stay on the figure.
    bottomView = topView = middleView = robeView = 0;
    const CGameState& state = GetGameState();
    for (int slot = 0; slot < 10; ++slot) {
        ItemInfo item = GetSetItem(slot);
        bool worn = false;
        // An empty place in the set shows the worn item of the same slot, costume or ordinary to
        // suit the mode.
        if (item.index == 0) {
            if (mode == kCostumeMode)
                state.GetCostumeEquipItem(item, slot);
            else
                state.GetEquipItem(item, slot);
            if (item.index == 0) continue;
            worn = true;
        }
        if (item.count != 1) continue;
        // A worn item is left out when the set holds something for any slot it covers, not just
        // this one. A worn headgear over slots 8 and 9 vanishes from both rows once the set has an
        // item in slot 9 alone.
        if (worn) {
            std::array<int, 3> covered{-1, -1, -1};
            CGameState::GetSlotsOfLocation(item.wearState, covered);
            bool replaced = false;
            for (int s : covered)
                if (s >= 0 && s < 10 && GetSetItem(s).index != 0) replaced = true;
            if (replaced) continue;
        }
        SetSlotView(slot, item.lookId);
        int ix = 0, iy = 0, nx = 0, ny = 0;
        SlotPlaces(slot, width, ix, iy, nx, ny);
        if (worn) {
            std::string path;
            CGameState::GetItemBmpPath(item.itemId, path, true);
            DrawBitmapFrame(0, ix, iy, dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().GetByName(path)), true, false);
        } else {
            DrawItemIconByName(ix, iy, item, false);
        }
        DrawItemName(nx, ny, kSwapNameWidth, item, 12);
    }
}

// Takes job, hair, palettes and body costume from the player's present state; just the headgears
// and the robe come from the slots drawn before.
void UISwapEquipmentWnd::DrawFigure() {
    CGameState& state = GetGameState();
    const PlayerValues& player = GetPlayerValues();
    FuncDrawWNDChar figure(this, width / 2 + 1, height - 53, static_cast<uint8_t>(state.GetSex()),
                           static_cast<int16_t>(state.GetDisplayJob()), static_cast<int16_t>(player.costumeId),
                           static_cast<int16_t>(state.m_looks.own.hairStyle), static_cast<int16_t>(bottomView),
                           static_cast<int16_t>(topView), static_cast<int16_t>(middleView), robeView, 0,
                           player.mountVariant, state.m_looks.own.bodyPalette, state.m_looks.own.hairPalette, 0, 0,
                           static_cast<int>(createdAt));
    figure.Draw(0);
}

void UISwapEquipmentWnd::DrawAmmunition() {
    ItemInfo ammo;
    // The set keeps only an inventory index, looked up again at each draw. If no item is found
    // under it, the place stays blank. The same index is used in both modes.
    GetGameState().GetInventoryItemByIndex(ammo, GetGameState().m_extraTenSlotSets.set5AmmoIndex);
    if (!Real(ammo)) return;
    DrawItemIconByName(width / 2 - 24, 27, ammo, false);
    DrawItemNameParts(width / 2 - 24, 51, ammo, 0x000000, 0);
}

void UISwapEquipmentWnd::OnLBtnDown(int px, int py) {
    const ItemInfo item = GetSlotItemAt(px, py);
    if (!Real(item) || item.count <= 0) return;
    // The source kind tells the receiver which set the item was lifted from. Without a drag host
    // no drag begins, yet the Shift link below still works.
    if (tal::ui::DragHost* host = tal::ui::GetDragHost())
        host->BeginDragItem(mode == kCostumeMode ? UIDragRecord::kEquipSet6 : UIDragRecord::kEquipSet5, item,
                            item.count, FirstWornSlot(item));
    // Shift does not replace the drag: the press starts one and inserts the item's tag as well.
    if (tal::platform::IsKeyHeld(tal::platform::VK_SHIFT) && item.identified) UIEquipWnd::InsertItemTag(item);
}

void UISwapEquipmentWnd::OnLBtnDblClk(int px, int py) {
    const ItemInfo item = GetSlotItemAt(px, py);
    if (!Real(item) || item.count <= 0) return;
    // With Control the item is exchanged at once; without it, it is taken out of the set. The
    // exchange passes the address of a local copy, so the receiver may use it only until the call
    // returns.
    if (tal::platform::IsKeyHeld(tal::platform::VK_CONTROL))
        tal::ui::GameModeMsg(kSwapGameExchangeOne, reinterpret_cast<intptr_t>(&item));
    else
        tal::ui::GameModeMsg(kSwapGameRemove, FirstWornSlot(item), mode == kCostumeMode ? 1 : 0);
}

void UISwapEquipmentWnd::OnRBtnDown(int px, int py) {
    const ItemInfo item = GetSlotItemAt(px, py);
    if (!Real(item)) return;
    // The description window also gets the address of a local item and must not keep it.
    if (UIWindow* description = UIWindowMgr::GetInstance().MakeWindow(kSwapDescriptionWindow))
        description->SendMsg(this, 24, reinterpret_cast<intptr_t>(&item), 0);
}

void UISwapEquipmentWnd::OnMouseHover(int px, int py) {
    const ItemInfo item = GetSlotItemAt(px, py);
    if (!Real(item)) return;
    int bx = px < 106 ? 6 : px < 170 ? width / 2 - 20 : 175;
    // Snaps the balloon to the row, 19 pixels above its top: for py = 60 the offset in the row is
    // 38 % 26 = 12, so by is 60 - 12 - 19 = 29.
    int by = py - (py - kSwapRowTop) % kSwapRowHeight - 19;
    ToScreen(bx, by);
    const std::string name = item.GetDisplayName();
    std::string text = name;
    // Single pieces with options show how many they have and stacks without options show their
    // count; everything else, a stack with options included, shows the bare name.
    if (item.count <= 1) {
        if (item.optionCount > 0)
            text = FormatString(MsgStrChecked(kSwapBalloonOptionsMsg, "sd").c_str(), name.c_str(), item.optionCount);
    } else if (item.optionCount == 0) {
        text = FormatString(MsgStrChecked(kSwapBalloonCountMsg, "sd").c_str(), name.c_str(), item.count);
    }
    if (CMode* current = GetModeMgr().GetCurMode())
        current->ShowBalloonText(text.c_str(), bx, by, static_cast<int>(CGameState::GetItemNameColor(item)), 0);
}

// Sends the request for the whole set only when no rule objects; otherwise the reason appears as a
// chat line and nothing is sent.
void UISwapEquipmentWnd::RequestSwap() {
    if (const int refusal = tal::ui::SwapRefusalMessage()) return RedLine(refusal);
    tal::ui::GameModeMsg(kSwapGameExchange);
}

void UISwapEquipmentWnd::DragAndDrop(int px, int py, void* dragRecord) {
    // During a trade the drop is left to the base class, and neither a set request nor the
    // end-of-drag message below is sent from here.
    if (UIWindowMgr::GetInstance().GetWindow(kSwapTradeWindow)) return UIFrameWnd::DragAndDrop(px, py, dragRecord);
    const auto* drag = static_cast<const UIDragRecord*>(dragRecord);
    if (drag) {
        const CGameState& state = GetGameState();
        ItemInfo item;
        bool fromWorn = false;
        // The record says only where the item came from, so the item itself is read afresh from
        // the game state. An unknown source leaves it empty and the drop just ends the drag.
        switch (drag->sourceKind) {
            case kFromInventory: state.GetInventoryItemByIndex(item, drag->itemIndex); break;
            case kFromEquipment:
                state.GetEquipItem(item, drag->setSlot);
                fromWorn = true;
                break;
            case kFromCostume:
                state.GetCostumeEquipItem(item, drag->setSlot);
                fromWorn = true;
                break;
            default: break;
        }
        if (Real(item)) {
            // Ammunition is tested first and so is added by index from any source. Other worn
            // pieces are exchanged singly, while an inventory item must be wearable, identified
            // and not worn to be added.
            if (tal::ui::IsSwapAmmunitionKind(item.type))
                tal::ui::GameModeMsg(kSwapGameAdd, drag->itemIndex, item.location);
            else if (fromWorn)
                tal::ui::GameModeMsg(kSwapGameExchangeOne, reinterpret_cast<intptr_t>(&item));
            else if (item.location != 0 && item.identified && item.wearState == 0)
                tal::ui::GameModeMsg(kSwapGameAdd, drag->itemIndex, item.location);
        }
    }
    // Reached for a null record and for an unsuitable item too, so that the drag does not stay
    // open.
    tal::ui::GameModeMsg(kSwapGameEndDrag);
}

// Answers 1 to every message and does not pass any on to the base class.
int UISwapEquipmentWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    switch (msg) {
        case 60:
            Invalidate();
            InvalidateTree();
            break;
        case 6:
            if (a == kCloseButtonId) {
                // The panel does not delete itself. It clears the shared flag and then notifies
                // the equipment window under the swap id; if that window is gone, only the flag
                // changes.
                UIEquipWnd::SetPanelFlag() = false;
                if (UIWindow* equip = UIWindowMgr::GetInstance().GetWindow(kEquipWindowId))
                    equip->SendMsg(this, 6, kSwapId);
            } else if (a == kSwapId) {
                RequestSwap();
            }
            break;
        default: break;
    }
    return 1;
}
