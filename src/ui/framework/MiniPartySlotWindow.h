#pragma once
// What the window manager keeps of a pinned party member's window and of the
// copy that follows the pointer while a member is dragged out of the party
// list: the slot, the member record, the drag's grab offset. The party
// windows derive their classes from these and install them
// (RegisterMiniPartyWindowClass); without them these plain ones stand in.
#include "gamestate/PartyState.h"
#include "ui/framework/UIFrameWnd.h"

namespace tal::ui {

class MiniPartySlotWindow : public UIFrameWnd {
public:
    static constexpr int kWidth = 174;
    static constexpr int kHeight = 52;

    explicit MiniPartySlotWindow(uint8_t drawMode = 0) : UIFrameWnd(drawMode) {}
    // 23: a = the member record (PartyMemberInfo*), copied when it is valid.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int slot = -1;
    PartyMemberInfo member;
};

class MiniPartyDragWindow : public UIFrameWnd {
public:
    // Set once the dragged member is a real one; the manager moves and drops only those.
    int active = 0;
    int grabX = 0;
    int grabY = 0;
};

}  // namespace tal::ui
