#pragma once
// One favourite look on the favourites page: a small preview without
// controls and a mini purchase panel under it.
#include "ui/framework/FavouriteLooks.h"
#include "ui/windows/items/styling/UIStylingshopTabParentWnd.h"

#include <string>

class UISlotOfMyStyleWnd : public UIStylingshopTabParentWnd {
public:
    static constexpr int kTabId = 481;

    void OnCreate(int w, int h) override;
    void OnDraw() override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetSelected(int flag);
    bool IsBuyable() const;
    bool IsSameLook(const StylingLook& look) const;
    // The panel's purchase request; false when nothing was sent.
    bool Buy();
    // The slot's record of the favourites file under the name.
    std::string FormatRecord(const std::string& charName) const;
    // The look as the file keeps it, in the slot of the given index.
    FavouriteLook RecordLook(int slot) const;
};

// A look of the file as a preview look (direction 0, the goods looked up by the caller).
StylingLook StylingLookOf(const FavouriteLook& record);
