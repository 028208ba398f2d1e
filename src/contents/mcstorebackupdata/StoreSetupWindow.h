#pragma once
// What the merchant-store backup asks of a store set-up window (41 for a
// sale store, 174 for a buying store): the set-up window implements it, so
// the backup below the window folders reaches it; ApplyStoreBackup is the
// window's step, kept here whole.
#include <string>

class CGameState;
class CMCStoreInfoBackup;

namespace tal::storebackup {

inline constexpr int kSaleSetupWindow = 41;
inline constexpr int kBuyingSetupWindow = 174;
inline constexpr int kLoadControl = 545;
inline constexpr int kBuyingAmountFields = 5;

class StoreSetupWindow {
public:
    virtual ~StoreSetupWindow() = default;
    virtual int StoreKind() const = 0;  // 0 sale, 1 buying
    virtual int PriceFieldCount() const = 0;
    virtual void SetTitleText(const std::string& title) = 0;
    // Every price field back to "0" (a sale store's disabled until an item lands).
    virtual void ClearPriceFields() = 0;
    // A price the backup fills in: the field enabled with it.
    virtual void SetPriceText(int field, const std::string& text) = 0;
    virtual void SetAmountText(int field, const std::string& text) = 0;
    // The load control (545) usable again, and redrawn.
    virtual void EnableLoadControl() = 0;
};

// UIMerchantShopMakeWnd::ApplyStoreBackup: places the backup's items that
// the player still has and fills the price (and buying amount) fields.
void ApplyStoreBackup(StoreSetupWindow& window, CMCStoreInfoBackup& backup, CGameState& state);

}  // namespace tal::storebackup
