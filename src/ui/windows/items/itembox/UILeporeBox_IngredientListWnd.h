#pragma once
// The synthesis box's candidate list: a row for every identified inventory
// stack of a required ingredient, counts taken when a stack goes into the
// box and given back when it comes out.
#include "script/ItemInfo.h"
#include "ui/controls/UIScrollWnd.h"

#include <cstdint>
#include <vector>

class UIIngredientInfoWnd;
class UILeporeBoxWnd;

class UILeporeBox_IngredientListWnd : public UIScrollWnd {
public:
    static constexpr int kWheelPixels = 15;

    explicit UILeporeBox_IngredientListWnd(UILeporeBoxWnd* owner);
    ~UILeporeBox_IngredientListWnd() override;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Adds the row of a stack, or gives a returning stack its put back.
    bool AddRow(int32_t inventoryIndex);
    UIIngredientInfoWnd* GetSelectedRow() const;
    // Tells in the box's notice line why the stack cannot go in; true when
    // nothing forbids it.
    bool CheckIngredient(int32_t inventoryIndex);
    bool MoveToBox(int32_t inventoryIndex, int32_t amount);

    UIIngredientInfoWnd* FindRow(int32_t inventoryIndex) const;
    const ItemInfo* FindIngredient(int32_t itemId) const;

    std::vector<ItemInfo> ingredients;
    std::vector<UIIngredientInfoWnd*> rows;
    int32_t minRefine = 0;
    int32_t maxRefine = 20;
    UILeporeBoxWnd* box = nullptr;

private:
    void Rebuild();
    void Layout();
    // Takes one put from the row: -1 when refused.
    int TakePut(int32_t inventoryIndex);
};
