#pragma once
// The purchase panel beside a styling preview: the categories in which the
// preview differs from the player's look, each priced through the
// catalogue, payable or not, and the purchase request built from the
// checked lines. Full style on the hair and costume pages, mini style on
// the accessory page and in the favourite slots.
#include "ui/framework/UIWindow.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/StylingLook.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UICheckBox;
class UIDisplayCharacter;

class UIShowInfoWnd : public UIWindow {
public:
    static constexpr int kLines = 7;
    static constexpr int kBoxId = 174;
    static constexpr uint16_t kPurchaseRequest = 0x0AFC;

    UIShowInfoWnd() = default;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Full style for tabs 185 and 483, mini style for 481 and 482.
    void Setup(int tabId);
    // Brings the listed changes up to date with the preview.
    void UpdateList();
    StylingPayment GetPayment(int category);
    bool CheckPayable(int line, int32_t price, int32_t item, int32_t alternative);
    bool CheckFlorin(int32_t price, int line);
    void ResetLines();
    // Colour, box state and running total of one line by its payability.
    void MarkLine(bool payable, int line, uint32_t& colour, int32_t price, int64_t& total);
    void DrawPaymentIcon(int category, int32_t price, int32_t item, bool payable, int line);
    // The 16-byte request of the checked lines; empty when no line is checked.
    std::vector<uint8_t> BuildPurchase();
    // Sends BuildPurchase through the connection; false when nothing was sent.
    bool SendPurchase();
    // The listed categories in the order they were found.
    const std::vector<int32_t>& Changes() const { return changes; }

    UIDisplayCharacter* preview = nullptr;
    std::array<UICheckBox*, kLines> lineBoxes{};
    bool showHint = false, showIcons = false, showSeparators = false;
    int lineTop = 5;
    int fontHeight = 12;
    bool allPayable = false;
    std::array<bool, kLines> listed{};  // by category - 1
    std::vector<int32_t> changes;
    int iconX = 0, iconTop = 0;
    int textX = 0, textTop = 0;
    int boxX = 0;
    std::string boxFrameBitmap;
    std::string boxCheckedBitmap = "check_able.bmp";
    std::string boxUncheckedBitmap = "Notcheck.bmp";

private:
    int LineHeight() const { return height / kLines; }
    bool ResetIfUndone(bool colouring);
    void Append(int category);
    void UpdateBuyButton();
    void DrawLine(int line, int category, int64_t& total);
    void DrawName(int line, int32_t item, uint32_t colour, bool struck);
    void SetBox(int line, int checked);
};
