#pragma once
// Window 107: the damaged items the server offers to repair. OK answers
// with the whole record the server sent for the chosen item.
#include "ui/windows/items/refine/ItemChoiceListWnd.h"

#include <array>
#include <list>

// One entry of the repair and weapon-refine lists, 23 bytes: the 16-bit
// inventory index, the 32-bit item id, then bytes only the server reads.
using ItemChoiceRecord = std::array<uint8_t, 23>;

class UIItemRepairWnd : public ItemChoiceListWnd {
public:
    static constexpr int kWindowId = 107;
    static constexpr int kRecordSize = 23;
    static constexpr uint16_t kStateBegin = 22150;
    static constexpr int kRepairRequest = 174;

    UIItemRepairWnd();
    ~UIItemRepairWnd() override = default;

    static int16_t IndexOf(const ItemChoiceRecord& record);
    static int32_t ItemIdOf(const ItemChoiceRecord& record);

    std::list<ItemChoiceRecord> records;

protected:
    void Accept(int row) override;
    void Refuse() override;
    void Append(intptr_t a, intptr_t b) override;
    std::vector<uint8_t> RowRecord(int row) const override;
    void RestoreRow(std::span<const uint8_t> payload) override;
};
