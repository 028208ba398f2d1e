#pragma once
// The styling shop's favourites page: up to three favourite looks of the
// character, each in a slot with a small preview and a mini purchase panel.
// The looks come from the favourites file when the page is made and go back
// to it when the page goes away; the other characters' looks stay as they were.
#include "ui/windows/items/styling/UIStylingshopTabParentWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIBitmapButton;
class UISlotForSelectWnd;
class UISlotOfMyStyleWnd;

class UIMyStyleWnd : public UIStylingshopTabParentWnd {
public:
    static constexpr int kTabId = 481;
    static constexpr int kSlots = 3;
    static constexpr int kDeleteControl = 186;
    static constexpr int kTurnLeftControl = 212;
    static constexpr int kTurnRightControl = 211;
    static constexpr int kDeleteQuestionMsg = 2816;
    static constexpr int kAnswerNo = 173;

    ~UIMyStyleWnd() override;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void LoadFavourites();
    void SaveFavourites();
    // The look into the first free slot; false when all three are taken.
    bool AddSlot(const StylingLook& look);
    void BuySelectedSlot();
    bool IsSelectedBuyable() const;
    bool HasLook(const StylingLook& look) const;
    bool IsFull() const;
    void SelectAt(int px);

    bool IsMyStylePage() const override { return true; }
    int FavouriteCount() const override;
    bool HoldsFavourite(const StylingLook& look) const override { return HasLook(look); }
    bool AddFavourite(const UIDisplayCharacter& source) override;
    bool SelectedFavouritePayable() const override { return IsSelectedBuyable(); }
    void BuySelectedFavourite() override { BuySelectedSlot(); }

    int32_t selectedSlot = 0;
    std::array<UISlotOfMyStyleWnd*, kSlots> slots{};
    std::array<UIBitmapButton*, kSlots> deleteButtons{};
    std::array<UIBitmapButton*, kSlots> rotateLeftButtons{};
    std::array<UIBitmapButton*, kSlots> rotateRightButtons{};
    UISlotForSelectWnd* selectionArea = nullptr;

protected:
    // The question before a favourite is deleted: the answer's control id.
    virtual int AskDelete();

private:
    UISlotOfMyStyleWnd* MakeSlot(int index, const StylingLook& look);
    void RemoveSlot(int index);
    void SetSlotButtons(int index, bool active);
    void ShowSelection();
    void Turn(int index, int control);
    int SlotOfButton(const UIWindow* sender) const;
};
