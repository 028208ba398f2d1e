/*
 * Keeps the server's 23-byte records beside the rows of the shared choice list. An append copies
 * one record and adds a row from the id and index read out of it. Accepting a row finds the record
 * again by its index and sends all its bytes back. Saved rows are replayed through the same append
 * message, so records and rows grow in step.
 */
#include "ui/windows/items/refine/UIItemRepairWnd.h"

#include "foundation/ByteReader.h"
#include "ui/framework/UIDragRecord.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int kRepairTitle = 812;
}  // namespace

UIItemRepairWnd::UIItemRepairWnd() : ItemChoiceListWnd(kWindowId, kRepairTitle, kStateBegin) {}

int16_t UIItemRepairWnd::IndexOf(const ItemChoiceRecord& record) {
    tal::ByteReader r(record.data(), record.size());
    return r.I16();
}

int32_t UIItemRepairWnd::ItemIdOf(const ItemChoiceRecord& record) {
    tal::ByteReader r(record.data(), record.size());
    // Reads past the two index bytes so that the id is taken from offset 2.
    r.I16();
    return static_cast<int32_t>(r.U32());
}

void UIItemRepairWnd::Append(intptr_t a, intptr_t) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(a);
    if (!bytes) return;
    ItemChoiceRecord record{};
    std::copy_n(bytes, kRecordSize, record.begin());
    records.push_back(record);
    AddRow(ItemIdOf(record), IndexOf(record));
}

void UIItemRepairWnd::Accept(int row) {
    const int32_t index = itemIndexes[static_cast<size_t>(row)];
    // With two records of the same index the first one answers.
    auto found = std::find_if(records.begin(), records.end(),
                              [index](const ItemChoiceRecord& r) { return IndexOf(r) == index; });
    if (found != records.end()) {
        // The request carries a bare pointer, so it points at a local copy that lives until the
        // call returns, whatever happens to the list meanwhile.
        const ItemChoiceRecord chosen = *found;
        tal::ui::GameModeMsg(kRepairRequest, reinterpret_cast<intptr_t>(chosen.data()));
    }
    Close();
}

void UIItemRepairWnd::Refuse() { tal::ui::GameModeMsg(kRepairRequest, -1); }

std::vector<uint8_t> UIItemRepairWnd::RowRecord(int row) const {
    auto it = records.begin();
    std::advance(it, row);
    return std::vector<uint8_t>(it->begin(), it->end());
}

void UIItemRepairWnd::RestoreRow(std::span<const uint8_t> payload) {
    // Replay files come from elsewhere: only a whole record is a row.
    if (payload.size() != kRecordSize) return;
    ItemChoiceRecord record{};
    std::copy(payload.begin(), payload.end(), record.begin());
    SendMsg(this, kMsgAppend, reinterpret_cast<intptr_t>(record.data()));
}
