#pragma once
// What the item window tests share: a few invented items in the item tables
// (names, description lines, slots through the item script, cards) and the
// item windows registered.
#include "TradeTestSupport.h"
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "support/TempDir.h"
#include "script/ItemInfo.h"
#include "ui/framework/ItemNameParts.h"
#include "ui/windows/common/CommonWindows.h"

#include <string>

namespace items_test {

// 1201 a plain sword (two slots), 1202 a cap (no slots), 501 a tonic,
// 4101 and 4102 cards, 1210 a long-winded shield of many lines.
inline void WriteItemTables(const tal::test::TempDir& dir, int extraLines = 0) {
    std::string lines;
    for (int i = 0; i < extraLines; ++i) lines += "AddItemIdentifiedDesc(1210, 'line " + std::to_string(i) + "') ";
    dir.Write("data/CardItemNameTable.txt", "4101#\r\n4102#\r\n");
    dir.Write("data/CardPrefixNameTable.txt", "4101#Wispy#\r\n4102#Mothy#\r\n");
    dir.Write("data/Num2CardIllustNameTable.txt", "4101#wisp_pic#\r\n");
    dir.Write("System/iteminfo_true.lub",
              "AddItem(1201, 'Odd Blade', 'ob', 'Thornblade', 'thornblade', 2, 0) "
              "AddItemIdentifiedDesc(1201, 'A plain blade.') "
              "AddItem(1202, 'Odd Cap', 'oc', 'Reed Cap', 'reedcap', 0, 0) "
              "AddItem(501, 'Odd Tonic', 'ot', 'Marsh Tonic', 'marshtonic', 0, 0) "
              "AddItem(4101, 'Odd Card', 'ocd', 'Wisp Card', 'wispcard', 0, 0) "
              "AddItem(4102, 'Odd Card', 'ocd', 'Moth Card', 'mothcard', 0, 0) "
              "AddItem(1210, 'Odd Shield', 'os', 'Slab Shield', 'slabshield', 0, 0) " +
                  lines + "function main() return true, 'good' end");
    CItemInfoMgr::DestroyInstance();
    if (CItemInfoMgr::CreateInstance()) CItemInfoMgr::GetInstance()->Load();
    LoadItemTables();
}

inline void ClearItemTables() {
    CItemInfoMgr::DestroyInstance();
    LoadItemTables();
    SetItemTextSources({});
    tal::ui::SetItemNamePartsBuilder(nullptr);
}

inline ItemInfo MakeItem(int32_t id, int type, bool identified = true) {
    ItemInfo item;
    item.SetItemId(id);
    item.type = type;
    item.identified = identified ? 1 : 0;
    item.count = 1;
    item.index = 2;
    return item;
}

}  // namespace items_test
