#pragma once
// A window kind's layout record: where the player left the window and the
// kind's own values (shown flag, current tab and the like). The factory hands
// it to a new window with message 34; the window checks it against the
// screen (IsValid), falls back to the kind's default (SetDefault) and takes
// its place and size from it. Records are named by their registry prefix
// ("ITEMWNDINFO"); the storage sub-windows are "ITEMSTOREWNDINFO_0" to "_7".
#include <cstdint>

struct UIWndInfo {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // SHOW / ISSHOW: the window reopens at the next start of play.
    int32_t show = 0;
    // The kind's values in the order of their registry names:
    //   ITEMWNDINFO      ORGHEIGHT, CURTAB, CURRADIO1, CURRADIO2, CURRADIO3
    //   QUESTWNDINFO     ORGHEIGHT, CURTAB
    //   STATUS / EQUIP / OPTIONWNDINFO   ORGHEIGHT
    //   QUESTDISPWNDINFO QUESTDISPLAY
    //   ITEMSTOREWNDINFO subWnd, findWnd
    //   MESSENGERGROUPWNDINFO  RADIO, SIZEMODE
    //   NAVIGATIONWNDINFO      ISSCREEN
    //   MINIMAPWNDINFO   SHOWQUEST, WHOWNPC, WHOWMEMBER, then the second x and y
    //   GUILDWNDINFO     the current tab
    int32_t extra[6] = {};

    // Whether a record read from the store can be used on a W x H screen.
    // flag: the equipment window's extra panel is open; the wide merchant shop.
    bool IsValid(const char* kind, int screenW, int screenH, int flag = 0) const;
    // The kind's default place, size and values for a W x H screen.
    void SetDefault(const char* kind, int screenW, int screenH, int flag = 0);
    // The navigation windows' rule instead of IsValid: fixed size, pulled onto the screen.
    void ClampNavigation(int screenW, int screenH);
    // IsValid, else SetDefault; true when the record was kept.
    bool Validate(const char* kind, int screenW, int screenH, int flag = 0);
};
