#pragma once
// Window 302, the upgrade box: the server opens it for a box item; one
// eligible inventory item goes into the target slot and the upgrade request
// names it by inventory index.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/items/itembox/LeporeBoxParts.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UILeporeUpgradeBox_IngredientListWnd;

class UILeporeUpgradeBoxWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 302;
    static constexpr const char* kTable = "tblLeporeUpgradeBox";
    // The target slot, edges included.
    static constexpr int kSlotLeft = 101, kSlotTop = 165, kSlotRight = 125, kSlotBottom = 189;

    UILeporeUpgradeBoxWnd() = default;
    ~UILeporeUpgradeBoxWnd() override;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetBox(uint32_t itemId);
    void AddIngredient(int32_t itemId);
    bool SetTarget(int32_t inventoryIndex);
    bool ClearTarget(int32_t inventoryIndex);
    void SetWaiting(bool flag);
    bool HasTarget() const { return target.index != 0; }

    UIBitmapButton* cancelButton = nullptr;
    UIBitmapButton* makeButton = nullptr;
    UIBitmapButton* moveButton = nullptr;
    UILeporeUpgradeBox_IngredientListWnd* list = nullptr;
    uint32_t boxItemId = 0;
    std::string title;
    ItemInfo target;
    int32_t minOptions = 0;
    std::string description;
    tal::itembox::BoxNotice notice;
    uint8_t pending = 0;

private:
    bool InSlot(int px, int py) const;
    void RequestUpgrade();
};
