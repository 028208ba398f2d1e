// The requests of the barter markets, item merge and the companion skill lists.
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"

#include <string>

namespace {

constexpr uint16_t kBarterPurchase = 0x0B0F;
constexpr uint16_t kBarterClose = 0x0B12;
constexpr uint16_t kExpandedBarterPurchase = 0x0B57;
constexpr uint16_t kExpandedBarterClose = 0x0B58;
constexpr uint16_t kSkillLevelUp = 0x0112;
// A purchase that would not fit the server's receive buffer is not sent.
constexpr size_t kMostRequestBytes = 2048;

// std::stoul throws on text with no leading digits or a number out of range, and both end here as
// id 0. Digits followed by other text still parse, so "501x" gives 501.
uint32_t IdOf(const std::string& idText) {
    try {
        return static_cast<uint32_t>(std::stoul(idText));
    } catch (...) {
        return 0;
    }
}

}  // namespace

// Turns the selected items into one variable-length packet. A missing manager or an empty cart
// sends nothing, and the cart is only read here, not cleared.
void CGameMode::SendBarterPurchase() {
    const CBarterMarketItemMgr* market = CBarterMarketItemMgr::GetInstance();
    if (!market || market->GetSelectedItemList().empty()) return;
    const auto& cart = market->GetSelectedItemList();
    tal::ByteWriter w;
    w.U16(kBarterPurchase);
    // The length covers the 4 header bytes plus 14 per entry (4 + 4 + 2 + 4), so three entries
    // give 46. Change it together with the writes in the loop.
    w.U16(static_cast<uint16_t>(4 + 14 * cart.size()));
    const CGameState& state = GetGameState();
    for (const ItemCombineEntry& e : cart) {
        w.U32(IdOf(e.itemId));
        w.U32(static_cast<uint32_t>(e.count));
        w.U16(state.GetInventoryIndexByItemId(e.exchangeItemId));
        w.U32(static_cast<uint32_t>(e.entryIndex));
    }
    // This check also protects the 16-bit length field, since a cart big enough to wrap it is
    // dropped here. 146 entries make exactly 2048 bytes and still go out; 147 do not.
    if (w.Size() > kMostRequestBytes) return;
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
}

void CGameMode::SendExpandedBarterPurchase() {
    const CExpandedBarterMarketItemMgr* market = CExpandedBarterMarketItemMgr::GetInstance();
    if (!market || market->GetSelectedItems().empty()) return;
    const auto& cart = market->GetSelectedItems();
    tal::ByteWriter w;
    w.U16(kExpandedBarterPurchase);
    // Entries here carry no inventory index, so each takes 12 bytes and 170 of them (2044 bytes)
    // are the most that get sent.
    w.U16(static_cast<uint16_t>(4 + 12 * cart.size()));
    for (const ItemListEntry& e : cart) {
        w.U32(IdOf(e.itemId));
        w.U32(static_cast<uint32_t>(e.entryIndex));
        w.U32(static_cast<uint32_t>(e.count));
    }
    if (w.Size() > kMostRequestBytes) return;
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
}

// Returns true when the message belongs to this group, even if an empty or oversized cart meant
// nothing was sent. The answer is set to 0 in either case.
bool CGameMode::HandleBarterMarketWindowRequest(int64_t message, int64_t a, int64_t, int64_t, int64_t,
                                                int64_t& answer) {
    answer = 0;
    tal::ByteWriter w;
    switch (message) {
        case 67:
            w.U16(kSkillLevelUp);
            w.U16(static_cast<uint16_t>(a));
            skillLevelUpPending_ = true;
            break;
        case 308:
            SendBarterPurchase();
            // The purchase helpers send their own packet, so these cases return instead of
            // breaking; the shared send below would otherwise run with an empty writer.
            return true;
        case 309:
            w.U16(kBarterClose);
            break;
        case 321:
            SendExpandedBarterPurchase();
            return true;
        case 322:
            w.U16(kExpandedBarterClose);
            break;
        default:
            return false;
    }
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    return true;
}
