#pragma once
// Window 79: the items a making skill offers. OK goes on to the process
// window, or asks at once for the jobs that choose no extra items.
#include "ui/windows/items/refine/ItemChoiceListWnd.h"

class UIMakeTargetListWnd : public ItemChoiceListWnd {
public:
    static constexpr int kWindowId = 79;
    static constexpr uint16_t kStateBegin = 22050;
    static constexpr int kMakeRequest = 130;

    UIMakeTargetListWnd();
    ~UIMakeTargetListWnd() override = default;

    // Jobs whose makes take no extra items: the request goes out from the list.
    static bool MakesDirectly(int job);

protected:
    void Accept(int row) override;
    void Refuse() override;
    // An empty list closes without an answer: only Cancel refuses.
    bool RefusesAnEmptyList() const override { return false; }
    void Append(intptr_t a, intptr_t b) override;
    std::vector<uint8_t> RowRecord(int row) const override;
    void RestoreRow(std::span<const uint8_t> payload) override;
};
