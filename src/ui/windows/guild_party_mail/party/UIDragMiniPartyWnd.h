#pragma once
// The translucent copy of a party row that follows the pointer while the row
// is dragged out of the party list; dropped outside the list, it pins the
// member in the slot column.
#include "ui/framework/MiniPartySlotWindow.h"

#include <array>

class UIPcGage;

class UIDragMiniPartyWnd : public tal::ui::MiniPartyDragWindow {
public:
    struct Layout {
        int x, y, rowHeight;
    };

    explicit UIDragMiniPartyWnd(PartyMemberInfo dragged);
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnUp(int px, int py) override;

    void MoveGauge(int gx, int gy);
    void RemoveGauge();
    void SetHp(int current, int maximum);
    void SetGrabOffset(int gx, int gy) { grabX = gx, grabY = gy; }

    PartyMemberInfo member;
    UIPcGage* gauge = nullptr;
    int sourceRow = 0;
    int layoutKind = 0;
    std::array<Layout, 2> layout{};
};
