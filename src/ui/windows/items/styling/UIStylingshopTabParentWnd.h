#pragma once
// The base of the styling shop's pages: each page holds a preview and a
// purchase panel (the favourites page has neither and answers the
// favourite questions instead). The shop asks every page through the
// operations below; a page overrides what it has.
#include "ui/framework/UIWindow.h"
#include "ui/windows/items/styling/StylingLook.h"

class UIDisplayCharacter;
class UIShowInfoWnd;

class UIStylingshopTabParentWnd : public UIWindow {
public:
    void OnCreate(int, int) override {}
    void OnDraw() override {}
    int SendMsg(UIWindow*, int, intptr_t = 0, intptr_t = 0, intptr_t = 0, intptr_t = 0) override { return 0; }

    // The preview's favourite mark; nothing without a preview.
    void SetFavouriteMark(int flag);

    // Called after the shop showed the page through its tab (the page's
    // preview has already taken the shared look).
    virtual void OnTabShown() {}

    // ---- the favourites page answers these; the other pages keep the defaults ----
    virtual bool IsMyStylePage() const { return false; }
    // Slots taken, of three.
    virtual int FavouriteCount() const { return 0; }
    // Any slot holds the same look.
    virtual bool HoldsFavourite(const StylingLook&) const { return false; }
    // Stores the look in the first free slot (its slotNum set to it); false when full.
    virtual bool AddFavourite(const UIDisplayCharacter&) { return false; }
    // The selected slot's index below 3, the slot exists and its panel can pay.
    virtual bool SelectedFavouritePayable() const { return false; }
    // The buy button was confirmed while the page is shown.
    virtual void BuySelectedFavourite() {}

    UIDisplayCharacter* preview = nullptr;
    UIShowInfoWnd* panel = nullptr;
};
