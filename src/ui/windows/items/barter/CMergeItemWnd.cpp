/*
 * Shows a grid of inventory stacks with a check box each and asks the server to merge the checked
 * ones. Message 34 brings the inventory indexes and makes one box per index; from then on a cell
 * number is a position in boxes, and the box's extraArg leads back to the inventory. Items are
 * looked up in the game state at each use, so a stack that has gone shows as an empty cell.
 * ResizeTo sets the cell counts that drawing, hit testing and scrolling share. Message 60 replaces
 * a stack's count after a merge.
 */
#include "ui/windows/items/barter/CMergeItemWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/barter/BarterWindowParts.h"

#include <algorithm>
#include <cmath>


namespace merge_wnd {

constexpr int kMergeTitleMsg = 2169;
constexpr int kTooFewMsg = 2170;
constexpr int kCountTipMsg = 183;
constexpr int kMergeOkControl = 169;
constexpr int kMergeCancelControl = 170;
constexpr int kMergeCloseControl = 186;
constexpr int kBoxReport = 2;
constexpr int kScrollRows = 7;
constexpr int kGripBoth = 7;
constexpr int kMsgMerged = 60;

void Send(const std::vector<uint8_t>& bytes) {
    CTalConnection::GetInstance().Send(static_cast<int>(bytes.size()), bytes.data());
}

// Returns a copy, so edits to it leave the inventory alone. Callers take an index of 0 in it to
// mean that there is no such stack.
ItemInfo InventoryItem(int index) {
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, index);
    return item;
}

}  // namespace merge_wnd

using namespace merge_wnd;

// The buttons start at 0, 0 because the closing ResizeTo snaps the size and places the controls
// through Resize.
void CMergeItemWnd::OnCreate(int w, int h) {
    okButton = AddBitmapButton(*this, kMergeOkControl, 0, 0, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    cancelButton =
        AddBitmapButton(*this, kMergeCancelControl, 0, 0, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);
    closeButton = MakeCloseButton("");
    resizer = tal::barter_ui::MakeGrip(*this, kGripBoth);
    scrollBar = tal::barter_ui::MakeBar(*this, std::max(h - 38, 1));
    ResizeTo(w, h);
}

void CMergeItemWnd::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    if (okButton) okButton->Move(w - 110, h - 25);
    if (cancelButton) cancelButton->Move(w - 60, h - 25);
    if (closeButton) closeButton->Move(w - 14, 3);
    if (resizer) resizer->Move(w - 15, h - 15);
    if (scrollBar) {
        scrollBar->Move(w - 15, 17);
        scrollBar->Resize(scrollBar->width, std::max(h - 38, 1));
    }
    UpdateScroll();
}

// Snaps the wanted size to whole 35-pixel cells, 5 to 10 columns by 3 to 6 rows, plus 20 and 50
// pixels around them. For example 250 x 200 gives 230 / 35 = 6 columns and 150 / 35 = 4 rows, so
// the window becomes 230 x 190.
void CMergeItemWnd::ResizeTo(int w, int h) {
    if (h <= 0) return;
    const int columns = std::clamp((w - 20) / kCell, 5, 10);
    const int rows = std::clamp((h - 50) / kCell, 3, 6);
    Resize(kCell * columns + 20, kCell * rows + 50);
    columnCount = (width - 20) / kCell;
    rowCount = (height - 50) / kCell;
    visibleCells = columnCount * rowCount;
    // Resize has already updated the bar, but with the old cell counts, so it is done again with
    // the new ones.
    UpdateScroll();
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

void CMergeItemWnd::UpdateScroll() {
    if (!scrollBar) return;
    // Rounds up so that a part-filled last row counts: 23 items in 5 columns make 27 / 5 = 5 rows,
    // and with 3 rows showing firstRow may go up to 2.
    const int totalRows = columnCount > 0 ? (itemCount + columnCount - 1) / columnCount : 0;
    if (totalRows - rowCount > 0) {
        maxFirstRow = totalRows - rowCount;
        firstRow = std::clamp(firstRow, 0, maxFirstRow);
    } else {
        maxFirstRow = 0;
        firstRow = 0;
    }
    scrollBar->SetRange(maxFirstRow, rowCount, totalRows);
    scrollBar->SetPos(firstRow);
    scrollBar->Invalidate();
}

// Turns the point into a cell, adds the rows scrolled past and accepts it less than 10 pixels from
// the spot 15, 12 inside the cell. With 5 columns and firstRow 1, the point 60, 35 is 50, 15 in
// the grid: column 1, row 0, so j = 1 + 1 * 5 = 6, at a distance of 3.
int CMergeItemWnd::HitTestIcon(int px, int py) const {
    const int x = px - 10, y = py - 20;
    if (x < 0 || y < 0 || columnCount <= 0) return -1;
    const int j = x / kCell + (firstRow + y / kCell) * columnCount;
    if (j >= itemCount || j >= static_cast<int>(boxes.size())) return -1;
    const int dx = x % kCell - 15, dy = y % kCell - 12;
    if (std::sqrt(static_cast<double>(dx * dx + dy * dy)) >= 10.0) return -1;
    return boxes[static_cast<size_t>(j)]->extraArg;
}

void CMergeItemWnd::OnDraw() {
    DrawTitleBar(true, MsgStr(kMergeTitleMsg).c_str());
    FillBox(0, 17, width, height - 17, GetColorChipGdi(2, 2));
    for (int k = 0; k < visibleCells; ++k) DrawItemWinMid(10 + kCell * (k % columnCount), 20 + kCell * (k / columnCount));
    // Scrolling changes which boxes have a cell, so all are hidden first and the visible ones
    // shown again below. A hidden box keeps its check and still counts in the request.
    for (UICheckBox* box : boxes) box->SetHidden(true);
    for (int k = 0; k < visibleCells; ++k) {
        const int j = firstRow * columnCount + k;
        if (j >= static_cast<int>(boxes.size())) break;
        UICheckBox* box = boxes[static_cast<size_t>(j)];
        const ItemInfo item = InventoryItem(box->extraArg);
        // The stack has left the inventory: its box stays hidden and its cell empty, and later
        // stacks do not move up.
        if (item.index == 0) continue;
        const int column = k % columnCount, row = k / columnCount;
        box->SetHidden(false);
        box->Move(10 + kCell * column, 40 + kCell * row);
        DrawItemIconWithCount(15 + kCell * column, 22 + kCell * row, item, false, false);
    }
    DrawButtonBar(2, width, 1);
}

void CMergeItemWnd::OnLBtnDown(int px, int py) {
    if (py <= 16) return UIFrameWnd::OnLBtnDown(px, py);
    const int index = HitTestIcon(px, py);
    if (index < 0) return;
    // The box is toggled before CtrlSelect runs, since CtrlSelect judges by the clicked box's new
    // state.
    for (UICheckBox* box : boxes)
        if (box->extraArg == index) box->SetCheck(box->state ? 0 : 1);
    CtrlSelect(index);
}

void CMergeItemWnd::OnMouseHover(int px, int py) {
    const int index = HitTestIcon(px, py);
    if (index < 0) return;
    const ItemInfo item = InventoryItem(index);
    if (item.index == 0) return;
    const std::string text = tal::FormatMessageText(MsgStr(kCountTipMsg), {item.GetDisplayName(), item.count});
    tal::barter_ui::ShowBalloon(*this, text, px, py, CGameState::GetItemNameColor(item));
}

void CMergeItemWnd::OnWheel(int delta) {
    if (maxFirstRow == 0) return;
    // Keeps an old row in view: 3 rows scroll by 2, 4 or more by 3.
    const int step = rowCount < 4 ? rowCount - 1 : 3;
    SendMsg(this, kScrollRows, delta < 0 ? step : -step);
}

// With Ctrl held, one click sets all stacks of the clicked item id alike and clears the boxes of
// other ids. If A, B and C share an id and are all checked, a click on A unchecks it while B and C
// are still checked, so all three are cleared. Had C been unchecked, or had the click checked A,
// all three would be checked.
void CMergeItemWnd::CtrlSelect(int index) {
    if (!tal::platform::IsKeyHeld(tal::platform::VK_CONTROL)) return;
    const int32_t id = InventoryItem(index).GetItemId();
    int state = 0;
    for (UICheckBox* box : boxes) {
        if (InventoryItem(box->extraArg).GetItemId() != id) continue;
        const bool clicked = box->extraArg == index;
        if ((clicked && box->state) || (!clicked && !box->state)) {
            state = 1;
            break;
        }
    }
    for (UICheckBox* box : boxes) box->SetCheck(InventoryItem(box->extraArg).GetItemId() == id ? state : 0);
}

// The packet is the request number, its whole length and the indexes: three checked boxes give 4 +
// 2 * 3 = 10 bytes. An empty result makes RequestMerge print the refusal instead of sending.
std::vector<uint8_t> CMergeItemWnd::BuildMergeRequest() const {
    std::vector<uint16_t> checked;
    for (const UICheckBox* box : boxes)
        if (box->state) checked.push_back(static_cast<uint16_t>(box->extraArg));
    if (checked.size() < 2) return {};
    tal::ByteWriter w;
    w.U16(kMergeRequest);
    w.U16(static_cast<uint16_t>(4 + 2 * checked.size()));
    for (uint16_t index : checked) w.U16(index);
    return w.Bytes();
}

void CMergeItemWnd::RequestMerge() {
    const std::vector<uint8_t> request = BuildMergeRequest();
    if (request.empty()) {
        UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kTooFewMsg), tal::barter_ui::kRed);
        return;
    }
    Send(request);
}

void CMergeItemWnd::CallOff() {
    tal::ByteWriter w;
    w.U16(kMergeCancel);
    Send(w.Bytes());
    // Kept last, since the manager may destroy this object here; no member may be used afterwards.
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

// count is the stack's new total, not an amount to add. The copy keeps the item's data while the
// old stack is removed whole: for a stack of 40 and a count of 100, 40 are taken out and 100 put
// in.
void CMergeItemWnd::MergedStack(int index, int count) {
    CGameState& state = GetGameState();
    ItemInfo item = InventoryItem(index);
    if (item.index == 0) return;
    state.RemoveInventoryCount(index, item.count);
    item.count = count;
    state.AddInventoryItem(item, true);
}

int CMergeItemWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    (void)sender, (void)d;
    switch (msg) {
        case kBoxReport:
            CtrlSelect(static_cast<int>(a));
            return 0;
        case 6:
            if (a == kMergeOkControl) RequestMerge();
            if (a == kMergeCancelControl || a == kMergeCloseControl) CallOff();
            return 0;
        case kScrollRows:
            if (a == 0) return 0;
            // May run past either end; UpdateScroll brings it back into 0 to maxFirstRow.
            firstRow += static_cast<int>(a);
            UpdateScroll();
            Invalidate();
            return 0;
        case 14:
            if (a == kGripBoth) ResizeTo(static_cast<int>(b), static_cast<int>(c));
            return 0;
        // a points to b 16-bit inventory indexes, and null means none. They are copied into the
        // boxes, so the array need not outlive the call.
        case 34: {
            const auto* indexes = reinterpret_cast<const uint16_t*>(a);
            itemCount = indexes ? static_cast<int32_t>(b) : 0;
            for (int i = 0; i < itemCount; ++i) {
                auto* box = new UICheckBox;
                box->Create(120, 12);
                box->SetBitmaps(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp");
                box->extraArg = indexes[i];
                // Hidden until OnDraw finds the box a cell.
                box->SetHidden(true);
                box->sendExtra = 1;
                boxes.push_back(box);
                AddChild(box);
            }
            // The size is already snapped and stays the same; the call is made for the scroll
            // range, which depends on the new itemCount.
            ResizeTo(width, height);
            return 0;
        }
        case kMsgMerged:
            MergedStack(static_cast<int>(a), static_cast<int>(b));
            return 0;
        default:
            (void)c;
            return 0;
    }
}
