#pragma once
// The upgrade box's candidate list: only the inventory items that may be
// the box's target (an ingredient id, refine level in range, enough random
// options).
#include "script/ItemInfo.h"
#include "ui/controls/UIScrollWnd.h"

#include <cstdint>
#include <vector>

class UILeporeUpgradeBox_IngredientInfoWnd;
class UILeporeUpgradeBoxWnd;

class UILeporeUpgradeBox_IngredientListWnd : public UIScrollWnd {
public:
    static constexpr int kWheelPixels = 15;

    explicit UILeporeUpgradeBox_IngredientListWnd(UILeporeUpgradeBoxWnd* owner);
    ~UILeporeUpgradeBox_IngredientListWnd() override;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    bool AddRow(int32_t inventoryIndex);
    // The check before the target slot takes the row's item; the row leaves
    // the list when it passes.
    bool TakeRow(int32_t inventoryIndex);
    UILeporeUpgradeBox_IngredientInfoWnd* GetSelectedRow() const;

    UILeporeUpgradeBox_IngredientInfoWnd* FindRow(int32_t inventoryIndex) const;
    bool HasIngredient(int32_t itemId) const;

    std::vector<ItemInfo> ingredients;
    std::vector<UILeporeUpgradeBox_IngredientInfoWnd*> rows;
    int32_t minOptions = 0;
    int32_t minRefine = 0;
    int32_t maxRefine = 20;
    UILeporeUpgradeBoxWnd* box = nullptr;

private:
    void Rebuild();
    void Layout();
};
