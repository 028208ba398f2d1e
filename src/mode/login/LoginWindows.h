#pragma once
// The windows of the login mode. They show the login mode's state and hand
// the player's choices to it; the mode opens and closes them as its
// sub-state changes. Typed text (account, password, character name) reaches
// them through SendMsg 1 (text) from the text input.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class CLoginMode;

// A count of users as the server list shows it (message-table texts 825..829).
std::string GetUserCountText(int userCount);

// Window 3: account name and password. SendMsg 1 (field 0 or 1, const char*)
// sets a field; 2 sends the login. The password is cleared once sent.
class UILoginWnd : public UIFrameWnd {
public:
    UILoginWnd() = default;
    ~UILoginWnd() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::string account;

private:
    std::string password_;
};

// Window 180: the one-time code of accounts that use one (not served by the
// practice server); shown as a plain frame.
class UILoginOTPWnd : public UIFrameWnd {
public:
    UILoginOTPWnd() = default;
    void OnDraw() override;
};

// Window 2: the server list. A click picks a row, a double click (or SendMsg
// 2) connects to the picked server.
class UISelectServerWnd : public UIFrameWnd {
public:
    static constexpr int kTop = 24, kRowHeight = 18;
    UISelectServerWnd() = default;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    int selected = 0;
};

// Window 277: the character slots, three by three. A click picks a slot; a
// double click plays the character in it, or opens the creation window for
// an empty slot. SendMsg 2 plays, 3 deletes the picked character.
class UINewSelectCharWnd : public UIFrameWnd {
public:
    static constexpr int kColumns = 3, kSlotWidth = 210, kSlotHeight = 140, kTop = 30;
    UINewSelectCharWnd() = default;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    // The slot under a point of the window, or -1.
    static int SlotAt(int px, int py);
    int selected = 0;
};

// Window 278 (and the older window 4): a new character in the picked slot.
// SendMsg 1 (0, const char*) sets the name; 4 (stat 0..5, +1 or -1) moves a
// point between the stats; 2 asks the server to make it.
class UINewMakeCharWnd : public UIFrameWnd {
public:
    UINewMakeCharWnd() = default;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::string name;
    uint8_t stats[6] = {5, 5, 5, 5, 5, 5};
    int hairStyle = 1, hairColour = 1;
};

class UIMakeCharWnd : public UINewMakeCharWnd {
public:
    UIMakeCharWnd() = default;
};

// Registers the six window classes with the window factory.
void RegisterLoginWindows();
