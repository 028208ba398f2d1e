#pragma once
// The second-password keypad (window 199): ten digit buttons in an order
// drawn from the server's seed. A click records the index of the slot the
// digit held at the build, never the digit; the requests go straight to the
// login mode's connection, whose answers close the window.
#include "network/SecondPassword.h"
#include "ui/windows/common/UIStorePasswordInputWnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIStaticText;

class UISecondPasswordInputWnd : public UIStorePasswordInputWnd {
public:
    static constexpr int kWindowId = 199;
    static constexpr int kWidth = 540, kHeight = 365;
    static constexpr int kOkId = 169, kNextId = 203, kChangeId = 277, kUnusedId = 404, kCancelId = 170;
    static constexpr int kDigitId0 = 278, kResetId = 288, kActsAsOkId = 289;
    static constexpr int kMsgNeedFour = 1887, kMsgMismatch = 1016, kMsgQuitQuestion = 17;
    static constexpr int kMsgTitle = 1899, kMsgHint1 = 1905, kMsgHint2 = 1906, kMsgHintLogin = 2566;
    static constexpr int kAnswerYes = 172;
    static constexpr int kSlotX[10] = {219, 279, 339, 219, 279, 339, 219, 279, 339, 219};
    static constexpr int kSlotY[10] = {78, 78, 78, 138, 138, 138, 198, 198, 198, 258};
    static constexpr int kMaskX = 416;
    static constexpr int kRowMaskY[3] = {91, 130, 168};
    static constexpr int kRowBoxY[3] = {89, 127, 166};
    static constexpr int kRowLabelY[3] = {76, 112, 152};
    static constexpr int kBoxX = 414, kBoxW = 100, kBoxH = 16;

    UISecondPasswordInputWnd();
    ~UISecondPasswordInputWnd() override;

    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Builds the keys from the seed; a second build on an open window
    // rebuilds the same controls in place.
    void MakeKeypad(uint32_t seed);
    // 0: the login hint; 1: as built.
    void SetMode(int mode);
    // The slot that holds digit d at the build (-1 for no digit).
    int SlotOfDigit(int d) const;
    // Moves the digit buttons to the places of a permutation drawn from the
    // seed; the slot codes stay those of the build.
    void ShuffleKeypad(uint32_t seed);
    // Every button looks disabled and nothing can be typed until the window closes.
    void LockKeypad();

    // The slot code of a row as the requests carry it.
    static std::string CodeOf(const Entry& entry);

    int passwordLength = tal::net::kSecondPwdLength;
    tal::net::SecondPwdPermutation permutation{};
    std::array<UIBitmapButton*, 10> digitButtons{};
    UIBitmapButton* resetButton = nullptr;
    UIBitmapButton* okButton = nullptr;
    UIBitmapButton* changeButton = nullptr;
    UIBitmapButton* unusedButton = nullptr;
    UIBitmapButton* nextButton = nullptr;
    UIBitmapButton* cancelButton = nullptr;
    UIStaticText* hintText = nullptr;
    UIStaticText* secondHintText = nullptr;
    bool locked = false;

protected:
    // window 200's four differences.
    virtual bool CreatesPassword() const { return false; }
    void HandleControl(int id);
    void EnterStep(int s);
    Entry& EntryOfStep();
    void OnOkOrNext();
    void OnDigit(int digit);
    void OnReset();
    void OnChange();
    void OnCancel();
    void OnUnused();
    // Message box of kind 0; false when the window went while it ran.
    bool Tell(int message);
    // The request through the login mode's connection; the slot codes are wiped after.
    void SendRequest(uint16_t id, const Entry& entry, const Entry* second = nullptr);
    void ShowOkNotNext(bool okShown);
};
