#pragma once
// The common part of the storage window's two small companions, the
// category window and the search window: one column of icon and name rows
// at x 20..51, a corner resize grip, the counter, and the storage window's
// drag, balloon and right-click behaviour.
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <cstdint>
#include <string>

class UIStaticText;
struct UIWndInfo;

class UIItemStoreListWnd : public UIItemBaseWnd {
public:
    static constexpr int kColumnLeft = 20;
    static constexpr int kMinWidth = 140;
    static constexpr int kMinHeight = 145;

    UIItemStoreListWnd();

    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // One 32-pixel column at x 20..51 (the cells are drawn from x 10).
    ItemInfo GetItemAt(int x, int y) const;

    // The size a resize asks for becomes.
    static void SnapSize(int wantedWidth, int wantedHeight, int& w, int& h);

    bool ComposeSortNames();
    void SortByNameAscending();
    void SortByNameDescending();
    virtual bool FilterByName(const std::string& text);

    void SetSearchText(const std::string& text) { searchText = text; }

    UIStaticText* title = nullptr;
    std::string counterText;
    std::string searchText;
    UIWndInfo* layout = nullptr;

protected:
    // The storage items this window lists, before sorting and filtering.
    virtual void Collect() = 0;
    // The layout record's kind name and the title's message number.
    virtual const char* LayoutKind() const = 0;
    void RebuildList() override { Rebuild(); }
    void Rebuild();
    void Refresh();
    void ResizeBoth(int wantedWidth, int wantedHeight);
    void AttachLayout(UIWndInfo* record);
};
