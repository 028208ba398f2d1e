// The barter markets' offers: each refills its manager and makes its market
// and purchase windows, which rebuild from the manager. A refused list
// changes nothing; the table logs it once.
#include "contents/barter/BarterOffers.h"
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "mode/game/packets/PacketTable.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <vector>

namespace tal::packets {
namespace {

// Turns the two kinds of barter offer into manager contents and open windows. Both handlers take
// the same path: parse the packet into a local vector, replace the manager's items, then make the
// market window and the purchase window and message each. The manager links packet and windows, so
// it must be filled before the rebuild message goes out.
constexpr int kRebuildMessage = 23;

// If MakeWindow gives null, the message is skipped.
void MakeAndRebuild(int windowId) {
    if (UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(windowId)) window->SendMsg(nullptr, kRebuildMessage, 0);
}

bool OnBarterOffer(CGameMode&, const uint8_t* packet, int length, int) {
    std::vector<ItemCombineEntry> entries;
    if (!barter::ReadBarterOffer(packet, length, entries)) return false;
    if (CBarterMarketItemMgr* market = CBarterMarketItemMgr::GetInstance()) {
        // Clearing first keeps items of an earlier offer from mixing with this one; an offer that
        // parses to no entries leaves the manager empty.
        market->ClearAll();
        for (const ItemCombineEntry& entry : entries) market->AddItem(entry);
    }
    MakeAndRebuild(CBarterMarketItemMgr::kMarketWindowId);
    MakeAndRebuild(CBarterMarketItemMgr::kPurchaseWindowId);
    return true;
}

bool OnExpandedBarterOffer(CGameMode&, const uint8_t* packet, int length, int) {
    std::vector<ExpandedBarterOfferItem> items;
    if (!barter::ReadExpandedBarterOffer(packet, length, items)) return false;
    // Without a manager the items are dropped, yet both windows are still made.
    if (CExpandedBarterMarketItemMgr* market = CExpandedBarterMarketItemMgr::GetInstance()) {
        market->ClearAll();
        for (const ExpandedBarterOfferItem& item : items) market->AddItem(item);
    }
    MakeAndRebuild(CExpandedBarterMarketItemMgr::kMarketWindowId);
    MakeAndRebuild(CExpandedBarterMarketItemMgr::kPurchaseWindowId);
    return true;
}

}  // namespace

void AddBarterListHandlers(PacketTable& table) {
    table.Add(barter::kBarterOffer, OnBarterOffer);
    table.Add(barter::kExpandedBarterOffer, OnExpandedBarterOffer);
}

}  // namespace tal::packets
