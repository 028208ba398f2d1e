/*
 * Answers the server's weapon list with one request: the inventory index of the chosen row, or -1
 * when the player refuses. Rows live in the base class's parallel lists of ids and indexes, and
 * can be saved and restored as 8-byte records.
 */
#include "ui/windows/items/refine/UIWeaponRefineWnd.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "ui/framework/UIDragRecord.h"

namespace {
constexpr int kWeaponRefineTitle = 910;
}  // namespace

UIWeaponRefineWnd::UIWeaponRefineWnd() : ItemChoiceListWnd(kWindowId, kWeaponRefineTitle, kStateBegin) {}

void UIWeaponRefineWnd::Append(intptr_t a, intptr_t b) { AddRow(static_cast<int32_t>(a), static_cast<int32_t>(b)); }

// Sends the item's index, not the row number. The row must be valid, as it is not checked here.
void UIWeaponRefineWnd::Accept(int row) {
    tal::ui::GameModeMsg(kWeaponRefineRequest, itemIndexes[static_cast<size_t>(row)]);
    Close();
}

void UIWeaponRefineWnd::Refuse() { tal::ui::GameModeMsg(kWeaponRefineRequest, -1); }

// Writes id, then index, 4 bytes each; RestoreRow reads them in the same order and ignores a
// payload of another size.
std::vector<uint8_t> UIWeaponRefineWnd::RowRecord(int row) const {
    tal::ByteWriter w;
    w.I32(itemIds[static_cast<size_t>(row)]);
    w.I32(itemIndexes[static_cast<size_t>(row)]);
    return w.Bytes();
}

void UIWeaponRefineWnd::RestoreRow(std::span<const uint8_t> payload) {
    if (payload.size() != 8) return;
    tal::ByteReader r(payload.data(), payload.size());
    const int32_t id = r.I32();
    const int32_t index = r.I32();
    SendMsg(this, kMsgAppend, id, index);
}
