#pragma once
// The exchange window (id 31): my offer on the left, the partner's on the
// right, a money field under my pane and the three steps ok (lock my offer),
// exchange (commit once both are locked) and cancel. The offers themselves
// live in the game state; the window shows them and asks the game mode.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
struct UIDragRecord;

class UIExchangeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 31;
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 377;
    static constexpr int kOkId = 169;
    static constexpr int kExchangeId = 215;
    static constexpr int kCancelId = 170;
    static constexpr int kScreenshotId = 198;
    // Window messages.
    static constexpr int kRebuildPanes = 23;
    static constexpr int kAddDraggedItem = 38;
    static constexpr int kSetPartner = 50;
    static constexpr int kOwnLocked = 51;
    static constexpr int kPartnerLocked = 52;
    static constexpr int kRestoreState = 123;
    // The money field takes no more, and asks before going above a billion.
    static constexpr int kMoneyChars = 13;
    static constexpr int64_t kMoneyAskAbove = 1000000000;
    static constexpr int kRowHeight = 30;
    static constexpr int kHiddenDrop = 120;

    ~UIExchangeWnd() override = default;

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnWheel(int) override {}
    void DragAndDrop(int px, int py, void* dragRecord) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // The answer of the message the drop sends.
    int Drop(int px, int py, const UIDragRecord& drag);

    // The money text as an amount: false when it is not digits, blanks and
    // commas; else the number, 0 when not above 0, capped at the i32 top.
    static bool ParseMoneyText(const std::string& text, int64_t& amount);
    // What an ok press asks to offer: my offered money plus the smaller of my
    // florin and the amount, in 64 bits, kept within 0 and the i32 top.
    static int64_t MoneyToOffer(int64_t offered, int64_t florin, int64_t amount);
    // The partner line: no level without a number, no code on service type 6.
    std::string PartnerLine() const;
    // The entry under a window point, or null; isMine tells the pane.
    const ItemInfo* EntryAt(int px, int py, bool& isMine) const;

    UIBitmapButton* okButton = nullptr;
    UIBitmapButton* exchangeButton = nullptr;
    UIBitmapButton* cancelButton = nullptr;
    UIEditCtrl* moneyEdit = nullptr;  // none once my offer is locked (still a child)
    int32_t ownSideLocked = 0;
    int32_t partnerLocked = 0;
    int32_t okPressed = 0;
    int32_t exchangePressed = 0;
    int32_t cancelPressed = 0;
    std::vector<ItemInfo> myItems;
    std::vector<ItemInfo> partnerItems;
    std::string partnerName;
    uint32_t partnerNumber = 0;
    uint16_t partnerLevel = 0;
    int16_t rowHeight = kRowHeight;
    UICheckBox* screenshotBox = nullptr;
    uint8_t screenshotOn = 0;
    int32_t moneyTextLength = 0;
    std::string lastMoneyText;

protected:
    // A modal question (message box); tests answer it themselves.
    virtual int Ask(const std::string& text, int kind);

private:
    void PressOk();
    void PressExchange();
    void PressCancel();
    void LockMoneyField();
    void PlaceButtons();
    void RebuildPanes();
    void WatchMoneyField();
    void RestoreState(intptr_t pointer, intptr_t length);
};
