/*
 * Gives the inventory tests a drag host that notes down each drag it is asked to begin, and a
 * message table holding the two texts about amounts, written to the test's folder and loaded at
 * once.
 */
#include "InventoryTestSupport.h"

#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "script/ItemInfo.h"

#include <string>

namespace inventory_test {

void Host::BeginDragItem(int kind, const ItemInfo& item, int count, int slot) {
    // An item with index 0 starts no drag: the count and the old record stay as they were.
    if (item.index == 0) return;
    ++begun;
    record.Clear();
    record.sourceKind = kind;
    record.itemIndex = item.index;
    record.count = count;
    record.setSlot = slot;
    record.itemName = item.itemId;
    record.identified = item.identified;
}

void WriteMessageTable(tal::test::TempDir& dir) {
    dir.Write("data/msgStringTable.txt", tal::test::MessageTableText({{1704, "No more than %d of one item at a time."},
                                                                      {807, "No more than 30,000 at a time."}}));
    LoadMsgStringTable(0);
}

}  // namespace inventory_test
