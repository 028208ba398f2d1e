/*
 * Runs a scrolling list of inventory items and reports the picked one, or -1, through a game mode
 * message. SendMsg is the hub: button presses, wheel steps, new rows and restored state all pass
 * through it, and virtual hooks let derived lists change the rows and the requests. Message 75
 * empties the list, 31 adds a row and 60 brings scroll bar and picture up to date, so a fill ends
 * with 60. For replays the list is packed as inventory indexes and rebuilt by looking each one up
 * again.
 */
#include "ui/windows/common/UIItemIdentifyWnd.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/NpcDialogCommon.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <algorithm>

namespace {

constexpr int kIdentifyTitleMsg = 521;
constexpr int kIdentifyWidth = 200;
constexpr int kIdentifyHeight = 200;
constexpr int kIdentifyWheelRows = 3;

// Gives GetItemAt something to refer to on a miss; callers must test found, not the item.
const ItemInfo& IdentifyEmptyItem() {
    static const ItemInfo empty;
    return empty;
}

}  // namespace

// Other window ids leave the title empty for the derived constructor to set.
UIItemIdentifyWnd::UIItemIdentifyWnd(int windowId) : windowKind(windowId) {
    if (windowId == kWindowId) title = MsgStr(kIdentifyTitleMsg);
}

void UIItemIdentifyWnd::OnCreate(int w, int h) {
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, kRowsTop, 1, h - 55);
    AddChild(scrollBar);
    AddBitmapButton(*this, kOkControl, w - 92, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    AddBitmapButton(*this, kCancelControl, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);
    defaultControlId = kOkControl;
    UpdateScrollBar();
}

const ItemInfo& UIItemIdentifyWnd::GetItemAt(int index, bool& found) const {
    found = index >= 0 && index < EntryCount();
    return found ? entries[static_cast<size_t>(index)] : IdentifyEmptyItem();
}

// Rows are rounded up, so 9 entries in 2 columns make 5. With 10 entries, one column and 4 visible
// rows the range is 6, and firstRow runs from 0 to 6. The scroll bar may still be null, as it is
// made in OnCreate.
void UIItemIdentifyWnd::UpdateScrollBar() {
    const int rows = (EntryCount() + columns - 1) / std::max(columns, 1);
    const int range = rows - visibleRows;
    scrollNeeded = range > 0;
    if (scrollNeeded) {
        // The list may have shrunk since the last scroll, so the old position is pulled back into
        // range.
        firstRow = std::clamp(firstRow, 0, range);
        if (scrollBar) scrollBar->SetRange(range, visibleRows, rows);
    } else {
        firstRow = 0;
        if (scrollBar) scrollBar->SetRange(0, 0, 0);
    }
    if (scrollBar) {
        scrollBar->SetPos(firstRow);
        scrollBar->Invalidate();
    }
}

// Gives an entry index, not a screen row, or -1 outside the rows and below the last entry. With
// firstRow 2 and one column, py = 100 gives 2 + (100 - 34) / 32 = 4. With more columns it is the
// first entry of the row.
int UIItemIdentifyWnd::HitTestRow(int px, int py) const {
    if (px < 4 || px > width - 14 || py < kRowsTop || py >= visibleRows * kRowHeight + kRowsTop) return -1;
    const int index = firstRow * columns + (py - kRowsTop) / kRowHeight * columns;
    return index < EntryCount() ? index : -1;
}

std::vector<uint16_t> UIItemIdentifyWnd::CopyItemIndexes() const {
    std::vector<uint16_t> indexes;
    indexes.reserve(entries.size());
    // Narrowed to 16 bits, the width the index packet uses.
    for (const ItemInfo& item : entries) indexes.push_back(static_cast<uint16_t>(item.index));
    return indexes;
}

// Accepts any row and clamps it, so callers needn't check the ends: with 10 entries and 4 visible
// rows, row 9 becomes 6. Returns 1 if the view moved, otherwise 0.
int UIItemIdentifyWnd::ScrollTo(int row) {
    const int rows = (EntryCount() + columns - 1) / std::max(columns, 1);
    const int clamped = std::clamp(row, 0, std::max(rows - visibleRows, 0));
    if (clamped == firstRow) return 0;
    firstRow = clamped;
    UpdateScrollBar();
    Invalidate();
    return 1;
}

void UIItemIdentifyWnd::OnLBtnDown(int px, int py) {
    // The title strip belongs to the frame window and leaves the selection alone.
    if (py <= 16) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    // In a replay the selection comes with message 6, so live clicks must not change it.
    if (g_replayPlaying) return;
    const int row = HitTestRow(px, py);
    // A click that hits no entry gives -1 and clears the selection, after which OK does nothing.
    if (row != selected) {
        selected = row;
        Invalidate();
    }
}

void UIItemIdentifyWnd::OnLBtnDblClk(int px, int py) {
    OnLBtnDown(px, py);
    // Sent as an OK press so that it is recorded just like the button.
    SendMsg(this, 6, kOkControl);
}

void UIItemIdentifyWnd::OnWheel(int delta) {
    if (!scrollNeeded) return;
    // With 4 visible rows the wheel moves 3, with 3 it moves 2, so a row of the old view stays in
    // sight. A negative delta scrolls down.
    const int step = visibleRows < 4 ? visibleRows - 1 : kIdentifyWheelRows;
    SendMsg(this, 7, delta < 0 ? step : -step);
}

void UIItemIdentifyWnd::StoreInfo() {
    // No record is attached until message 34 arrives.
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

// The pointer is kept and StoreInfo writes through it later, so the record must outlive its use
// here.
void UIItemIdentifyWnd::AttachLayout(UIWndInfo* record) {
    layout = record;
    if (!record) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const bool onScreen = record->x >= 0 && record->y >= 0 && record->x + kIdentifyWidth <= windows.GetScreenWidth() &&
                          record->y + kIdentifyHeight <= windows.GetScreenHeight();
    // A record of another size, or one that would put the window partly off the screen, is reset
    // to the default place. At a screen height of 768 that is y = 200 * 768 / 480 = 320.
    if (record->width != kIdentifyWidth || record->height != kIdentifyHeight || !onScreen) {
        record->x = windows.CenterX640(200);
        record->y = 200 * windows.GetScreenHeight() / 480;
        record->width = kIdentifyWidth;
        record->height = kIdentifyHeight;
    }
    Move(record->x, record->y);
}

void UIItemIdentifyWnd::Close() { UIWindowMgr::GetInstance().DeleteWindow(windowKind); }

void UIItemIdentifyWnd::PressOk() {
    bool found = false;
    const ItemInfo& item = GetSelectedItem(found);
    if (!found) return;
    // Copied first, because Close deletes the window that holds the entry.
    const int32_t index = item.index;
    Close();
    tal::ui::npc::GameModeMsg4(kIdentifyRequest, index);
}

void UIItemIdentifyWnd::PressCancel() {
    Close();
    tal::ui::npc::GameModeMsg4(kIdentifyRequest, -1);
}

// Derived lists can override this to refuse a message before the switch in SendMsg sees it.
bool UIItemIdentifyWnd::Handles(int msg) const {
    switch (msg) {
        case 6: case 7: case 9: case 10: case 31: case 34: case 60: case 75: case 123: return true;
        default: return false;
    }
}

void UIItemIdentifyWnd::AppendInventoryItem(int32_t index) {
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, index);
    // An index the inventory lacks adds no row.
    if (item.index == 0) return;
    entries.push_back(item);
}

void UIItemIdentifyWnd::Append(intptr_t, intptr_t b) {
    AppendInventoryItem(static_cast<int32_t>(b));
    SendMsg(this, 60);
}

int UIItemIdentifyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // A refused 6, 34 or 123 is answered with 0 and dropped; other refused messages go to the
    // frame window.
    if (!Handles(msg)) return msg == 6 || msg == 34 || msg == 123 ? 0 : UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (msg) {
        case 6:
            if (a != kOkControl && a != kCancelControl) return 0;
            RecordWindowEvent(static_cast<int32_t>(a), selected, 0, 0);
            // In a replay the selection arrives in b and has to be in place before PressOk reads
            // it.
            if (g_replayPlaying) selected = static_cast<int>(b);
            if (a == kOkControl)
                PressOk();
            else
                PressCancel();
            return 0;
        case 7: return ScrollTo(firstRow + static_cast<int>(a));
        // Pages overlap by one row: with 4 visible, row 6 goes back to 3 here and on to 9 with
        // message 10, if the list is long enough.
        case 9: return ScrollTo(firstRow - visibleRows + 1);
        case 10: return ScrollTo(firstRow + visibleRows - 1);
        case 31: Append(a, b); return 0;
        case 34: AttachLayout(reinterpret_cast<UIWndInfo*>(a)); return 0;
        case 60:
            UpdateScrollBar();
            Invalidate();
            return 0;
        case 75:
            // Only the entries go; the scroll bar still shows the old count until message 60.
            entries.clear();
            return 0;
        case 123: Restore(a, b); return 0;
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

std::vector<uint8_t> UIItemIdentifyWnd::IndexListPacket(uint16_t packetId) const {
    const std::vector<uint16_t> indexes = CopyItemIndexes();
    tal::ByteWriter w;
    w.U16(packetId);
    // The length counts the 4 header bytes too, so three indexes give 4 + 2 * 3 = 10.
    w.U16(static_cast<uint16_t>(4 + 2 * indexes.size()));
    for (uint16_t index : indexes) w.U16(index);
    return w.Bytes();
}

void UIItemIdentifyWnd::FillFromIndexPacket(std::span<const uint8_t> packet) {
    tal::ByteReader r(packet.data(), packet.size());
    // The packet id is read only to step over it, so derived lists can use their own ids.
    r.U16();
    const size_t total = r.U16();
    // A short header or a length beyond the given bytes returns before the clear, leaving the
    // present rows as they are.
    if (!r.Ok() || total < 4 || total > packet.size()) return;
    SendMsg(this, 75);
    // An odd last byte is ignored: a length of 9 yields two indexes. Indexes the inventory no
    // longer has add no row.
    for (size_t at = 4; at + 2 <= total; at += 2) AppendInventoryItem(r.U16());
    SendMsg(this, 60);
}

std::vector<uint8_t> UIItemIdentifyWnd::GetStateData() {
    tal::ui::WindowStateWriter writer(kStateBegin);
    writer.Bytes(kStateList, IndexListPacket(kListPacket));
    return writer.Finish();
}

void UIItemIdentifyWnd::Restore(intptr_t pointer, intptr_t length) {
    const std::span<const uint8_t> given = tal::ui::StatePayload(pointer, length);
    const std::vector<uint8_t> payload(given.begin(), given.end());
    std::vector<std::vector<uint8_t>> lists;
    tal::ui::WalkWindowState(payload, kStateBegin, [&](const tal::ui::StateRecord& record) {
        if (record.tag == kStateList) lists.emplace_back(record.value.begin(), record.value.end());
    });
    // The walk only collects; filling follows, and each valid list clears the previous rows, so
    // the last one stands.
    for (const std::vector<uint8_t>& list : lists) FillFromIndexPacket(list);
}

void UIItemIdentifyWnd::DrawListTitle() { DrawTitleBar(false, title.c_str()); }

// Here top is 0 for the first visible row; the added 34 moves it below the title.
void UIItemIdentifyWnd::DrawEntry(int index, int top) {
    const ItemInfo& item = entries[static_cast<size_t>(index)];
    DrawItemIconByName(8, top + 34, item, false);
    DrawItemNameParts(40, top + 34, item, 0, 0);
}

void UIItemIdentifyWnd::OnDraw() {
    ClearToColorKey();
    DrawListTitle();
    DrawBody(17, 0, nullptr);
    DrawButtonBar(0, 0, 1);
    int drawn = 0;
    // Stops at the last entry or a full page: firstRow 2 of 10 entries in one column draws entries
    // 2 to 5, at tops 0, 32, 64 and 96.
    for (int index = firstRow * columns; index < EntryCount() && drawn < visibleRows * columns; ++index, ++drawn) {
        const int top = drawn / columns * kRowHeight;
        // Filled before the entry is drawn, or the bar would cover its icon and name.
        if (index == selected) FillBox(5, top + 31, width - 24, 30, GetColorChipGdi(6, 2));
        DrawEntry(index, top);
    }
}
