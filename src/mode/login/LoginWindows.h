#pragma once
// The windows of the login mode. They show the login mode's state and hand
// the player's choices to it; the mode opens and closes them as its
// sub-state changes. Typed text (account, password, character name) reaches
// them through their edit controls; SendMsg 1 (field, text) fills a field
// as a launcher or a test would.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class CLoginMode;
class UIBasicButton;
class UIBitmapButton;
class UIEditCtrl;
class UIScrollBar;
class UISlotBmpButton;

// A count of users as the server list shows it (message-table texts 825..829).
std::string GetUserCountText(int userCount);

// Window 3: account name and password edits (the password masked). Tab
// moves between them, Enter in the account goes to the password, Enter in
// the password or the connect button sends the login. SendMsg 1 (field 0 or
// 1, const char*) sets a field; 2 sends the login. The password is wiped from
// the edit and from every copy once sent.
class UILoginWnd : public UIFrameWnd {
public:
    static constexpr int kAccountEditId = 1, kPasswordEditId = 2, kConnectId = 120, kExitId = 121;
    UILoginWnd() = default;
    ~UILoginWnd() override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::string GetAccount();

    UIEditCtrl* accountEdit = nullptr;
    UIEditCtrl* passwordEdit = nullptr;
    UIBasicButton* connectButton = nullptr;
    UIBasicButton* exitButton = nullptr;

private:
    bool Login();
    void WipePassword();
    bool focusPending_ = true;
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

// Window 277: the character slots, three by three, each a slot button. A
// click picks a slot; a double click plays the character in it, or opens the
// creation window for an empty slot. SendMsg 2 plays, 3 (or the delete
// button) deletes the picked character once the e-mail box is answered with
// OK, 4 (or the rename button) renames it.
class UINewSelectCharWnd : public UIFrameWnd {
public:
    static constexpr int kColumns = 3, kSlots = 9, kSlotWidth = 210, kSlotHeight = 140, kTop = 30;
    static constexpr int kSlotButtonId = 140;
    static constexpr int kRenameId = 124, kDeleteId = 125;
    UINewSelectCharWnd() = default;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    // The slot under a point of the window, or -1.
    static int SlotAt(int px, int py);
    void PickSlot(int slot);
    // Plays the character in the slot, or opens the creation window for it.
    void PlaySlot(int slot);
    // Opens the rename window (128) afresh for the picked character; null
    // for an empty slot.
    UIWindow* OpenRename();
    // Asks for the e-mail address, then for the deletion; 1 when asked.
    int DeletePicked();
    int selected = 0;
    UISlotBmpButton* slotButtons[kSlots] = {};

private:
    void RefreshSlots();
    size_t shownRecords_ = 0;
};

// Window 278 (and the older window 4): a new character in the picked slot.
// The name edit takes the typed name, Enter in it or the make button asks the
// server; the cancel button goes back to the slots; the "-" and "+" beside a
// stat move a point. SendMsg 1 (0, const char*) sets the name; 4 (stat 0..5,
// +1 or -1) moves a point between the stats; 2 asks the server to make it.
class UINewMakeCharWnd : public UIFrameWnd {
public:
    static constexpr int kNameEditId = 1, kMakeId = 122, kCancelMakeId = 123;
    // The "-" and "+" buttons of stat i are kStatButtonId + 2i and + 2i + 1.
    static constexpr int kStatButtonId = 130;
    static constexpr int kStatTop = 54, kStatRowHeight = 22;
    UINewMakeCharWnd() = default;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::string GetName();

    UIEditCtrl* nameEdit = nullptr;
    UIBasicButton* makeButton = nullptr;
    UIBasicButton* cancelButton = nullptr;
    uint8_t stats[6] = {5, 5, 5, 5, 5, 5};
    int hairStyle = 1, hairColour = 1;

private:
    bool focusPending_ = true;
};

class UIMakeCharWnd : public UINewMakeCharWnd {
public:
    static constexpr int kOkId = 169, kCancelId = 170, kTurnRightId = 211, kTurnLeftId = 212;
    static constexpr int kLastStylePosition = 22, kLastColourPosition = 8;
    UIMakeCharWnd() = default;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    // OK, Cancel, the two turn buttons and the hair style and colour bars
    // (MakeCharStyleControls.cpp); their positions come from hairStyle and hairColour.
    void CreateStyleControls();

    UIBitmapButton* turnLeftButton = nullptr;
    UIBitmapButton* turnRightButton = nullptr;
    UIScrollBar* styleBar = nullptr;
    UIScrollBar* colourBar = nullptr;
    int stylePosition = 0;
    int colourPosition = 0;
    // The preview's facing, 0..7, turned by the two buttons.
    int direction = 0;
};

// Registers the six window classes with the window factory.
void RegisterLoginWindows();
