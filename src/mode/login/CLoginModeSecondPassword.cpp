// The login mode's side of the second password: the server's demand and its
// answers to the keypad, the values the keypads read, and the keypad state
// that opens window 199 or 200 for what the server asks.
#include "mode/login/CLoginMode.h"

#include "network/CConnection.h"
#include "network/SecondPassword.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdio>

using namespace tal::net;

namespace {

// Window 199 serves states 2 and 3, window 200 states 4 and 5; EnterSecondPasswordState picks
// between them.
constexpr int kKeypadInputId = 199, kKeypadEditId = 200;
constexpr int kKeypadChangeControl = 277, kKeypadOkControl = 169;
constexpr int kMsgWrongPassword = 1892, kMsgNoTriesLeft = 1907, kMsgNoTriesLeftCounted = 3454;
constexpr int kMsgServerCode = 3201;
// Used only when the demand carries no count of its own.
constexpr int kSecondPwdTries = 2;

// One row per answer id. HandleSecondPassword looks the row up, so a new answer needs a row here
// or it is reported as unreadable.
struct SecondPwdOutcome {
    uint16_t id;
    int window;  // the keypad the answer closes
    int messages[5];  // by result; 0: none
    int failureFrom;  // results from this one are failures
};
// In each row only result 0 is a success. Example: result 2 of kSecondPwdChangeAnswer closes
// window 199, shows text 1896 and, as 2 >= 1, asks again.
constexpr SecondPwdOutcome kSecondPwdOutcomes[] = {
    {kSecondPwdCreateAnswer, kKeypadEditId, {1889, 1898, 1896, 1897, 1893}, 1},
    {kSecondPwdCheckAnswer, kKeypadEditId, {1890, 1894, 0, 0, 0}, 1},
    {kSecondPwdChangeAnswer, kKeypadInputId, {1891, 1895, 1896, 1897, 0}, 1},
    {kSecondPwdUnusedAnswer, kKeypadInputId, {1901, 1902, 0, 0, 0}, 1},
    {kSecondPwdUsedAnswer, kKeypadInputId, {1903, 1904, 0, 0, 0}, 1},
};

}  // namespace

// The text is stored before the window check, so a run without windows can still read it from
// message.
void CLoginMode::ShowSecondPwdText(const std::string& text) {
    message = text;
    if (!showWindows) return;
    UIWindowMgr::MessageBoxArgs args;
    args.text = text;
    args.caption = kMessageBoxCaption;
    UIWindowMgr::GetInstance().OpenMessageBox(args);
}

void CLoginMode::CloseKeypad(int id) {
    if (showWindows && UIWindowMgr::GetInstance().GetWindow(id)) UIWindowMgr::GetInstance().DeleteWindow(id);
}

// Handles two kinds of packet: a demand sets SecondPwdState and then enters the keypad state or
// leaves it, an answer is looked up in kSecondPwdOutcomes. The id is read before any length check,
// so the caller must pass at least two bytes.
bool CLoginMode::HandleSecondPassword(const uint8_t* packet, int length) {
    SecondPwdValues& values = GetSecondPwdValues();
    const uint16_t id = static_cast<uint16_t>(packet[0] | (packet[1] << 8));
    if (id == kSecondPwdDemand || id == kSecondPwdDemandWithTries) {
        SecondPwdDemand demand;
        if (!ReadSecondPwdDemand(packet, length, demand)) return false;
        values.SecondPwdSeed = demand.seed;
        values.SecondPwdEcho = demand.echo;
        bool keypad = false;
        switch (demand.result) {
            case 0:
                CloseKeypad(kKeypadInputId);
                values.SecondPwdState = 0;
                if (m_subState == kSecondPassword) OnChangeState(kCharSelect);
                return true;
            case 1:
                // SecondPwdState must be set before the state change below, because
                // EnterSecondPasswordState chooses the window from it.
                values.SecondPwdState = 2;
                values.failures = 0;
                keypad = true;
                break;
            case 2: values.SecondPwdState = 4; keypad = true; break;
            case 3: values.SecondPwdState = 3; keypad = true; break;
            case 4: values.SecondPwdState = 5; keypad = true; break;
            case 5: ShowSecondPwdText(MsgStr(1896)); return true;
            case 6: ShowSecondPwdText(MsgStr(1897)); return true;
            // State 1 lies outside the 2 to 5 that open a keypad, so EnterSecondPasswordState
            // turns this into the character list.
            case 7: values.SecondPwdState = 1; keypad = true; break;
            case 8: {
                CloseKeypad(kKeypadInputId);
                ++values.failures;
                const bool counted = id == kSecondPwdDemandWithTries;
                // Without a server count, the first failure leaves 2 - 1 = 1 try and the second
                // leaves 0, which ends at the login screen.
                const int left = counted ? demand.triesLeft : kSecondPwdTries - values.failures;
                if (left <= 0) {
                    // The server ends the session: the player reads why on the login screen.
                    BackToLogin(MsgStr(counted ? kMsgNoTriesLeftCounted : kMsgNoTriesLeft));
                    if (showWindows) ShowSecondPwdText(message);
                    return true;
                }
                char tries[16];
                std::snprintf(tries, sizeof tries, "%d", left);
                ShowSecondPwdText(MsgStr(kMsgWrongPassword) + " " + tries);
                // SecondPwdState stays as it was, so the same kind of keypad is asked for again.
                keypad = true;
                break;
            }
            default: {
                char text[64];
                std::snprintf(text, sizeof text, "(%d)", demand.result);
                ShowSecondPwdText(MsgStr(kMsgServerCode) + text);
                return true;
            }
        }
        if (keypad) OnChangeState(kSecondPassword);
        return true;
    }
    SecondPwdAnswer answer;
    if (!ReadSecondPwdAnswer(packet, length, answer)) return false;
    // An answer without a seed leaves the previous one in force.
    if (answer.hasSeed) values.SecondPwdSeed = answer.seed;
    for (const SecondPwdOutcome& outcome : kSecondPwdOutcomes) {
        if (outcome.id != answer.id) continue;
        CloseKeypad(outcome.window);
        // Results from 5 up have no entry in the table; they show no text but still count as
        // failures.
        const int text = answer.result < 5 ? outcome.messages[answer.result] : 0;
        if (text) ShowSecondPwdText(MsgStr(text));
        // A failure keeps SecondPwdState, so the player returns to the same step.
        if (answer.result >= outcome.failureFrom) {
            OnChangeState(kSecondPassword);
            return true;
        }
        if (answer.id == kSecondPwdUnusedAnswer) values.SecondPwdState = 1;
        else values.SecondPwdState = 0;
        if (m_subState == kSecondPassword) OnChangeState(kCharSelect);
        return true;
    }
    return false;
}

// State 2 opens window 199 as it is, 3 opens it and presses the change control, 4 opens window 200
// and presses change and then OK, 5 opens window 200 untouched.
void CLoginMode::EnterSecondPasswordState() {
    SecondPwdValues& values = GetSecondPwdValues();
    const int state = values.SecondPwdState;
    if (state < 2 || state > 5) {
        // Nothing to type: the character list is the player's again.
        OnChangeState(kCharSelect);
        return;
    }
    values.SecondPwdRegistering = state >= 4;
    if (!showWindows) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* keypad = windows.MakeWindow(state >= 4 ? kKeypadEditId : kKeypadInputId);
    if (!keypad) return;
    // Handling the first message may destroy the keypad, so the handle is tested before the second
    // one is sent.
    const UIWindowHandle held(keypad);
    if (state == 3 || state == 4) keypad->SendMsg(nullptr, 6, kKeypadChangeControl);
    if (state == 4 && held) keypad->SendMsg(nullptr, 6, kKeypadOkControl);
}

void CLoginMode::ResetSecondPassword() {
    SecondPwdValues& values = GetSecondPwdValues();
    // The whole struct is replaced first, which drops the old seed, state and failure count; the
    // key and connection must therefore be filled in afterwards.
    values = SecondPwdValues();
    values.key = LoadSecondPwdKey();
    values.connection = &connection_;
}
