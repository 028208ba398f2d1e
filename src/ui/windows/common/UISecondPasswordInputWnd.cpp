// The keypad's construction and its keys: the build from the seed (also in
// place over an earlier build), the modes, the reshuffle and the lock.
#include "ui/windows/common/UISecondPasswordInputWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"

#include <string>

namespace {

struct KeypadBigButton {
    int id, x, y;
    const char* names[4];
};
// OK and next share the place 414, 192, so the two must not be in use together. The rows follow
// the order of the pointer list in MakeKeypad, which pairs them by index.
constexpr KeypadBigButton kKeypadBigButtons[] = {
    {169, 414, 192, {"btn_big_ok", "btn_big_ok_a", "btn_big_ok_b", "btn_big_ok_b"}},
    {277, 414, 220, {"btn_big_change", "btn_big_change_a", "btn_big_change_b", "btn_big_change_c"}},
    {404, 414, 248, {"btn_big_unused", "btn_big_unused_a", "btn_big_unused_b", "btn_big_unused_c"}},
    {203, 414, 192, {"btn_big_next", "btn_big_next_a", "btn_big_next_b", "btn_big_next_b"}},
    {170, 414, 276, {"btn_big_cancel", "btn_big_cancel_a", "btn_big_cancel_b", "btn_big_cancel_b"}},
};
constexpr const char* kKeypadFolder = TAL_UI_FOLDER "basic_interface\\";
constexpr int kKeypadResetX = 279, kKeypadResetY = 258;

// The button of a slot of the keypad, made on the first build and set up
// afresh on the next ones.
UIBitmapButton* KeypadButton(UIWindow& parent, UIBitmapButton*& button, const std::string (&names)[4], int id,
                             int bx, int by) {
    // The pointer is a reference to the caller's member, so the first build stores the button
    // there and later builds reuse it instead of adding another child.
    if (!button) {
        button = new UIBitmapButton;
        button->Create(0, 0);
        parent.AddChild(button);
    }
    // Zeroed so that the Resize after the loop does not keep a size from an earlier build. An
    // empty name, like the digits' fourth, leaves that picture cleared.
    button->largestWidth = button->largestHeight = 0;
    for (int k = 0; k < 4; ++k) {
        button->bitmapNames[k].clear();
        if (!names[k].empty()) button->SetBitmapName(names[k], k);
    }
    button->Resize(button->largestWidth, button->largestHeight);
    button->Move(bx, by);
    button->windowId = id;
    // Undoes a lock or a state choice from an earlier build, so MakeKeypad must switch buttons off
    // after this has run.
    button->disabled = false;
    button->shown = 1;
    button->SetState(0);
    button->Invalidate();
    return button;
}

// The width counts only when the control is first made; a rebuild just moves it and sets its text.
UIStaticText* KeypadHint(UIWindow& parent, UIStaticText*& text, int w, int tx, int ty, int message) {
    if (!text) {
        text = new UIStaticText;
        text->Create(w, 15);
        parent.AddChild(text);
    }
    text->Move(tx, ty);
    text->SetText(MsgStr(message), 0);
    return text;
}

}  // namespace

UISecondPasswordInputWnd::UISecondPasswordInputWnd() {
    currentRowY = rowY[0];
    if (tal::net::GetSecondPwdValues().SecondPwdRegistering) {
        step = 2;
        currentRowY = rowY[1];
    }
}

UISecondPasswordInputWnd::~UISecondPasswordInputWnd() = default;

void UISecondPasswordInputWnd::MakeKeypad(uint32_t seed) {
    for (int r = 0; r < 3; ++r) rowY[r] = kRowMaskY[r];
    // Steps 0 and 1 use row 0, step 2 row 1 and step 3 row 2.
    currentRowY = rowY[step <= 1 ? 0 : step - 1];
    permutation = tal::net::MakeSecondPwdPermutation(seed, tal::net::GetSecondPwdValues().key);
    locked = false;

    UIBitmapButton** big[] = {&okButton, &changeButton, &unusedButton, &nextButton, &cancelButton};
    for (size_t b = 0; b < 5; ++b) {
        const KeypadBigButton& spec = kKeypadBigButtons[b];
        std::string names[4];
        for (int k = 0; k < 4; ++k) names[k] = std::string(TAL_UI_FOLDER) + spec.names[k] + ".bmp";
        KeypadButton(*this, *big[b], names, spec.id, spec.x, spec.y);
    }
    // The slot gives the place, the digit gives the picture and the id. If permutation[0] is 7,
    // the button at 219, 78 shows 7 and has id 285, and SlotOfDigit(7) returns 0.
    for (int slot = 0; slot < 10; ++slot) {
        const int digit = permutation[static_cast<size_t>(slot)];
        const std::string stem = std::string(kKeypadFolder) + std::to_string(digit) + "-";
        const std::string names[4] = {stem + "a.bmp", stem + "b.bmp", stem + "c.bmp", {}};
        KeypadButton(*this, digitButtons[static_cast<size_t>(slot)], names, kDigitId0 + digit, kSlotX[slot],
                     kSlotY[slot]);
    }
    const std::string stem = std::string(kKeypadFolder) + "reset-";
    const std::string resetNames[4] = {stem + "a.bmp", stem + "b.bmp", stem + "c.bmp", {}};
    KeypadButton(*this, resetButton, resetNames, kResetId, kKeypadResetX, kKeypadResetY);

    const int state = tal::net::GetSecondPwdValues().SecondPwdState;
    // KeypadButton has just enabled everything, so these choices come last. State 2 puts OK in use
    // in place of next; in other states OK stays off.
    okButton->SetEnabled(false);
    if (state == 2) {
        okButton->SetEnabled(true);
        nextButton->SetEnabled(false);
    }
    if (state == 4 || state == 5) changeButton->disabled = unusedButton->disabled = true;
    unusedButton->SetEnabled(false);

    KeypadHint(*this, hintText, 300, 200, 30, kMsgHint1);
    KeypadHint(*this, secondHintText, 320, 200, 50, kMsgHint2);
    Invalidate();
}

// Needs a built keypad, as the hint does not exist before. MakeKeypad writes its own hint again,
// so mode 0 has to be set after each build.
void UISecondPasswordInputWnd::SetMode(int mode) {
    if (mode == 0 && hintText) hintText->SetText(MsgStr(kMsgHintLogin), 0);
}

int UISecondPasswordInputWnd::SlotOfDigit(int d) const {
    for (int i = 0; i < 10; ++i)
        if (permutation[static_cast<size_t>(i)] == d) return i;
    return -1;
}

void UISecondPasswordInputWnd::ShuffleKeypad(uint32_t seed) {
    const tal::net::SecondPwdPermutation q = tal::net::MakeSecondPwdPermutation(seed, tal::net::GetSecondPwdValues().key);
    // Button i is the one built in slot i. With q[0] equal to 4 it moves to 279, 138, but
    // permutation is left alone, so its digit still yields code 0.
    for (size_t i = 0; i < 10; ++i)
        if (UIBitmapButton* button = digitButtons[i]) button->Move(kSlotX[q[i]], kSlotY[q[i]]);
    Invalidate();
}

void UISecondPasswordInputWnd::LockKeypad() {
    // MakeKeypad sets this back to false, so a rebuild also ends the lock.
    locked = true;
    for (UIBitmapButton* button : digitButtons)
        if (button) button->disabled = true;
    for (UIBitmapButton* button : {resetButton, okButton, changeButton, unusedButton, nextButton, cancelButton})
        if (button) {
            button->disabled = true;
            button->Invalidate();
        }
    Invalidate();
}

std::string UISecondPasswordInputWnd::CodeOf(const Entry& entry) {
    return std::string(entry.data(), static_cast<size_t>(EntryLength(entry)));
}
