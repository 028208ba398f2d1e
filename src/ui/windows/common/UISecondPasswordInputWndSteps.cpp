// The keypad's controls: digits into the row of the step, the steps of OK
// and Next, reset, change, not-used and cancel, and the requests.
#include "ui/windows/common/UISecondPasswordInputWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/SecureZero.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
}  // namespace

int UISecondPasswordInputWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6) {
        // Handling the control can remove this window, as OnCancel does, or run a message box
        // during which it goes away. The handle tells whether the base class may still be called
        // on it.
        const UIWindowHandle self(this);
        HandleControl(static_cast<int>(a));
        if (!self) return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UISecondPasswordInputWnd::HandleControl(int id) {
    // This id is replayed as a press of OK through the whole of SendMsg. Nothing here may use a
    // member afterwards, because the window can be gone.
    if (id == kActsAsOkId) {
        SendMsg(this, 6, kOkId);
        return;
    }
    // Cancel is tested before the lock, so the player can still leave while a request is
    // unanswered.
    if (id == kCancelId) return OnCancel();
    // A locked keypad waits for the server's answer.
    if (locked || !okButton) return;
    // The ten digit buttons have consecutive ids, so the offset from kDigitId0 is the digit 0 to
    // 9.
    if (id >= kDigitId0 && id < kDigitId0 + 10) return OnDigit(id - kDigitId0);
    switch (id) {
        case kOkId:
        case kNextId: return OnOkOrNext();
        case kUnusedId: return OnUnused();
        case kChangeId: return OnChange();
        case kResetId: return OnReset();
        default: return;
    }
}

// Moves to a step and zeroes the typing counters, but leaves the entries alone; callers clear
// those that must be retyped. Steps 0 and 1 both use row 0, step 2 uses row 1 and step 3 row 2.
void UISecondPasswordInputWnd::EnterStep(int s) {
    step = s;
    currentRowY = rowY[s <= 1 ? 0 : s - 1];
    typedCount = 0;
    maskOffset = 0;
}

// Must follow the same step-to-row mapping as EnterStep, or digits would be stored in one row
// while another is current.
UIStorePasswordInputWnd::Entry& UISecondPasswordInputWnd::EntryOfStep() {
    return step <= 1 ? firstEntry : step == 2 ? secondEntry : thirdEntry;
}

// Shows the message and returns whether this window outlived it. On false the caller must return
// at once without touching a member.
bool UISecondPasswordInputWnd::Tell(int message) {
    const UIWindowHandle self(this);
    UIWindowMgr::GetInstance().MessageBox(MsgStr(message), 0, 1, 0, 0, kMessageBoxCaption, 280, 120);
    return static_cast<bool>(self);
}

void UISecondPasswordInputWnd::ShowOkNotNext(bool okShown) {
    okButton->SetEnabled(okShown);
    nextButton->SetEnabled(!okShown);
}

// Counts presses, not stored characters: with a passwordLength of 4 the fifth press brings the
// message and stores nothing. The count restarts in EnterStep or OnReset.
void UISecondPasswordInputWnd::OnDigit(int digit) {
    if (++typedCount > passwordLength) {
        Tell(kMsgNeedFour);
        return;
    }
    Entry& entry = EntryOfStep();
    const int length = EntryLength(entry);
    // The entry keeps the slot that SlotOfDigit gives, not the digit pressed: if digit 7 is in
    // slot 2, the character '2' is stored. SendRequest therefore passes entries through CodeOf
    // before building the packet.
    const int slot = SlotOfDigit(digit);
    // Keeps one byte for the terminator written below, which EntryLength's callers and the strcmp
    // in OnOkOrNext depend on.
    if (slot < 0 || length >= kEntryBytes - 1) return;
    entry[static_cast<size_t>(length)] = static_cast<char>('0' + slot);
    entry[static_cast<size_t>(length) + 1] = 0;
    maskOffset += 5;
    Invalidate();
}

// Step 0 sends a single password, step 1 takes the old one, step 2 the new one and step 3 its
// repetition. A wrong length shows a message and enters the same step again with cleared rows. The
// paths that send a request lock the keypad and return, while the others break to the redraw at
// the end.
void UISecondPasswordInputWnd::OnOkOrNext() {
    const bool create = CreatesPassword();
    switch (step) {
        case 0:
            if (EntryLength(firstEntry) == passwordLength) {
                SendRequest(create ? tal::net::kSecondPwdCheck : tal::net::kSecondPwdLogin, firstEntry);
                LockKeypad();
                return;
            }
            if (!Tell(kMsgNeedFour)) return;
            EnterStep(0);
            ClearAll();
            ShowOkNotNext(false);
            break;
        case 1:
            // Creating has no old password, so the length of the first row is not checked.
            if (create || EntryLength(firstEntry) == passwordLength) {
                EnterStep(2);
                // Only the new rows are cleared. firstEntry has to survive until step 3, where a
                // change sends it as the old password.
                ClearEntry(secondEntry);
                ClearEntry(thirdEntry);
                break;
            }
            if (!Tell(kMsgNeedFour)) return;
            EnterStep(1);
            ClearAll();
            break;
        case 2:
            if (EntryLength(secondEntry) == passwordLength) {
                EnterStep(3);
                ClearEntry(thirdEntry);
                // The repetition is the last step, so OK takes over from Next; both ids lead to
                // this same method.
                ShowOkNotNext(true);
                break;
            }
            if (!Tell(kMsgNeedFour)) return;
            EnterStep(2);
            ClearEntry(secondEntry);
            ClearEntry(thirdEntry);
            break;
        default:
            // Equal length alone is not enough, since the repetition must also match the second
            // row character by character.
            if (EntryLength(thirdEntry) == passwordLength &&
                std::strcmp(thirdEntry.data(), secondEntry.data()) == 0) {
                // A creation sends just the new password; a change sends the old one first and the
                // new one second.
                if (create)
                    SendRequest(tal::net::kSecondPwdCreate, thirdEntry);
                else
                    SendRequest(tal::net::kSecondPwdChange, firstEntry, &thirdEntry);
                LockKeypad();
                return;
            }
            // Full length but different: either row may hold the typing error, so both are cleared
            // and the player returns to step 2. A repetition that is too short only repeats step 3
            // and keeps secondEntry.
            if (EntryLength(thirdEntry) == passwordLength) {
                if (!Tell(kMsgMismatch)) return;
                EnterStep(2);
                ClearEntry(secondEntry);
                ClearEntry(thirdEntry);
                ShowOkNotNext(false);
                break;
            }
            if (!Tell(kMsgNeedFour)) return;
            EnterStep(3);
            ClearEntry(thirdEntry);
            break;
    }
    Invalidate();
}

// Takes the password from row 0 whatever the step, and sends nothing unless it has the full
// length.
void UISecondPasswordInputWnd::OnUnused() {
    if (EntryLength(firstEntry) == passwordLength) {
        SendRequest(tal::net::kSecondPwdUnused, firstEntry);
        LockKeypad();
        return;
    }
    if (!Tell(kMsgNeedFour)) return;
    EnterStep(0);
    ClearAll();
    Invalidate();
}

void UISecondPasswordInputWnd::OnCancel() {
    const UIWindowHandle self(this);
    const int answer = UIWindowMgr::GetInstance().MessageBox(MsgStr(kMsgQuitQuestion), 2, 0, 0, 0, kMessageBoxCaption, 280,
                                                             120);
    // The window is tested before the answer is acted on, as it may have gone while the question
    // was open. Removing it comes last because no member may be used after that.
    if (!self || answer != kAnswerYes) return;
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(2, 0, 0, 0, 0);
    UIWindowMgr::GetInstance().RemoveWindow(this);
}

void UISecondPasswordInputWnd::OnChange() {
    // Marks the password action as a change and starts at step 1 with the old password. changeFlag
    // also makes OnDraw show the two new rows as active, and disabling both buttons keeps the
    // player from choosing again midway.
    tal::net::GetSecondPwdValues().SecondPwdAction = 2;
    changeFlag = true;
    EnterStep(1);
    ClearAll();
    ShowOkNotNext(false);
    changeButton->disabled = unusedButton->disabled = true;
    changeButton->Invalidate();
    Invalidate();
}

// Starts the current task over: step 0 stays, registering returns to step 2 because it has no old
// password, and a change returns to step 1.
void UISecondPasswordInputWnd::OnReset() {
    typedCount = maskOffset = 0;
    if (step == 0) {
        ShowOkNotNext(true);
    } else if (tal::net::GetSecondPwdValues().SecondPwdRegistering) {
        EnterStep(2);
        ShowOkNotNext(true);
    } else {
        EnterStep(1);
        ShowOkNotNext(false);
    }
    // Entries hold slots, so they are emptied before the keypad is shuffled; old slots could stand
    // for other digits afterwards.
    ClearAll();
    ShuffleKeypad(tal::platform::TimeGetTime());
}

void UISecondPasswordInputWnd::SendRequest(uint16_t id, const Entry& entry, const Entry* second) {
    const tal::net::SecondPwdValues& values = tal::net::GetSecondPwdValues();
    // The arguments refer to this window's own entries, which ClearAll empties at the end, so
    // their codes are copied out first.
    std::string code = CodeOf(entry);
    std::string secondCode = second ? CodeOf(*second) : std::string();
    std::vector<uint8_t> packet = tal::net::BuildSecondPwdRequest(id, values.SecondPwdEcho, code, secondCode);
    CConnection& connection = values.connection ? *values.connection : CTalConnection::GetInstance();
    // Only a packet that was built and has exactly the size registered for its id is sent; one of
    // another size could upset the framing of the stream.
    if (!packet.empty() && static_cast<int>(packet.size()) == CConnection::GetPacketSize(id))
        connection.Send(static_cast<int>(packet.size()), packet.data());
    // The packet and both codes contain the password, so they are overwritten before their memory
    // is released, whether or not anything was sent.
    tal::SecureZero(packet.data(), packet.size());
    tal::SecureZero(code.data(), code.size());
    tal::SecureZero(secondCode.data(), secondCode.size());
    ClearAll();
}
