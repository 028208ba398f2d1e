// Installs the window classes of storage and its category and search windows.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/storage/StorageItemList.h"
#include "ui/windows/items/storage/StorageItemActions.h"
#include "ui/windows/items/storage/UIItemStoreFindWnd.h"
#include "ui/windows/items/storage/UIItemStoreSubWnd.h"
#include "ui/windows/items/storage/UIItemStoreWnd.h"

void RegisterStorageWindows() {
    UIWindowMgr::RegisterWindowClass(tal::storage::kStorageWindowId, [] { return new UIItemStoreWnd; });
    // The factory is the same for all eight category ids and is told nothing about the category;
    // each window works it out later from its windowId. The ids come from CategoryWindowId because
    // they are not consecutive.
    for (int c = 0; c < tal::storage::kCategoryCount; ++c)
        UIWindowMgr::RegisterWindowClass(tal::storage::CategoryWindowId(c), [] { return new UIItemStoreSubWnd; });
    UIWindowMgr::RegisterWindowClass(tal::storage::kSearchWindowId, [] { return new UIItemStoreFindWnd; });
}
