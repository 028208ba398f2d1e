#pragma once
// A storage category window (ids 146..152 and 309, categories 0..7): the
// storage items of one category, independent of the storage window's tab;
// it takes drops and hands items out like the storage window.
#include "ui/windows/items/storage/UIItemStoreListWnd.h"

class UIItemStoreSubWnd : public UIItemStoreListWnd {
public:
    ~UIItemStoreSubWnd() override;

    void DragAndDrop(int x, int y, void* dragRecord) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // From the window id; 0 until the window manager has set it.
    int Category() const;

protected:
    void Collect() override;
    const char* LayoutKind() const override;
};
