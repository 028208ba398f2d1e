#pragma once
// The storage search window (id 153): every storage item whose drawn name
// holds the text the storage window searched for. It takes no drops.
#include "ui/windows/items/storage/UIItemStoreListWnd.h"

class UIItemStoreFindWnd : public UIItemStoreListWnd {
public:
    static constexpr int kCloseId = 186;

    ~UIItemStoreFindWnd() override;

    void OnCreate(int w, int h) override;
    void DragAndDrop(int x, int y, void* dragRecord) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Matches start at character starts of the service's code page only.
    bool FilterByName(const std::string& text) override;

protected:
    void Collect() override;
    const char* LayoutKind() const override { return "ITEMSTOREFINDWNDINFO"; }
};
