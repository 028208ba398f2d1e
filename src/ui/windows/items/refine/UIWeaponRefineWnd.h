#pragma once
// Window 111: the weapons a refine skill may work on. OK answers with the
// chosen item's inventory index. A second list joins the open window.
#include "ui/windows/items/refine/ItemChoiceListWnd.h"

class UIWeaponRefineWnd : public ItemChoiceListWnd {
public:
    static constexpr int kWindowId = 111;
    static constexpr uint16_t kStateBegin = 22200;
    static constexpr int kWeaponRefineRequest = 182;

    UIWeaponRefineWnd();
    ~UIWeaponRefineWnd() override = default;

protected:
    void Accept(int row) override;
    void Refuse() override;
    void Append(intptr_t a, intptr_t b) override;
    std::vector<uint8_t> RowRecord(int row) const override;
    void RestoreRow(std::span<const uint8_t> payload) override;
};
