#pragma once
// A fixture's own item tables, read from the item info file it wrote, and
// forgotten again at its end the way a fresh process has them: a reload at
// the end would leave the fallback names ("Unknown Item") to the next
// fixture of the same process.
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "script/ItemTablesState.h"

namespace tal::test {

inline void LoadFixtureItemTables() {
    CItemInfoMgr::DestroyInstance();
    if (CItemInfoMgr::CreateInstance()) CItemInfoMgr::GetInstance()->Load();
    LoadItemTables();
}

inline void ForgetItemTables() {
    // The tables' texts point into the item records: the tables go first.
    ItemTables() = ItemTablesState();
    CItemInfoMgr::DestroyInstance();
}

}  // namespace tal::test
