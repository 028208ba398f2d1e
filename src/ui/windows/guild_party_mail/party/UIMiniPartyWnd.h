#pragma once
// A party member pinned in the slot column at the left of the screen: a
// textured background (fainter for an offline member) under the child that
// draws the member. Dragging it to another slot pushes the occupants on.
#include "ui/framework/MiniPartySlotWindow.h"

#include <string>
#include <vector>

class UIMiniPartyInfoWnd;

class UIMiniPartyWnd : public tal::ui::MiniPartySlotWindow {
public:
    static constexpr int kCellStep = 40;
    static constexpr int kColumnStep = 154;
    static constexpr int kLastSlotTakenMsg = 3145;

    UIMiniPartyWnd() : MiniPartySlotWindow(1) {}

    // Makes the window of a member at a slot and remembers the slot in the game state.
    static UIMiniPartyWnd* CreateForMember(int slot, const PartyMemberInfo& member);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    PartyMemberInfo GetMember() const { return member; }
    void SetLayoutKind(int kind);
    // The slot a release at the screen point lands on.
    static int DropSlot(int screenX, int screenY);

    UIMiniPartyInfoWnd* info = nullptr;
    int layoutKind = 0;
    std::vector<int> widths;
    std::string background;
};
