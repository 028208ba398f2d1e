#pragma once
// The set-up of a player shop before it opens: a vending shop (kind 0,
// window 41) sells the player's items, a buying store (kind 1, window 174)
// announces items wanted with a count, a unit price and a florin limit. Items
// come from the stock window beside it; OK checks every value and either
// sends the open request or, in the placement variant, lets the player pick
// the ground cell first. It also reloads the last shop from the web backup.
#include "contents/mcstorebackupdata/StoreSetupWindow.h"
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIEditCtrl;
class UICheckBox;
class UIScrollBar;
class UIBitmapButton;
class UIBasicButton;
struct UIWndInfo;

class UIMerchantShopMakeWnd : public UIFrameWnd, public tal::storebackup::StoreSetupWindow {
public:
    static constexpr int kVendingWindowId = 41;
    static constexpr int kBuyingWindowId = 174;
    static constexpr int kVendingStockWindow = 42;
    static constexpr int kBuyingStockWindow = 175;
    static constexpr int kMaxVendingRows = 13;
    static constexpr int kMaxBuyingRows = 5;
    static constexpr int kRowHeight = 42;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;
    static constexpr int kCheckId = 198;
    static constexpr int kShopInfoId = 328;
    static constexpr int kBackupId = 545;
    // Drag kinds of its rows and of the stock windows.
    static constexpr int kVendingRowDrag = 10;
    static constexpr int kVendingStockDrag = 11;
    static constexpr int kBuyingRowDrag = 19;
    static constexpr int kBuyingStockDrag = 20;

    explicit UIMerchantShopMakeWnd(int kind);
    ~UIMerchantShopMakeWnd() override;

    void DragAndDrop(int x, int y, void* dragRecord) override;
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    void SetPlaceMode(bool on);
    void SetPlaceCell(int cellX, int cellY);
    bool IsPlaceChosen() const { return placeX >= 0 && placeY >= 0; }
    void SendOpenRequest();
    void EnablePlaceMode(int count, const uint16_t* positions);
    void AddBackupButton();
    void ApplyStoreBackup();
    void PrintSaleList();
    void PrintBuyList();
    ItemInfo GetItemAt(int px, int py);
    bool CommitPriceEdit(int newRow);
    void UpdateLayout();

    // The backup's view of the window.
    int StoreKind() const override { return kind; }
    int PriceFieldCount() const override { return rowCount; }
    void SetTitleText(const std::string& title) override;
    void ClearPriceFields() override;
    void SetPriceText(int field, const std::string& text) override;
    void SetAmountText(int field, const std::string& text) override;
    void EnableLoadControl() override;

    int WindowIdOfKind() const { return kind == 0 ? kVendingWindowId : kBuyingWindowId; }
    int StockWindowOfKind() const { return kind == 0 ? kVendingStockWindow : kBuyingStockWindow; }
    // The florin limit of the rows as typed; nothing when it is beyond the field.
    bool FlorinLimitFits() const { return florinLimitFits; }

    std::string caption;
    UIEditCtrl* titleEdit = nullptr;
    int focusedRow = -1;
    UICheckBox* priceCheck = nullptr;
    UIEditCtrl* priceEdits[kMaxVendingRows] = {};
    int rowCount = 0;
    UIEditCtrl* countEdits[kMaxBuyingRows] = {};
    UIEditCtrl* florinLimitEdit = nullptr;
    int kind = 0;
    UIScrollBar* scrollBar = nullptr;
    int firstRow = 0;
    int columns = 1;
    int minimumRows = 4;
    int scrollable = 0;
    std::vector<ItemInfo> items;
    UIWndInfo* savedInfo = nullptr;
    int creationHeight = 0;
    int visibleRows = 4;
    int shownRows = 4;
    UIBitmapButton* okButton = nullptr;
    UIBitmapButton* cancelButton = nullptr;
    UIBasicButton* backupButton = nullptr;
    int lastPriceLength = 0;
    std::string lastValidPrice;
    uint8_t placeRequired = 0;
    uint8_t placeActive = 0;
    int16_t placeX = -1;
    int16_t placeY = -1;

private:
    void OnOk();
    void OnCancel();
    void TakeDrop();
    void RebuildList(int removedRow);
    void FormatPriceEdit(UIEditCtrl* edit, int64_t price);
    void EnablePriceEdit(int row, bool select);
    void DisablePriceEdit(int row);
    void FocusEmptyField(UIEditCtrl* edit);
    int Scroll(int by);
    int Ask(const std::string& text, int boxKind);
    void Refuse(int message);
    void RefuseNamed(int message, const ItemInfo& item);
    int PriceRowOfFocus() const;
    std::string RowText(UIEditCtrl* edit) const;
    std::string RowItemName(int row) const;
    void CheckTypedPrice();

    bool florinLimitFits = true;
};
