/*
 * Lists the items of all storage categories whose drawn name contains the search text. Collect
 * supplies the unfiltered list, and the Rebuild of the base class sorts it and calls the
 * FilterByName defined here. The storage window hands in the text and keeps a pointer to this
 * window in searchWindow, which has to be cleared when this window goes.
 */
#include "ui/windows/items/storage/UIItemStoreFindWnd.h"

#include "app/CMode.h"
#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/storage/StorageItemActions.h"
#include "ui/windows/items/storage/StorageItemList.h"
#include "ui/windows/items/storage/UIItemStoreWnd.h"

namespace {

using namespace tal::storage;

constexpr int kTitleSearch = 1095;

UIItemStoreWnd* StorageWindow() {
    return dynamic_cast<UIItemStoreWnd*>(UIWindowMgr::GetInstance().GetWindow(tal::storage::kStorageWindowId));
}

}  // namespace

UIItemStoreFindWnd::~UIItemStoreFindWnd() {
    // The storage window may be gone already, or may point to another search window whose pointer
    // must stay.
    if (UIItemStoreWnd* storage = StorageWindow(); storage && storage->searchWindow == this)
        storage->searchWindow = nullptr;
}

void UIItemStoreFindWnd::OnCreate(int w, int h) {
    UIItemStoreListWnd::OnCreate(w, h);
    if (UIWindow* close = MakeCloseButton(nullptr)) close->Move(w - 16, 3);
}

void UIItemStoreFindWnd::Collect() { tal::storage::CollectStorageItems(items, tal::storage::kAllCategories); }

bool UIItemStoreFindWnd::FilterByName(const std::string& text) {
    return tal::storage::FilterByNameMultibyte(items, text, ServiceCodePage(), this);
}

void UIItemStoreFindWnd::DragAndDrop(int, int, void*) { tal::ui::GameModeMsg(tal::storage::kCancelDrag); }

int UIItemStoreFindWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl && a == kCloseId) {
        // Nothing after this call uses a member of this window, so it does not matter whether the
        // deletion happens at once.
        UIWindowMgr::GetInstance().DeleteWindow(tal::storage::kSearchWindowId);
        if (UIItemStoreWnd* storage = StorageWindow()) storage->searchWindow = nullptr;
        return 0;
    }
    // Only the title is handled here; the message goes on to the base class, which attaches the
    // layout record.
    if (msg == kMsgLayout && title) title->SetText(MsgStr(kTitleSearch), 0);
    return UIItemStoreListWnd::SendMsg(sender, msg, a, b, c, d);
}
