#pragma once
// Window 281, the styling shop: four pages behind tab buttons, a hidden
// preview that carries the look from page to page, the buy button and the
// florin held. The close button tells the server (0x0A48).
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/items/styling/StylingLook.h"

#include <map>
#include <string>
#include <vector>

class UIBitmapButton;
class UIDisplayCharacter;
class UIStaticText;
class UIStylingShopButton;
class UIStylingshopTabParentWnd;

class UIStylingShopWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 281;
    static constexpr int kBasicTab = 185;
    static constexpr int kMyStyleTab = 481;
    static constexpr int kAccessoryTab = 482;
    static constexpr int kSecondCostumeTab = 483;
    static constexpr int kBuyControl = 209;
    static constexpr int kCloseControl = 186;
    static constexpr uint16_t kCloseNotice = 0x0A48;

    // The open shop, or null.
    static UIStylingShopWnd* Find();

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void AddTab(const std::string& normal, const std::string& hover, const std::string& pressed, int tabId,
                UIStylingshopTabParentWnd* page, const char* toolTip);
    // The look of the shown page into a free favourite slot.
    bool AddLookToFavourites();
    // While the favourites page is shown: the hair page with that look.
    void ApplyFavourite(const StylingLook& look);
    void UpdateFavouriteMark();
    void SetBuyButton(bool enabled);
    void UpdateBuyButtonForMyStyle();
    UIStylingshopTabParentWnd* GetAccessoryPage() const { return PageOf(kAccessoryTab); }
    UIStylingshopTabParentWnd* GetMyStylePage() const { return PageOf(kMyStyleTab); }
    UIStylingshopTabParentWnd* GetPage(int tabId) const { return PageOf(tabId); }
    UIStylingshopTabParentWnd* GetShownPage() const;
    bool IsMyStyleShown() const;
    bool IsFavouritesFull() const;
    void SetSharedLook(const StylingLook& look);
    // As a click on the tab.
    void ShowTab(int tabId);

    UIBitmapButton* buyButton = nullptr;
    UIDisplayCharacter* sharedPreview = nullptr;
    UIStaticText* moneyLine = nullptr;
    std::map<UIStylingShopButton*, UIStylingshopTabParentWnd*> tabs;

private:
    UIStylingshopTabParentWnd* PageOf(int tabId) const;
    void Buy();
};
