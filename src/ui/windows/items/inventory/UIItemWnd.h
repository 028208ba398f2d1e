#pragma once
// The inventory: the player's items in four tabs (consumables, equipment,
// other, personal), used, worn, linked and dragged from here; stacks dropped
// here from storage, the cart, mail and the equipment windows come back
// through it. It carries the used/capacity counter and the drop, compare and
// sale locks.
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <cstdint>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UITabControl;
class UINoticeMessageBox_LockSellItem;
struct UIDragRecord;
struct UIWndInfo;

class UIItemWnd : public UIItemBaseWnd {
public:
    static constexpr int kWindowId = 8;
    enum Tab { kConsumableTab = 0, kEquipmentTab = 1, kOtherTab = 2, kPersonalTab = 3 };
    static constexpr int kCollapsedHeight = 17;
    static constexpr int kBaseCapacity = 100;

    // Control ids.
    static constexpr int kDropLockId = 198;
    static constexpr int kSortId = 349;
    static constexpr int kCompareId = 441;
    static constexpr int kSellLockId = 492;
    static constexpr int kExpansionId = 530;

    static constexpr int kMsgTab = 22;
    static constexpr int kMsgLayout = 34;
    static constexpr int kMsgCompleteDrop = 38;

    static constexpr uint16_t kTabMoveRequest = 0x0907;
    static constexpr uint16_t kIdentifyRequest = 0x0A35;

    bool WantsRefresh() override { return true; }
    void DragAndDrop(int x, int y, void* dragRecord) override;
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDestroy() override {}
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The item in the cell under the point; a point right of the last column
    // counts in the next row's cells, as the grid is read row by row.
    ItemInfo GetItemAt(int x, int y) const;
    // Whether an inventory item of that kind and personal-tab flag is listed in the tab.
    static bool ShownInTab(const ItemInfo& item, int tab);
    // The used slots (inventory, worn and costume items) and the capacity.
    static int UsedSlots();
    static int Capacity();
    // The requests the window sends itself.
    static std::vector<uint8_t> BuildTabMoveRequest(int32_t itemIndex, bool toOtherTab);
    static std::vector<uint8_t> BuildIdentifyRequest(int32_t itemIndex);

    void Rebuild();
    void Collapse();
    void ResizeInventory(int wantedWidth, int wantedHeight);
    // Switches the sale lock and its notice.
    void ToggleSellLock();
    void CompleteDrop(const UIDragRecord& drag);
    int TabStripHeight() const;

    UIWndInfo* savedInfo = nullptr;
    UIWindow* baseButton = nullptr;
    UIWindow* miniButton = nullptr;
    UIWindow* closeButton = nullptr;
    int32_t filters[3] = {3, 3, 4};
    int32_t curTab = kConsumableTab;
    int32_t fullHeight = 0;
    UICheckBox* dropLockBox = nullptr;
    UITabControl* tabStrip = nullptr;
    UICheckBox* compareBox = nullptr;
    UIBitmapButton* expansionButton = nullptr;
    UIBitmapButton* sellLockButton = nullptr;
    UINoticeMessageBox_LockSellItem* lockNotice = nullptr;
    bool noticeClosing = false;  // taken away at the next OnProcess
    UIBitmapButton* sortButton = nullptr;

protected:
    void RebuildList() override { Rebuild(); }

private:
    void PlaceBottomControls();
    void ShowTabControls();
    void SetSellLockBitmaps(bool locked);
    void AttachLayout(UIWndInfo* record);
    void UseOrEquip(const ItemInfo& item);
    void MoveWholeStack(const ItemInfo& item);
    void AskIdentify(const ItemInfo& item);
};
