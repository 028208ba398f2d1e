/*
 * Fills a list with item ids and sends the chosen one back as a request, whose number depends on
 * the list kind. Message 34 sets that kind, Append adds the entries, and OK or Cancel answers and
 * then closes. The saved state holds the same ids and kind, and Restore replays them as messages.
 */
#include "ui/windows/common/UIMakingArrowListWnd.h"

#include "ui/windows/common/NpcDialogCommon.h"
#include "ui/windows/common/WindowStateRecords.h"

UIMakingArrowListWnd::UIMakingArrowListWnd() : UIItemIdentifyWnd(kWindowId) { title = "LIST"; }

int UIMakingArrowListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 34) return UIItemIdentifyWnd::SendMsg(sender, msg, a, b, c, d);
    // Handled here and not passed on, so the base class does not see message 34.
    listKind = static_cast<int16_t>(a);
    return 0;
}

void UIMakingArrowListWnd::Append(intptr_t a, intptr_t) {
    const auto* id = reinterpret_cast<const int32_t*>(a);
    if (!id) return;
    ItemInfo item;
    item.SetItemId(*id);
    item.identified = 1;
    entries.push_back(item);
}

// Kind 2 has its own request and sends 0 in the last place; other kinds share the making request
// and send the kind there, so the kind must be set before an answer.
void UIMakingArrowListWnd::Answer(int32_t itemId) {
    if (listKind == 2)
        tal::ui::npc::GameModeMsg4(kArrowRequest, itemId, 0);
    else
        tal::ui::npc::GameModeMsg4(kMakingRequest, itemId, listKind);
}

void UIMakingArrowListWnd::PressOk() {
    bool found = false;
    const ItemInfo& item = GetSelectedItem(found);
    if (!found) return;
    // Copies the id out first, because item is a reference and should not be read once Close has
    // run.
    const int32_t id = item.GetItemId();
    Answer(id);
    Close();
}

void UIMakingArrowListWnd::PressCancel() {
    // Cancelling is also answered, with -1 in place of an item id.
    Answer(-1);
    Close();
}

std::vector<uint8_t> UIMakingArrowListWnd::GetStateData() {
    tal::ui::WindowStateWriter writer(kStateBegin);
    for (const ItemInfo& item : entries) writer.U32(kStateItem, static_cast<uint32_t>(item.GetItemId()));
    writer.U16(kStateKind, static_cast<uint16_t>(listKind));
    return writer.Finish();
}

void UIMakingArrowListWnd::Restore(intptr_t pointer, intptr_t length) {
    const std::span<const uint8_t> given = tal::ui::StatePayload(pointer, length);
    // The walk runs over its own copy, so it does not depend on the caller's buffer while the
    // messages below are handled.
    const std::vector<uint8_t> payload(given.begin(), given.end());
    tal::ui::WalkWindowState(payload, kStateBegin, [&](const tal::ui::StateRecord& record) {
        // The casts keep negative kinds intact: -1 is saved as 65535 and comes back as -1.
        if (uint16_t kind = 0; record.tag == kStateKind && record.U16(kind)) SendMsg(this, 34, static_cast<int16_t>(kind));
        if (uint32_t id = 0; record.tag == kStateItem && record.U32(id)) {
            const int32_t value = static_cast<int32_t>(id);
            SendMsg(this, 31, reinterpret_cast<intptr_t>(&value));
        }
    });
    // Sent once, after the whole payload has been walked and the entries are in.
    SendMsg(this, 60);
}
