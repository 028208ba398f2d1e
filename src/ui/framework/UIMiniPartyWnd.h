#pragma once
// A party member pinned on the screen as a small window, and the copy that
// follows the pointer while a member is dragged out of the party window.
// Least seam for the party windows: the slot, the member record (message 23),
// the drag copy's active flag and grab offset; the party windows fill in
// their drawing and controls.
#include "gamestate/PartyState.h"
#include "ui/framework/UIPlaceholderWnd.h"

class UIMiniPartyWnd : public UIPlaceholderWnd {
public:
    static constexpr int kWidth = 174;
    static constexpr int kHeight = 52;

    UIMiniPartyWnd() : UIPlaceholderWnd("UIMiniPartyWnd") {}
    // 23: a = the member record (PartyMemberInfo*), copied.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int slot = 0;
    PartyMemberInfo member;
};

class UIDragMiniPartyWnd : public UIPlaceholderWnd {
public:
    UIDragMiniPartyWnd() : UIPlaceholderWnd("UIDragMiniPartyWnd") {}

    int active = 0;
    int grabX = 0;
    int grabY = 0;
};
