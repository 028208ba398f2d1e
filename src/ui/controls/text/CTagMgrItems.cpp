// The sending side's refusal of links to items the player does not hold.
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kMsgForeignItemLink = 3725;
constexpr intptr_t kRefusalColour = 0x0000FF;

// A negative id counts as not held. The search goes from the inventory to worn equipment to the
// cart and stops at the first place that has the item; an index of 0 in a record means nothing was
// found there.
bool PlayerHolds(int32_t itemId) {
    if (itemId < 0) return false;
    CGameState& state = GetGameState();
    ItemInfo found;
    state.GetInventoryItemByItemId(found, itemId, false);
    if (found.index != 0) return true;
    if (state.IsItemEquipped(itemId)) return true;
    for (int pos = 0, n = state.GetCartCount(); pos < n; ++pos) {
        ItemInfo cart;
        state.GetCartItemAt(cart, pos);
        if (cart.index != 0 && cart.GetItemId() == itemId) return true;
    }
    return false;
}

}  // namespace

bool CTagMgr::HasForeignItemLink(std::string_view text) const {
    if (text.find("<ITEML>") == std::string_view::npos) return false;
    size_t pos = 0;
    std::string payload;
    while (NextItemLink(text, pos, payload)) {
        // A held item lets the walk go on; the first one not held ends it, so a text with several
        // such links gives one message.
        if (PlayerHolds(ItemIdFromLink(payload))) continue;
        UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kMsgForeignItemLink), kRefusalColour);
        return true;
    }
    return false;
}
