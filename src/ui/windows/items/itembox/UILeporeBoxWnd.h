#pragma once
// Window 290, the synthesis box: the server opens it for a box item; the
// box's Lua table names the ingredients, the refine bounds and how many
// stacks it needs. Stacks are put in from the candidate list on the right
// and the make request names them by inventory index and amount.
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/items/itembox/LeporeBoxParts.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UILeporeBox_IngredientListWnd;

class UILeporeBoxWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 290;
    static constexpr const char* kTable = "tblLeporeDdukddakBox";

    UILeporeBoxWnd() = default;
    // Tells the server the box is gone, while connected.
    ~UILeporeBoxWnd() override;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The opening packet's SetBoxItem.
    void SetBox(uint32_t itemId);
    void AddIngredient(int32_t itemId, int32_t amount);
    bool PutItem(int32_t inventoryIndex, int32_t amount);
    // A copy of the entry whose slot holds the point; an empty record for none.
    ItemInfo GetItemAt(int px, int py) const;
    void GetSlotPos(int n, int& sx, int& sy) const;
    void SetWaiting(bool flag);

    UIBitmapButton* cancelButton = nullptr;
    UIBitmapButton* makeButton = nullptr;
    UIBitmapButton* moveButton = nullptr;
    UILeporeBox_IngredientListWnd* list = nullptr;
    uint32_t boxItemId = 0;
    std::string title;
    std::vector<ItemInfo> contents;
    int32_t requiredCount = 0;
    std::string description;
    tal::itembox::BoxNotice notice;
    uint8_t pending = 0;

private:
    void RequestMake();
    void MoveSelected();
    void TakeBack(int32_t inventoryIndex);
};
