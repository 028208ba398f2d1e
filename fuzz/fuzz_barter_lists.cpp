// Feeds each input to the two barter offers' handlers, then moves every
// offered entry to the purchase list and back with the counts the offer
// gave, and checks the expanded needs against the inventory, so that the
// totals of hostile counts and prices run under the sanitizers. The market
// windows and the merge window are the real ones, so they rebuild from what
// the lists left. The first byte picks the packet (the offers, the merge
// list or the merge result), the rest is the packet after its id and length.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        CBarterMarketItemMgr::CreateInstance();
        CExpandedBarterMarketItemMgr::CreateInstance();
        RegisterBarterWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (data[0] & 2) {
        // The merge list carries its length; the result is 7 bytes.
        const bool list = data[0] & 1;
        fixture->Feed(list ? 0x096D : 0x096F, list, data + 1, size - 1);
        windows.DeleteWindow(227);
        windows.DeleteRemovedWindows();
        return 0;
    }
    const bool expanded = data[0] & 1;
    fixture->Feed(expanded ? 0x0B56 : 0x0B0E, true, data + 1, size - 1);

    if (expanded) {
        CExpandedBarterMarketItemMgr& market = *CExpandedBarterMarketItemMgr::GetInstance();
        const std::vector<ItemListEntry> offer = market.GetItems();
        for (const ItemListEntry& entry : offer) market.SelectItem(entry);
        market.HasMaterials();
        for (const ItemListEntry& entry : offer) market.UnselectItem(entry);
        market.ClearAll();
    } else {
        CBarterMarketItemMgr& market = *CBarterMarketItemMgr::GetInstance();
        const std::vector<ItemCombineEntry> offer = market.GetItemList();
        for (const ItemCombineEntry& entry : offer) market.SelectItem(entry);
        (void)market.GetSelectedWeight();
        for (const ItemCombineEntry& entry : offer) market.UnselectItem(entry);
        market.ClearAll();
    }
    for (int id : {334, 335, 341, 342}) windows.DeleteWindow(id);
    windows.DeleteRemovedWindows();
    return 0;
}
