/*
 * Shows one storage category in a window of its own, with the category derived from windowId and
 * not stored. That number picks the collected items, the title and the kind name of the layout
 * record, while the shared list window does the listing and the mouse input. On destruction the
 * window removes itself from the subWindows of the storage window.
 */
#include "ui/windows/items/storage/UIItemStoreSubWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/storage/StorageItemActions.h"
#include "ui/windows/items/storage/StorageItemList.h"
#include "ui/windows/items/storage/UIItemStoreWnd.h"

#include <cstdio>

namespace {

using namespace tal::storage;

// This table and the next are indexed by category, so their order has to match that of the window
// ids in kWindowIds.
constexpr int kCategoryNames[tal::storage::kCategoryCount] = {1465, 1466, 1467, 1468, 3151, 1469, 1470, 1471};
constexpr const char* kLayoutKinds[tal::storage::kCategoryCount] = {
    "ITEMSTOREWNDINFO_0", "ITEMSTOREWNDINFO_1", "ITEMSTOREWNDINFO_2", "ITEMSTOREWNDINFO_3",
    "ITEMSTOREWNDINFO_4", "ITEMSTOREWNDINFO_5", "ITEMSTOREWNDINFO_6", "ITEMSTOREWNDINFO_7"};

}  // namespace

UIItemStoreSubWnd::~UIItemStoreSubWnd() {
    // The storage window forgets a category window closed by other means.
    auto* storage = dynamic_cast<UIItemStoreWnd*>(UIWindowMgr::GetInstance().GetWindow(tal::storage::kStorageWindowId));
    // When the storage window goes first, there is no pointer left to clear.
    if (!storage) return;
    for (UIWindow*& sub : storage->subWindows)
        if (sub == this) sub = nullptr;
}

int UIItemStoreSubWnd::Category() const {
    const int category = tal::storage::CategoryOfWindow(windowId);
    // An id that belongs to no category falls back to 0, so the result can always index the two
    // tables above.
    return category < 0 ? 0 : category;
}

void UIItemStoreSubWnd::Collect() { tal::storage::CollectStorageItems(items, Category()); }

const char* UIItemStoreSubWnd::LayoutKind() const { return kLayoutKinds[Category()]; }

int UIItemStoreSubWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgLayout && title) title->SetText(MsgStr(kCategoryNames[Category()]), 0);
    return UIItemStoreListWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIItemStoreSubWnd::DragAndDrop(int, int, void*) {
    UIWindow* storage = UIWindowMgr::GetInstance().GetWindow(tal::storage::kStorageWindowId);
    // The storage window receives the answer of the count window where it exists, so the answer
    // does not depend on this window staying open. Without it, this window takes the answer
    // itself.
    tal::storage::TakeStorageDrop(*this, storage ? *storage : static_cast<UIWindow&>(*this));
}
