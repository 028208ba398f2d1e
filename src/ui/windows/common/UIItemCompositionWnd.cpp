/*
 * Lets the player pick the item that an already chosen card goes with. Message 77 brings the
 * card's inventory index and puts its name in the title; rows, selection and buttons are left to
 * UIItemIdentifyWnd, which calls the overridden presses here. The answer carries two indexes, item
 * and card, or -1 for both on cancel. Saved state uses the base's index packet under this window's
 * own tags.
 */
#include "ui/windows/common/UIItemCompositionWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/windows/common/NpcDialogCommon.h"
#include "ui/windows/common/WindowStateRecords.h"

namespace {

constexpr int kCompositionTitleMsg = 522;

}  // namespace

UIItemCompositionWnd::UIItemCompositionWnd() : UIItemIdentifyWnd(kWindowId) { title = MsgStr(kCompositionTitleMsg); }

int UIItemCompositionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 77) return UIItemIdentifyWnd::SendMsg(sender, msg, a, b, c, d);
    cardIndex = static_cast<int32_t>(a);
    ItemInfo card;
    GetGameState().GetInventoryItemByIndex(card, cardIndex);
    // An index of 0 means the inventory had no such card, and the title then stays as it was.
    if (card.index != 0) title = MsgStr(kCompositionTitleMsg) + " (" + card.GetDisplayName() + ")";
    Invalidate();
    return 0;
}

void UIItemCompositionWnd::PressOk() {
    bool found = false;
    const ItemInfo& item = GetSelectedItem(found);
    if (!found) return;
    // The item reference points into this window's entries, so both numbers are copied before
    // Close deletes the window.
    const int32_t index = item.index, card = cardIndex;
    Close();
    tal::ui::npc::GameModeMsg4(kCompositionRequest, index, card);
}

void UIItemCompositionWnd::PressCancel() {
    Close();
    tal::ui::npc::GameModeMsg4(kCompositionRequest, -1, -1);
}

std::vector<uint8_t> UIItemCompositionWnd::GetStateData() {
    tal::ui::WindowStateWriter writer(kStateBegin);
    writer.Bytes(kStateList, IndexListPacket(kListPacket));
    return writer.Finish();
}

void UIItemCompositionWnd::Restore(intptr_t pointer, intptr_t length) {
    const std::span<const uint8_t> given = tal::ui::StatePayload(pointer, length);
    const std::vector<uint8_t> payload(given.begin(), given.end());
    std::vector<std::vector<uint8_t>> lists;
    tal::ui::WalkWindowState(payload, kStateBegin, [&](const tal::ui::StateRecord& record) {
        if (record.tag == kStateList) lists.emplace_back(record.value.begin(), record.value.end());
    });
    // Lists are applied after the walk has ended; each valid one replaces the rows of the one
    // before.
    for (const std::vector<uint8_t>& list : lists) FillFromIndexPacket(list);
}
