/*
 * Runs a list of items from which the player accepts one row or cancels. AddRow fills the list box
 * together with two parallel vectors of item ids and indexes, so one row number serves all three.
 * Message 6 carries the decision: OK leads to Accept with the chosen row, cancel to Refuse and
 * Close. GetStateData and Restore write and read the rows as tagged records built on beginTag, and
 * message 6 can take its row from a replay.
 */
#include "ui/windows/items/refine/ItemChoiceListWnd.h"

#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIListBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/NpcDialogCommon.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <algorithm>

namespace {
constexpr int kRowShade = 240;
}  // namespace

ItemChoiceListWnd::ItemChoiceListWnd(int kind, int title, uint16_t tag)
    : windowKind(kind), titleMessage(title), beginTag(tag) {}

void ItemChoiceListWnd::OnCreate(int w, int h) {
    list = new UIListBox;
    // The lower bound of 20 keeps the list's size positive even if the window is smaller than its
    // margins.
    list->Create(std::max(w - 24, 20), std::max(h - 55, 20));
    list->Move(12, 22);
    // The list carries the OK button's id, so a message 6 bearing that id is handled as OK
    // whichever of the two it names.
    list->windowId = kOkControl;
    list->backRed = list->backGreen = list->backBlue = kRowShade;
    AddChild(list);
    AddBitmapButton(*this, kOkControl, w - 91, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    AddBitmapButton(*this, kCancelControl, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);
    defaultControlId = kOkControl;
}

void ItemChoiceListWnd::OnDraw() {
    DrawTitleBar(false, titleMessage > 0 ? MsgStr(titleMessage).c_str() : "");
    DrawBody(17, 0, nullptr);
    DrawButtonBar(2, 0, 1);
}

// Gives -1 without a list, without a selection, or for a row outside RowCount, so callers need
// only test for a negative value.
int ItemChoiceListWnd::SelectedRow() const {
    if (!list) return -1;
    const int row = list->selectedRow;
    return row >= 0 && row < RowCount() ? row : -1;
}

void ItemChoiceListWnd::Close() { UIWindowMgr::GetInstance().DeleteWindow(windowKind); }

// The vectors and the list box must grow together and in the same order, since a row number is
// used for all of them. The ItemInfo is a scratch object that only supplies the text.
void ItemChoiceListWnd::AddRow(int32_t itemId, int32_t itemIndex) {
    itemIds.push_back(itemId);
    itemIndexes.push_back(itemIndex);
    ItemInfo item;
    item.SetItemId(itemId);
    // Marked identified and without refine before the display name is asked for, as only the id is
    // known here.
    item.identified = 1;
    item.refine = 0;
    if (list) list->AddString(item.GetDisplayName().c_str());
}

int ItemChoiceListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            // Recorded before anything is acted on, while the list and its selection are still as
            // the player left them.
            RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                              list ? list->selectedRow : -1);
            if (a == kOkControl) {
                // In a replay the row comes with the message in d, and it has to be put in place
                // before SelectedRow reads it below.
                if (g_replayPlaying && list) {
                    list->selectedRow = static_cast<int32_t>(d);
                    list->Invalidate();
                }
                // With no rows, OK cannot accept anything and closes the window, calling Refuse
                // first only if RefusesAnEmptyList says so.
                if (RowCount() == 0) {
                    if (RefusesAnEmptyList()) Refuse();
                    Close();
                    Close();
                    return 0;
                }
                const int row = SelectedRow();
                // OK without a selection does nothing, and the window stays open for another try.
                if (row < 0) return 0;
                Accept(row);
            } else if (a == kCancelControl) {
                Refuse();
                Close();
            }
            return 0;
        case 18:
        case 19:
            if (list) list->SendMsg(sender, msg, a, b, c, d);
            return 0;
        case kMsgAppend:
            Append(a, b);
            return 0;
        case kMsgRestore:
            Restore(a, b);
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// Writes one record per row, in row order, under the tag beginTag + 2; a beginTag of 100 gives
// rows tagged 102. Restore looks for the same tag, so the two must change together.
std::vector<uint8_t> ItemChoiceListWnd::GetStateData() {
    tal::ui::WindowStateWriter writer(beginTag);
    for (int row = 0; row < RowCount(); ++row) writer.Bytes(static_cast<uint16_t>(beginTag + 2), RowRecord(row));
    return writer.Finish();
}

void ItemChoiceListWnd::Restore(intptr_t pointer, intptr_t length) {
    const std::span<const uint8_t> given = tal::ui::StatePayload(pointer, length);
    // The bytes are copied first, so the walk does not depend on the sender's buffer while
    // RestoreRow runs.
    const std::vector<uint8_t> payload(given.begin(), given.end());
    tal::ui::WalkWindowState(payload, beginTag, [&](const tal::ui::StateRecord& record) {
        // Records with other tags are passed over.
        if (record.tag == beginTag + 2) RestoreRow(record.value);
    });
}
