/*
 * Builds and draws the windows for login, server list, character slots and character creation, and
 * turns clicks and keys into calls on the current login mode. Each window asks
 * CLoginMode::Current() for the mode when it needs it and copes with null, so no pointer to the
 * mode is kept between calls. Buttons, Enter and double clicks mostly end in the window's own
 * SendMsg, where small message numbers stand for actions such as sending the login or playing a
 * character. Results come back through the mode: its message text is drawn at the bottom of a
 * window, and its character records are checked again as the slot window runs. The windows can be
 * opened by number only after RegisterLoginWindows has run.
 */
#include "mode/login/LoginWindows.h"

#include "foundation/SecureZero.h"
#include "mode/login/CLoginMode.h"
#include "network/GamePackets.h"
#include "app/CModeMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UISlotBmpButton.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kTitleColour = 0x8A6A4C;
constexpr uint32_t kTextColour = 0x000000;
constexpr uint32_t kPickedColour = 0xE8C8A0;
constexpr uint32_t kBackColour = 0xF4F0EC;

// Call this first in an OnDraw: ClearDC wipes whatever was drawn before it. The title bar fills y
// 1 to 17, so contents start below that; the server rows, for example, begin at 24.
void DrawFrame(UIWindow& w, const char* title) {
    w.ClearDC(kBackColour);
    w.DrawRect(0, 0, w.width, w.height, kTitleColour);
    w.FillBox(1, 1, w.width - 2, 17, kTitleColour);
    w.TextOut(6, 2, title, 0, 0, 12, 0xFFFFFF, true, false);
}

// Draws the mode's message in the lowest 18 pixels. A null mode or an empty message draws nothing.
void DrawMessage(UIWindow& w, CLoginMode* mode) {
    if (mode && !mode->message.empty())
        w.TextOut(6, w.height - 18, mode->message.c_str(), 0, 0, 12, 0x2020C0, false, false);
}

UIEditCtrl* MakeEdit(UIWindow& parent, int id, int ex, int ey, int w, bool masked) {
    auto* edit = new UIEditCtrl;
    edit->Create(w, 18);
    edit->Move(ex, ey);
    edit->windowId = id;
    // One less than the packet's name field, so the longest typed text still leaves one byte of
    // the field free.
    edit->maxLength = tal::net::kNameField - 1;
    edit->textY = 3;
    if (masked) edit->maskChar = '*';
    // The same colour as kTitleColour, given as three separate bytes.
    edit->SetFrameColor(0x8A, 0x6A, 0x4C);
    edit->borderless = 0;
    // The edit becomes a child of the window here; callers keep the returned pointer only to reach
    // it, and do not delete it.
    parent.AddChild(edit);
    return edit;
}

// As with MakeEdit, the button belongs to the parent's children. Its id comes back as the first
// argument of the click message, so ids must differ within one window.
UIBasicButton* MakeButton(UIWindow& parent, int id, int bx, int by, int w, const char* caption) {
    auto* button = new UIBasicButton;
    button->Create(w, 20);
    button->SetCaption(w, caption);
    button->Move(bx, by);
    button->windowId = id;
    parent.AddChild(button);
    return button;
}

// A typed field as the server takes it: the edit pads a cut multi-byte
// character with spaces.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Only spaces at the end go; those inside a name stay. A text of nothing but spaces comes back
    // empty and is then treated as no name at all.
    return text;
}

// Called on every OnProcess, but it acts once: the flag is cleared on the first call that finds an
// edit, so later calls do not pull the focus back from where the player has moved it. With a null
// edit the flag stays set and the next call tries again.
void FocusOnce(bool& pending, UIWindow* edit) {
    if (!pending || !edit) return;
    pending = false;
    UIWindowMgr::GetInstance().SetFocus(edit);
}

}  // namespace

std::string GetUserCountText(int userCount) {
    // Only the low 16 bits count: 65541 is treated as 5, and -1 becomes 65535 and gets the text
    // for the largest group. The limits are inclusive, so 1000 still gives text 825 and 1001 gives
    // 826.
    const int count = static_cast<uint16_t>(userCount);
    if (count <= 1000) return MsgStr(825);
    if (count <= 3000) return MsgStr(826);
    if (count <= 6000) return MsgStr(827);
    if (count <= 10000) return MsgStr(828);
    return MsgStr(829);
}

// ---- Login -----------------------------------------------------------------------

// The edit is still a child here; its own copy of the password goes first.
UILoginWnd::~UILoginWnd() {
    if (passwordEdit) tal::SecureZero(passwordEdit->text.data(), passwordEdit->text.size());
}

void UILoginWnd::OnCreate(int w, int) {
    // The edits start at x 80 and are w - 90 wide, which leaves 10 pixels at the right edge. The
    // buttons are placed from the right as well: with w = 280 they cover 110 to 185 and 190 to
    // 265.
    accountEdit = MakeEdit(*this, kAccountEditId, 80, 28, w - 90, false);
    passwordEdit = MakeEdit(*this, kPasswordEditId, 80, 54, w - 90, true);
    connectButton = MakeButton(*this, kConnectId, w - 170, 80, 75, "Connect");
    exitButton = MakeButton(*this, kExitId, w - 90, 80, 75, "Exit");
}

// The focus goes to the account once the window is in the manager's list.
void UILoginWnd::OnProcess() { FocusOnce(focusPending_, accountEdit); }

void UILoginWnd::OnDraw() {
    DrawFrame(*this, "Login");
    TextOut(10, 30, "Account", 0, 0, 12, kTextColour, false, false);
    TextOut(10, 56, "Password", 0, 0, 12, kTextColour, false, false);
    DrawMessage(*this, CLoginMode::Current());
}

std::string UILoginWnd::GetAccount() { return accountEdit ? Trimmed(accountEdit->GetText()) : std::string(); }

// Overwrites the characters in place before the text is emptied, because emptying a string only
// changes its length and can leave the old bytes in its buffer. The zeroing must therefore come
// first, while size() still covers the password.
void UILoginWnd::WipePassword() {
    if (!passwordEdit) return;
    std::string& held = passwordEdit->text;
    tal::SecureZero(held.data(), held.size());
    // Clears the shared input buffer too while the edit has the focus.
    passwordEdit->SetText("");
}

// The one path by which this window sends a login, shared by Enter, message 2 and the connect
// button. True means that RequestLogin accepted it; without a mode or an account name the request
// is not made.
bool UILoginWnd::Login() {
    CLoginMode* mode = CLoginMode::Current();
    const std::string name = GetAccount();
    // Taken as typed, without the trimming the account name gets, since spaces at the end may
    // belong to a password.
    std::string password = passwordEdit ? passwordEdit->GetText() : std::string();
    const bool sent = mode && !name.empty() && mode->RequestLogin(name, password);
    // Both the local copy and the edit are wiped whether or not the login was sent, so after a
    // failed try the password has to be typed again.
    tal::SecureZero(password.data(), password.size());
    WipePassword();
    Invalidate();
    return sent;
}

int UILoginWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 0:
            // Enter: in the account it moves on to the password, elsewhere it logs in.
            if (sender && sender == accountEdit && passwordEdit) {
                // Returns 0 because nothing was sent; the focus has only moved.
                UIWindowMgr::GetInstance().SetFocus(passwordEdit);
                return 0;
            }
            return Login() ? 1 : 0;
        case 1: {
            // Message 1 has two uses, told apart by the sender: an edit sends it as its cancel,
            // while a caller that fills a field passes a null sender, the field in a and the text
            // in b.
            if (sender) return 0;  // an edit's cancel: nothing to undo
            UIEditCtrl* field = a == 0 ? accountEdit : passwordEdit;
            if (!field) return 0;
            // The old password is overwritten before the new text replaces it.
            if (field == passwordEdit) WipePassword();
            field->SetText(reinterpret_cast<const char*>(b));
            Invalidate();
            return 0;
        }
        case 2:
            return Login() ? 1 : 0;
        case UIButton::kMsgClick:
            if (a == kConnectId) return Login() ? 1 : 0;
            if (a == kExitId) {
                SetQuitFlag();
                return 1;
            }
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UILoginOTPWnd::OnDraw() { DrawFrame(*this, "One-time code"); }

// ---- Server list --------------------------------------------------------------------

void UISelectServerWnd::OnDraw() {
    DrawFrame(*this, "Servers");
    CLoginMode* mode = CLoginMode::Current();
    if (!mode) return;
    for (size_t i = 0; i < mode->servers.size(); ++i) {
        // Rows are laid out from kTop: row 2 starts at 24 + 2 * 18 = 60. OnLBtnDown does the
        // reverse sum, so both must use the same constants.
        const int top = kTop + static_cast<int>(i) * kRowHeight;
        // The bar of the picked row is filled before the text is drawn, or it would cover the
        // server's name.
        if (static_cast<int>(i) == selected) FillBox(2, top, width - 4, kRowHeight, kPickedColour);
        const tal::net::ServerEntry& server = mode->servers[i];
        const std::string line = server.name + "  " + GetUserCountText(server.users);
        TextOut(8, top + 2, line.c_str(), 0, 0, 12, kTextColour, false, false);
    }
    DrawMessage(*this, mode);
}

// The manager hands the pointer in window terms, as the rows are.
void UISelectServerWnd::OnLBtnDown(int px, int py) {
    CLoginMode* mode = CLoginMode::Current();
    // The test against kTop is needed because integer division rounds towards zero: at y 10, (10 -
    // 24) / 18 is 0, and a click on the title would pick the first server. At y 65 the result is
    // 41 / 18 = 2.
    const int row = py >= kTop ? (py - kTop) / kRowHeight : -1;
    if (mode && row >= 0 && row < static_cast<int>(mode->servers.size()) && px >= 0 && px < width) {
        selected = row;
        Invalidate();
        return;
    }
    UIFrameWnd::OnLBtnDown(px, py);
}

void UISelectServerWnd::OnLBtnDblClk(int px, int py) {
    // The row under the pointer is picked first, so that message 2 connects to that row and not to
    // an earlier choice.
    OnLBtnDown(px, py);
    SendMsg(nullptr, 2);
}

int UISelectServerWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 2) {
        CLoginMode* mode = CLoginMode::Current();
        return mode && mode->SelectServer(static_cast<size_t>(selected)) ? 1 : 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---- Character selection ---------------------------------------------------------------

int UINewSelectCharWnd::SlotAt(int px, int py) {
    // Negative distances are refused before dividing, since they would round to column or row 0.
    // Example: the point (430, 180) gives column 430 / 210 = 2 and row 150 / 140 = 1, so slot 1 *
    // 3 + 2 = 5.
    if (px < 0 || py < kTop) return -1;
    const int column = px / kSlotWidth, row = (py - kTop) / kSlotHeight;
    if (column >= kColumns || row >= 3) return -1;
    return row * kColumns + column;
}

void UINewSelectCharWnd::OnCreate(int, int) {
    for (int slot = 0; slot < kSlots; ++slot) {
        auto* button = new UISlotBmpButton(slot);
        button->SendMsg(nullptr, UISlotBmpButton::kMsgLayout, 0);
        // Without the slot pictures the button still covers its slot.
        PlaceBitmapButton(*button, *this, kSlotButtonId + slot, (slot % kColumns) * kSlotWidth + 2,
                          kTop + (slot / kColumns) * kSlotHeight, MinButtonSize(kSlotWidth - 4, kSlotHeight - 4));
        // Kept by slot number so that RefreshSlots and PickSlot can reach each button directly.
        slotButtons[slot] = button;
    }
    MakeButton(*this, kRenameId, kColumns * kSlotWidth - 72, 6, 66, "Rename");
    MakeButton(*this, kDeleteId, kColumns * kSlotWidth - 144, 6, 66, "Delete");
    // Comes last because it goes through slotButtons, which the loop above has just filled.
    RefreshSlots();
}

UIWindow* UINewSelectCharWnd::OpenRename() {
    constexpr int kRenameWindow = 128, kRecordMsg = 34;
    CLoginMode* mode = CLoginMode::Current();
    // Null when there is no mode or the picked slot holds no character.
    const uint8_t* record = mode ? mode->CharacterRecordOfSlot(selected) : nullptr;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // An open rename window is closed even when the picked slot is empty, so it cannot stay on
    // screen for a character picked earlier.
    windows.DeleteWindow(kRenameWindow);
    if (!record) return nullptr;
    UIWindow* rename = windows.MakeWindow(kRenameWindow);
    if (rename) rename->SendMsg(this, kRecordMsg, reinterpret_cast<intptr_t>(record));
    return rename;
}

// The records change when a character is made or deleted.
void UINewSelectCharWnd::RefreshSlots() {
    CLoginMode* mode = CLoginMode::Current();
    // The number of records is remembered here, and OnProcess compares it with the mode's current
    // number to know when to call this again.
    shownRecords_ = mode ? mode->characterRecords.size() : 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        UISlotBmpButton* button = slotButtons[slot];
        if (!button) continue;
        button->noCharacterYet = shownRecords_ == 0;
        button->SetCharacterSlot(slot);
        button->SendMsg(nullptr, UISlotBmpButton::kMsgSelect, slot == selected ? 1 : 0);
    }
}

void UINewSelectCharWnd::OnProcess() {
    CLoginMode* mode = CLoginMode::Current();
    // A missing mode counts as zero records, the same as in RefreshSlots; otherwise the two would
    // never agree and the slots would be refreshed on each call.
    if ((mode ? mode->characterRecords.size() : 0) != shownRecords_) RefreshSlots();
    // The notice stays above the character list while it is open.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* notice = windows.GetWindow(93)) windows.BringToTop(notice);
}

void UINewSelectCharWnd::OnDraw() {
    DrawFrame(*this, "Characters");
    CLoginMode* mode = CLoginMode::Current();
    for (int slot = 0; slot < kSlots; ++slot) {
        // Same layout as the slot buttons in OnCreate: slot 4 is column 1, row 1, so its box
        // starts at x 212, y 170.
        const int bx = (slot % kColumns) * kSlotWidth + 2, by = kTop + (slot / kColumns) * kSlotHeight;
        if (slot == selected) FillBox(bx, by, kSlotWidth - 4, kSlotHeight - 4, kPickedColour);
        DrawRect(bx, by, kSlotWidth - 4, kSlotHeight - 4, kTitleColour);
        const uint8_t* record = mode ? mode->CharacterRecordOfSlot(slot) : nullptr;
        if (!record) {
            TextOut(bx + 6, by + 6, "(empty)", 0, 0, 12, 0x808080, false, false);
            continue;
        }
        const tal::net::CharacterRecord c = tal::net::ParseCharacterRecord(record);
        TextOut(bx + 6, by + 6, c.name.c_str(), 0, 0, 12, kTextColour, true, false);
        const std::string level = "Level " + std::to_string(c.baseLevel);
        TextOut(bx + 6, by + 24, level.c_str(), 0, 0, 12, kTextColour, false, false);
    }
    DrawMessage(*this, mode);
}

// Every button is told its state, 1 for the picked slot and 0 for the rest, so the earlier choice
// loses its mark. Numbers outside 0 to 8 are ignored, among them the -1 that SlotAt gives for a
// point outside the slots.
void UINewSelectCharWnd::PickSlot(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    selected = slot;
    for (int i = 0; i < kSlots; ++i)
        if (slotButtons[i]) slotButtons[i]->SendMsg(nullptr, UISlotBmpButton::kMsgSelect, i == slot ? 1 : 0);
    Invalidate();
}

void UINewSelectCharWnd::PlaySlot(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    // Picking first makes selected equal to slot, and the calls below all work on selected.
    PickSlot(slot);
    CLoginMode* mode = CLoginMode::Current();
    if (!mode) return;
    // The mode's answer to message 8 decides: nonzero goes on to play the character through
    // message 2, zero opens the creation window for this slot.
    if (mode->SendMsg(8, selected, 0, 0, 0))
        SendMsg(nullptr, 2);
    else
        mode->ShowMakeCharacter(selected);
}

void UINewSelectCharWnd::OnLBtnDown(int px, int py) {
    const int slot = SlotAt(px, py);
    if (slot >= 0) {
        PickSlot(slot);
        return;
    }
    UIFrameWnd::OnLBtnDown(px, py);
}

void UINewSelectCharWnd::OnLBtnDblClk(int px, int py) { PlaySlot(SlotAt(px, py)); }

int UINewSelectCharWnd::DeletePicked() {
    constexpr int kOk = 169;
    // The number is copied before the box opens, so a slot picked while it is open does not change
    // which slot is meant.
    const int slot = selected;
    if (!CLoginMode::Current() || !CLoginMode::Current()->CharacterRecordOfSlot(slot)) return 0;
    if (UIWindowMgr::GetInstance().EmailAddressBox() != kOk) return 0;
    // Frames ran while the box was open: the list may have changed under it.
    CLoginMode* mode = CLoginMode::Current();
    // The record is looked up again because the one checked before the box opened may be gone; an
    // empty slot now ends the deletion with 0.
    const uint8_t* record = mode ? mode->CharacterRecordOfSlot(slot) : nullptr;
    if (!record) return 0;
    mode->selectedSlot = slot;
    return mode->DeleteCharacter(static_cast<uint32_t>(tal::net::ParseCharacterRecord(record).charId)) ? 1 : 0;
}

int UINewSelectCharWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    CLoginMode* mode = CLoginMode::Current();
    const auto* slotButton = dynamic_cast<UISlotBmpButton*>(sender);
    // True only for slot buttons that are children of this window. A null sender, or one of
    // another class, makes the cast give null.
    const bool fromSlot = slotButton && slotButton->parent == this;
    switch (msg) {
        case UISlotBmpButton::kMsgSelect:
            if (!fromSlot) break;
            PickSlot(slotButton->slotIndex);
            return 0;
        case UIButton::kMsgClick:
            // The meaning of a depends on the sender: from Rename and Delete it is the button's
            // id, from a slot button it is the kind of click. The sender is therefore checked
            // before a is compared.
            if (!fromSlot && a == kRenameId) return OpenRename() ? 1 : 0;
            if (!fromSlot && a == kDeleteId) return DeletePicked();
            if (!fromSlot) break;
            if (a == UISlotBmpButton::kDoubleClick) PlaySlot(slotButton->slotIndex);
            return 0;
        case 2:
            return mode && mode->SelectCharacter(selected) ? 1 : 0;
        case 4:
            return OpenRename() ? 1 : 0;
        case 3:
            return DeletePicked();
        default:
            break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---- Character creation ------------------------------------------------------------------

void UINewMakeCharWnd::OnCreate(int w, int h) {
    // The width is w - 70 kept within 10 to 200: a window 400 wide gets 200, one 75 wide gets 10.
    nameEdit = MakeEdit(*this, kNameEditId, 60, 28, std::max(10, std::min(w - 70, 200)), false);
    makeButton = MakeButton(*this, kMakeId, w - 170, h - 46, 75, "Make");
    cancelButton = MakeButton(*this, kCancelMakeId, w - 90, h - 46, 75, "Cancel");
    for (int i = 0; i < 6; ++i) {
        // Even offsets take a point away and odd ones add one, which the click handler decodes
        // again. For DEX, i = 4, the ids are 138 and 139.
        MakeButton(*this, kStatButtonId + 2 * i, 60, kStatTop + i * kStatRowHeight, 20, "-");
        MakeButton(*this, kStatButtonId + 2 * i + 1, 84, kStatTop + i * kStatRowHeight, 20, "+");
    }
}

void UINewMakeCharWnd::OnProcess() { FocusOnce(focusPending_, nameEdit); }

std::string UINewMakeCharWnd::GetName() { return nameEdit ? Trimmed(nameEdit->GetText()) : std::string(); }

void UINewMakeCharWnd::OnDraw() {
    DrawFrame(*this, "New character");
    TextOut(10, 30, "Name", 0, 0, 12, kTextColour, false, false);
    static const char* kStatNames[6] = {"STR", "AGI", "VIT", "INT", "DEX", "LUK"};
    for (int i = 0; i < 6; ++i) {
        const std::string line = std::string(kStatNames[i]) + " " + std::to_string(stats[i]);
        TextOut(10, kStatTop + 2 + i * kStatRowHeight, line.c_str(), 0, 0, 12, kTextColour, false, false);
    }
    DrawMessage(*this, CLoginMode::Current());
}

// Enter and the buttons are turned into messages 2 and 4 and sent through SendMsg again, so typed,
// clicked and direct requests share one path. The call is virtual: in a derived window it passes
// through that class's SendMsg first.
int UINewMakeCharWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 0:
            return SendMsg(this, 2);
        case 1:
            if (sender || !nameEdit) return 0;
            nameEdit->SetText(reinterpret_cast<const char*>(b));
            Invalidate();
            return 0;
        case UIButton::kMsgClick:
            if (a == kMakeId) return SendMsg(this, 2);
            // Example: id 139 gives offset 9, so stat 9 / 2 = 4 and, as 9 is odd, a step of +1.
            if (a >= kStatButtonId && a < kStatButtonId + 12)
                return SendMsg(this, 4, (a - kStatButtonId) / 2, (a - kStatButtonId) % 2 ? 1 : -1);
            if (a == kCancelMakeId) {
                if (CLoginMode* mode = CLoginMode::Current()) {
                    // What went wrong in making is not the selection's to show.
                    mode->message.clear();
                    mode->OnChangeState(CLoginMode::kCharSelect);
                }
                return 1;
            }
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        case 4: {
            // A point moves from the stat with the most to this one, or back:
            // the sum stays, every stat within 1..9.
            if (a < 0 || a > 5) return 0;
            // Only the sign of b matters, and zero counts as -1.
            const int step = b > 0 ? 1 : -1;
            int other = -1;
            for (int i = 0; i < 6; ++i) {
                if (i == a) continue;
                // Adding looks for the highest other stat above 1, taking away for the lowest
                // other stat below 9. The comparison is strict, so the first of equal stats wins:
                // with all at 5, STR +1 gives STR 6 and AGI 4.
                if (step > 0 ? stats[i] > 1 && (other < 0 || stats[i] > stats[other])
                             : stats[i] < 9 && (other < 0 || stats[i] < stats[other]))
                    other = i;
            }
            const int next = stats[a] + step;
            // Both stats are checked before either is written, so a refused move changes nothing.
            // A stat at 9 would become 10 and is refused here.
            if (other < 0 || next < 1 || next > 9) return 0;
            stats[a] = static_cast<uint8_t>(next);
            stats[other] = static_cast<uint8_t>(stats[other] - step);
            Invalidate();
            return 1;
        }
        case 2: {
            CLoginMode* mode = CLoginMode::Current();
            const std::string name = GetName();
            if (!mode) return 0;
            if (name.empty()) {
                // Nothing goes to the server; the player is told why.
                mode->message = "Give the character a name.";
                Invalidate();
                return 0;
            }
            tal::net::CharMake make;
            make.name = name;
            std::copy(stats, stats + 6, make.stats.begin());
            // A negative slot is raised to 0 first, as the cast to eight bits would turn -1 into
            // 255.
            make.slot = static_cast<uint8_t>(std::max(mode->selectedSlot, 0));
            make.hairStyle = static_cast<uint16_t>(hairStyle);
            make.hairColour = static_cast<uint16_t>(hairColour);
            return mode->MakeCharacter(make) ? 1 : 0;
        }
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void RegisterLoginWindows() {
    // Each factory makes a new window on every call. The numbers are those passed to MakeWindow,
    // so they must match the ones the login mode uses.
    UIWindowMgr::RegisterWindowClass(2, [] { return new UISelectServerWnd; });
    UIWindowMgr::RegisterWindowClass(3, [] { return new UILoginWnd; });
    UIWindowMgr::RegisterWindowClass(4, [] { return new UIMakeCharWnd; });
    UIWindowMgr::RegisterWindowClass(180, [] { return new UILoginOTPWnd; });
    UIWindowMgr::RegisterWindowClass(277, [] { return new UINewSelectCharWnd; });
    UIWindowMgr::RegisterWindowClass(278, [] { return new UINewMakeCharWnd; });
}
