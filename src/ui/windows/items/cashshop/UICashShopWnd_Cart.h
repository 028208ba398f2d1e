#pragma once
// The cash shop's cart: up to eight entries of at most 100 each, six shown
// at a time under a thin scroll bar; it keeps the window's total up to date.
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"

#include <vector>

class UICashShopWnd_CartItem;
class UIScrollBar_Custom;

class UICashShopWnd_Cart : public UIWindow {
public:
    static constexpr int kWidth = 185, kHeight = 350;
    static constexpr int kMaxEntries = 8;
    static constexpr int kMaxCount = 100;
    static constexpr int kVisible = 6;
    static constexpr int kMsgScroll = 7, kMsgPageUp = 9, kMsgPageDown = 10;
    static constexpr int kMsgAdd = 31, kMsgRemove = 104, kMsgTotal = 155;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void Clear();
    // -1 when refused (no item, amount 0, a full cart, nothing left to add).
    int Add(const ItemInfo* item, int amount);
    void Remove(int32_t itemId);
    void Scroll(int step);
    // The entry of the item id, null when the cart has none.
    const ItemInfo* Find(int32_t itemId) const;

    std::vector<UICashShopWnd_CartItem*> cells;
    std::vector<ItemInfo> entries;
    UIScrollBar_Custom* scrollBar = nullptr;
    int visibleCount = kVisible;
    int scrollPos = 0;

private:
    void ReportTotal();
};
