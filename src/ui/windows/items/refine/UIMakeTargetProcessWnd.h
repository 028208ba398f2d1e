#pragma once
// Window 80: the item chosen to make, the material lines the crafting table
// holds for it and three slots for optional extra items taken from the
// inventory. OK asks for the make with the slots; Cancel gives them back.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <vector>

class UIMakeTargetProcessWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 80;
    static constexpr int kOkControl = 169;
    static constexpr int kCancelControl = 170;
    static constexpr int kMsgTarget = 40;
    static constexpr int kMsgGiveBack = 75;
    static constexpr int kSlots = 3;
    static constexpr uint16_t kStateBegin = 22000;
    static constexpr int kMakeRequest = 130;
    static constexpr int kTakeOutRequest = 134;

    ~UIMakeTargetProcessWnd() override = default;
    void DragAndDrop(int x, int y, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // Items made of the extra items themselves take none.
    static bool HasNoSlots(int32_t targetId) { return targetId >= 994 && targetId <= 1000; }
    // Whether an item of that id may join slots already holding these.
    static bool Accepts(int32_t itemId, const std::array<ItemInfo, kSlots>& slots);
    // The slot under a point, -1 for none.
    int SlotAt(int x, int y) const;
    std::array<int32_t, kSlots> SlotIds() const;

    int32_t targetId = 0;
    std::array<ItemInfo, kSlots> slots;

private:
    void Make();
    void GiveBackAll();
    void GiveBack(const char* idText);
    int ButtonBarHeight() const;
};
