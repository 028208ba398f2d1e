#pragma once
// The storage window (id 33): the character's or the guild's storage as one
// column of icon and name rows, one category at a time, sorted and searched
// by name, with the used/capacity counter. It opens the category windows and
// the search window and asks the server to close the storage when it closes.
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <cstdint>
#include <string>

class UIBitmapEditCtrl;
class UICheckBox;
class UIItemStoreComboBoxWnd;
class UIStaticText;
class UITab;
struct UIWndInfo;

class UIItemStoreWnd : public UIItemBaseWnd {
public:
    static constexpr int kMinHeight = 458;
    static constexpr int kNameColumnLeft = 40;
    static constexpr int kCloseId = 186;
    static constexpr int kSearchId = 350;
    static constexpr int kSearchNowId = 133;
    static constexpr int kResizeHeight = 3;
    static constexpr uint16_t kStateTag = 20900;
    static constexpr uint16_t kStateRebuildTag = 20901;

    ~UIItemStoreWnd() override;

    void DragAndDrop(int x, int y, void* dragRecord) override;
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // One column of cells at x 40..71.
    ItemInfo GetItemAt(int x, int y) const;

    // The list's drawn names and the operations on them.
    bool ComposeSortNames();
    void SortByNameAscending();
    void SortByNameDescending();
    bool FilterByName(const std::string& text);

    // The height a resize asks for becomes, on a screen of that height.
    static int SnapHeight(int wanted, int screenHeight);

    UIBitmapEditCtrl* searchEdit = nullptr;
    UIItemStoreComboBoxWnd* sortCombo = nullptr;
    UICheckBox* categoryBoxes[8] = {};
    UIWindow* subWindows[8] = {};
    UIWindow* searchWindow = nullptr;
    std::string capacityText;
    UIStaticText* title = nullptr;
    UIWndInfo* layout = nullptr;
    UITab* tabs = nullptr;
    int32_t currentCategory = 0;
    int32_t used = 0;
    int32_t capacity = 0;
    // Set once the storage content has arrived; until then a notice shows.
    bool ready = false;

protected:
    void RebuildList() override { Rebuild(0); }

private:
    void Rebuild(intptr_t reason);
    void RefreshOpenWindows(int msg);
    // Marks a category or search window and fills it now, not a frame late.
    void RebuildNow(UIWindow* list);
    void ChooseSort(int entry);
    void OnCategoryBox(int boxId, bool set);
    void CloseStorage();
    void Search();
    void SearchNow();
    void ResizeHeight(int wanted);
    void AttachLayout(UIWndInfo* record);
    void RestoreState(const uint8_t* bytes, size_t length);
    void DrawLoading();
    std::string SearchText() const;
};
