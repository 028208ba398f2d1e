/*
 * Runs the inventory window: it sorts items into four tabs, lays out the grid and its controls,
 * and handles resizing, collapsing and the sell lock. Controls report to SendMsg, which changes
 * curTab or the flags in the game state and then refreshes through ShowTabControls and Rebuild.
 * Because those flags live in the game state, OnCreate can restore the choices from there.
 * AttachLayout and StoreInfo exchange size, position and tab with a layout record. The lock notice
 * is closed in two steps, marked in SendMsg and removed later in OnProcess, so its pointer must be
 * read together with noticeClosing.
 */
#include "ui/windows/items/inventory/UIItemWnd.h"

#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITab.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/items/inventory/UINoticeMessageBox_LockSellItem.h"

#include <algorithm>
#include <string>

namespace {

// The captions are added to the strip in this order, so changing it changes which caption belongs
// to which value of curTab.
constexpr int kInvMsgNumberTabs[] = {1465, 2050, 1471, 2051};
constexpr int kInvMsgDropLockTip = 2843;
constexpr int kInvMsgCompareTip = 2842;
constexpr int kInvMsgExpansionTip = 3560;
constexpr int kInvMsgSellLockTip = 2952;
constexpr int kInvMsgSortTip = 3007;
constexpr int kInvExpansionRequest = 310;
constexpr int kInvMenuIconWindow = 307;
constexpr uint32_t kInvTabFill = 0xFFDECE;
constexpr int kInvTabFontSize = 10;
constexpr int kInvTabMargin = 4;
constexpr uint32_t kInvColourKeyed = 0xFFFF00FF;
// Bounds for the wanted height before ResizeInventory rounds it to whole cells; the final height
// can therefore differ from both.
constexpr int kInvMinHeight = 102, kInvMaxHeight = 240;
constexpr const char* kInvLayoutKind = "ITEMWNDINFO";

// A macro and not a constant, because the folder is joined to each file name as adjacent string
// literals.
#define INV TAL_UI_FOLDER "inventory\\"
// Both lock arrays are indexed by the same button state, so their entries must stay in the same
// order: normal, over, pressed.
constexpr const char* kInvSellLockOff[3] = {INV "bt_itemDeal_lock_off.bmp", INV "bt_itemDeal_lock_over.bmp",
                                         INV "bt_itemDeal_lock_press.bmp"};
constexpr const char* kInvSellLockOn[3] = {INV "bt_itemDeal_lock_on.bmp", INV "bt_itemDeal_lock_on_over.bmp",
                                        INV "bt_itemDeal_lock_on_press.bmp"};
constexpr const char* kInvSortBitmaps[3] = {INV "bt_sort.bmp", INV "bt_sort_over.bmp", INV "bt_sort_press.bmp"};

// The array reference accepts exactly three bitmaps, checked when compiling. The button starts at
// 0, 0 and gets its real place from PlaceBottomControls.
UIBitmapButton* InvMakeButton(UIWindow& parent, int id, const char* const (&bitmaps)[3], int tipMsg) {
    UIBitmapButton* button = AddBitmapButton(parent, id, 0, 0, {bitmaps[0], bitmaps[1], bitmaps[2]}, kPressableSize);
    button->SetToolTip(MsgStr(tipMsg).c_str());
    return button;
}

UICheckBox* InvMakeBox(UIWindow& parent, int id, int w, int h, const char* on, const char* off, bool checked,
                    int tipMsg) {
    auto* box = new UICheckBox;
    box->Create(w, h);
    box->SetBitmaps(on, off);
    box->windowId = id;
    box->SetCheckQuiet(checked ? 1 : 0);
    box->SetToolTip(MsgStr(tipMsg).c_str());
    parent.AddChild(box);
    return box;
}

}  // namespace

bool UIItemWnd::ShownInTab(const ItemInfo& item, int tab) {
    if (item.index == 0) return false;
    // The flag outranks the type: a flagged item appears in the personal tab and in no other, and
    // an unflagged one never gets there.
    if (item.thirdFlag) return tab == kPersonalTab;
    // Types 0 to 19 each belong to one tab. A new type has to be added here, or its items appear
    // in no tab.
    switch (item.type) {
        case 0: case 1: case 2: case 18:
            return tab == kConsumableTab;
        case 4: case 5: case 8: case 9: case 11: case 12: case 13: case 14: case 15:
            return tab == kEquipmentTab;
        case 3: case 6: case 7: case 10: case 16: case 17: case 19:
            return tab == kOtherTab;
        default:
            return false;
    }
}

int UIItemWnd::UsedSlots() {
    const CGameState& state = GetGameState();
    // Adds costume and worn equipment to the inventory list, so the sum can exceed the number of
    // items the tabs show.
    return state.GetInventoryCount() + state.CountCostumeItems() + state.CountEquipItems();
}

int UIItemWnd::Capacity() {
    const int32_t extra = GetGameState().m_identity.inventoryExpansion;
    // A negative expansion counts as none and a large one is cut off, so the result lies between
    // the base capacity and twice that.
    return kBaseCapacity + std::clamp<int32_t>(extra, 0, kBaseCapacity);
}

// The layout is a 16-bit request number, a 16-bit item index and one byte for the direction. The
// cast keeps just the low 16 bits of the index.
std::vector<uint8_t> UIItemWnd::BuildTabMoveRequest(int32_t itemIndex, bool toOtherTab) {
    tal::ByteWriter w;
    w.U16(kTabMoveRequest);
    w.U16(static_cast<uint16_t>(itemIndex));
    w.U8(toOtherTab ? 1 : 0);
    return w.Bytes();
}

std::vector<uint8_t> UIItemWnd::BuildIdentifyRequest(int32_t itemIndex) {
    tal::ByteWriter w;
    w.U16(kIdentifyRequest);
    w.U16(static_cast<uint16_t>(itemIndex));
    return w.Bytes();
}

// Gives 0 until the strip exists, so ResizeInventory can use it at any time.
int UIItemWnd::TabStripHeight() const { return tabStrip ? tabStrip->height : 0; }

void UIItemWnd::OnCreate(int w, int h) {
    resizer = new UIResizer;
    resizer->Create(16, 16);
    resizer->SetKind(kResizeBoth);
    resizer->SetBitmap(TAL_UI_FOLDER "btn_resize.bmp");
    resizer->SetColors(kInvColourKeyed, kInvColourKeyed);
    resizer->Move(w - 15, h - 15);
    AddChild(resizer);
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, kGridTop, 1, h - kChromeHeight);
    AddChild(scrollBar);
    baseButton = MakeBaseButton();
    miniButton = MakeMiniButton("Ctrl+E");
    closeButton = MakeCloseButton("Alt+E");
    fullHeight = h;
    // Integer division counts whole cells only. ResizeInventory repeats these formulas, so both
    // places must change together.
    columnCount = (w - kGridLeft) / kCell;
    rowCount = (h - kChromeHeight) / kCell;
    // The scroll bar and the grid measures have to exist by now, since Rebuild ends by updating
    // the scroll bar.
    Rebuild();

    tabStrip = new UITabControl;
    UITabControl::Look look;
    look.orientation = UITabControl::kOpenRight;
    look.thickness = 17;
    // Two pixels above and below each caption: the letters would otherwise
    // sit on the borders and the four captions read as one word.
    look.extraLength = kInvTabMargin;
    look.curFill = 0xFFFFFF;
    look.otherFill = kInvTabFill;
    tabStrip->Setup(look);
    // The captions stand letter under letter in the narrow column left of the grid.
    tabStrip->fontSize = kInvTabFontSize;
    for (int msg : kInvMsgNumberTabs) tabStrip->AddTab(MsgStr(msg));
    // Must follow the loop, as the strip's size depends on the tabs it holds.
    tabStrip->ResizeToTabs();
    tabStrip->SetCurTab(curTab);
    tabStrip->Move(3, 18);
    AddChild(tabStrip);

    const InventoryWindowFlags& flags = GetGameState().m_inventoryFlags;
    dropLockBox = InvMakeBox(*this, kDropLockId, 14, 11, INV "item_drop_lock_on.bmp", INV "item_drop_lock_off.bmp",
                          flags.dropLock != 0, kInvMsgDropLockTip);
    compareBox = InvMakeBox(*this, kCompareId, 12, 12, INV "item_compare_on.bmp", INV "item_compare_off.bmp",
                         flags.compare != 0, kInvMsgCompareTip);
    const char* const expansion[3] = {INV "icon_num.bmp", INV "icon_num.bmp", INV "icon_num.bmp"};
    expansionButton = InvMakeButton(*this, kExpansionId, expansion, kInvMsgExpansionTip);
    sellLockButton = InvMakeButton(*this, kSellLockId, kInvSellLockOff, kInvMsgSellLockTip);
    // The button was made with the unlocked pictures; this swaps them if the lock was already on.
    SetSellLockBitmaps(flags.sellLock == 1);
    sortButton = InvMakeButton(*this, kSortId, kInvSortBitmaps, kInvMsgSortTip);
    // The bottom controls were created without a position, so they are placed here, and the next
    // call hides those that belong to the personal tab.
    PlaceBottomControls();
    ShowTabControls();
}

void UIItemWnd::SetSellLockBitmaps(bool locked) {
    if (!sellLockButton) return;
    for (int state = 0; state < 3; ++state)
        sellLockButton->SetBitmapName(locked ? kInvSellLockOn[state] : kInvSellLockOff[state], state);
    sellLockButton->Invalidate();
}

void UIItemWnd::PlaceBottomControls() {
    // A collapsed window places its controls by the height it will open to. With a fullHeight of
    // 200 the drop lock box goes to y 184 even while only the title bar is showing.
    const int h = height > kCollapsedHeight ? height : fullHeight;
    if (dropLockBox) dropLockBox->Move(79, h - 16);
    if (compareBox) compareBox->Move(103, h - 17);
    if (expansionButton) expansionButton->Move(23, h - 17);
    if (sellLockButton) sellLockButton->Move(124, h - 19);
    if (lockNotice) lockNotice->Move(30, h - 50);
    if (sortButton) sortButton->Move(157, h - 19);
}

// Must be called after each change of curTab, the sell lock or the notice, and after Collapse has
// made the children visible again.
void UIItemWnd::ShowTabControls() {
    const bool personal = curTab == kPersonalTab;
    for (UIBitmapButton* button : {sellLockButton, sortButton}) {
        if (!button) continue;
        button->shown = personal ? 1 : 0;
        button->disabled = !personal;
    }
    // The notice needs the personal tab, an active lock and no pending close; without the last
    // test a closing notice would reappear.
    if (lockNotice) lockNotice->shown = personal && !noticeClosing && GetGameState().m_inventoryFlags.sellLock ? 1 : 0;
}

void UIItemWnd::Rebuild() {
    BeginRebuild();
    CGameState& state = GetGameState();
    // Once sorting has been chosen, each rebuild of the personal tab goes through
    // SortPersonalItems and skips the plain listing below.
    if (curTab == kPersonalTab && state.m_inventoryFlags.personalTabSorted == 1) {
        SortPersonalItems();
        return;
    }
    items.clear();
    for (int i = 0, n = state.GetInventoryCount(); i < n; ++i) {
        ItemInfo item;
        state.GetInventoryItemAt(item, i);
        if (ShownInTab(item, curTab)) items.push_back(item);
    }
    Invalidate();
    UpdateScrollBar();
}

void UIItemWnd::StoreInfo() {
    if (!savedInfo) return;
    savedInfo->width = width;
    savedInfo->height = height;
    savedInfo->x = x;
    savedInfo->y = y;
    // The open height is kept apart from the present one, so that AttachLayout can tell a
    // collapsed window by the difference.
    savedInfo->extra[0] = fullHeight;
    savedInfo->extra[1] = curTab;
    std::copy(std::begin(filters), std::end(filters), savedInfo->extra + 2);
}

// Restores a window from its record in a fixed order: check the record, size the window, choose
// the tab, fill the grid, collapse if needed and move last. A null record only clears savedInfo,
// after which StoreInfo does nothing.
void UIItemWnd::AttachLayout(UIWndInfo* record) {
    savedInfo = record;
    if (!savedInfo) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    savedInfo->Validate(kInvLayoutKind, mgr.GetScreenWidth(), mgr.GetScreenHeight());
    // Opens to the full height, not the saved one, because Collapse takes its fullHeight from the
    // present height.
    ResizeInventory(savedInfo->width, savedInfo->extra[0]);
    // Keeps a stored tab number that is out of range from selecting a tab that does not exist.
    curTab = std::clamp<int32_t>(savedInfo->extra[1], kConsumableTab, kPersonalTab);
    // The filters get fixed values and the record is made to match; its stored filter values are
    // not read.
    filters[0] = 3, filters[1] = 3, filters[2] = 4;
    std::copy(std::begin(filters), std::end(filters), savedInfo->extra + 2);
    if (tabStrip) tabStrip->SetCurTab(curTab);
    ShowTabControls();
    Invalidate();
    Rebuild();
    // Compares the two heights in the record, since the window itself was opened just above.
    if (savedInfo->height != savedInfo->extra[0]) Collapse();
    Move(savedInfo->x, savedInfo->y);
}

// Works as a toggle: a window at the collapsed height opens to fullHeight, and at another height
// it remembers that height and closes to the title bar.
void UIItemWnd::Collapse() {
    const int old = height;
    int newHeight = 0;
    if (height == kCollapsedHeight) {
        newHeight = fullHeight;
    } else {
        fullHeight = height;
        newHeight = kCollapsedHeight;
    }
    // The children below the title bar stay out of sight while collapsed.
    for (UIWindow* child : GetChildren())
        if (child != baseButton && child != miniButton && child != closeButton)
            child->shown = newHeight != kCollapsedHeight ? 1 : 0;
    Resize(width, newHeight);
    // The loop has shown every child, including controls of the personal tab, so these must be
    // hidden again on the other tabs.
    if (newHeight != kCollapsedHeight) ShowTabControls();
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.UpdateSnapRect(this);
    mgr.BringToTop(this);
    // Passes on the change in height, negative when collapsing, so that windows snapped to this
    // one can follow.
    if (newHeight != old) CSnapMgr::GetInstance().OnMemberResized(this, 0, newHeight - old, 3);
}

void UIItemWnd::ResizeInventory(int wantedWidth, int wantedHeight) {
    // The width moves in whole cells away from 280. Division truncates toward zero, so a wanted
    // width less than one cell away on either side gives 280.
    const int w = 280 + (std::clamp(wantedWidth, 232, 320) - 280) / kCell * kCell;
    const int strip = TabStripHeight();
    const int c = std::clamp(wantedHeight, kInvMinHeight, kInvMaxHeight);
    // Takes off the strip and the chrome, rounds the rest down to whole cells and adds them back.
    // The max keeps the rest from going negative, so a very low window has zero rows at this step.
    const int h = kChromeHeight + strip + kCell * ((std::max(c, strip + kChromeHeight) - strip - kChromeHeight) / kCell);
    // Rounding makes many small drags end at the same size; these skip the layout work.
    if (w != width || h != height) {
        Resize(w, h);
        columnCount = (w - kGridLeft) / kCell;
        rowCount = (h - kChromeHeight) / kCell;
        if (resizer) resizer->Move(w - 15, h - 15);
        if (scrollBar) {
            scrollBar->Move(w - 15, kGridTop);
            scrollBar->Resize(scrollBar->width, h - kChromeHeight);
        }
        UpdateScrollBar();
        Invalidate();
        if (baseButton) baseButton->Move(3, 3);
        if (miniButton) miniButton->Move(w - 28, 3);
        if (closeButton) closeButton->Move(w - 14, 3);
    }
    // Taken after the resize, because PlaceBottomControls and Collapse work from it.
    fullHeight = height;
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
    PlaceBottomControls();
}

void UIItemWnd::ToggleSellLock() {
    InventoryWindowFlags& flags = GetGameState().m_inventoryFlags;
    if (flags.sellLock == 1) {
        // The notice is only asked to close here; its removal is left to OnProcess.
        if (lockNotice) lockNotice->SendMsg(lockNotice, 6, kCloseId);
        flags.sellLock = 0;
        SetSellLockBitmaps(false);
    } else {
        // Covers locking again before OnProcess has removed the old notice. If it were kept, no
        // new one would be made and the next pass would leave the lock without a notice.
        if (lockNotice && noticeClosing) {
            RemoveChild(lockNotice, true);
            lockNotice = nullptr;
            noticeClosing = false;
        }
        if (!lockNotice) {
            lockNotice = new UINoticeMessageBox_LockSellItem;
            lockNotice->Create(UINoticeMessageBox_LockSellItem::kWidth, UINoticeMessageBox_LockSellItem::kHeight);
            lockNotice->Move(30, height - 50);
            AddChild(lockNotice);
        }
        flags.sellLock = 1;
        SetSellLockBitmaps(true);
    }
    // Comes after the flag and the notice are settled, since it reads both.
    ShowTabControls();
    Invalidate();
}

void UIItemWnd::OnProcess() {
    BuildIfPending();
    // Should the notice close during this call, the test below sees the mark and removes it in the
    // same pass.
    if (lockNotice && !noticeClosing) lockNotice->OnProcess();
    // The notice goes here, never inside its own close: its button is still running then.
    if (lockNotice && noticeClosing) {
        RemoveChild(lockNotice, true);
        lockNotice = nullptr;
        noticeClosing = false;
        Invalidate();
    }
}

int UIItemWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    CGameState& state = GetGameState();
    switch (msg) {
        case kMsgControl:
            switch (a) {
                case kCloseId:
                    // The notice and the window's own close button use the same id, so the sender
                    // tells them apart. Without this test, closing the notice would delete the
                    // whole inventory window.
                    if (sender && sender == lockNotice) {
                        noticeClosing = true;
                        lockNotice->shown = 0;
                        Invalidate();
                    } else {
                        // The window may be gone after this call, so no member may be touched
                        // before returning.
                        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
                    }
                    return 0;
                case kMinimiseId:
                    Collapse();
                    return 0;
                case kDropLockId:
                    state.m_inventoryFlags.dropLock = state.m_inventoryFlags.dropLock ? 0 : 1;
                    return 0;
                case kSortId:
                    if (curTab != kPersonalTab) return 0;
                    // The flag is set along with the sort so that later rebuilds keep the sorted
                    // order.
                    state.m_inventoryFlags.personalTabSorted = 1;
                    SortPersonalItems();
                    return 0;
                case kCompareId:
                    state.m_inventoryFlags.compare = b != 0 ? 1 : 0;
                    return 0;
                case kSellLockId:
                    ToggleSellLock();
                    return 0;
                case kExpansionId:
                    tal::ui::GameModeMsg(kInvExpansionRequest);
                    return 0;
                default:
                    return 0;
            }
        case kMsgResize:
            if (a == kResizeBoth) ResizeInventory(static_cast<int>(b), static_cast<int>(c));
            return 0;
        case kMsgTab:
            // Clamped first, because both following calls depend on curTab.
            curTab = std::clamp<int32_t>(static_cast<int32_t>(a), kConsumableTab, kPersonalTab);
            ShowTabControls();
            Rebuild();
            return 0;
        case kMsgRebuild:
            // Only marks the work; OnProcess picks it up through BuildIfPending, so the sender
            // does not wait for a rebuild.
            MarkRebuild();
            return 0;
        case kMsgLayout:
            AttachLayout(reinterpret_cast<UIWndInfo*>(a));
            return 0;
        case kMsgCompleteDrop:
            // A drop needs a drag record; without one the game mode gets message 18, the same one
            // the count window sends to end a drag.
            if (const UIDragRecord* drag = tal::ui::GameModeDragRecord()) CompleteDrop(*drag);
            else tal::ui::GameModeMsg(18);
            return 0;
        default:
            return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

#undef INV
