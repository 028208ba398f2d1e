#pragma once
// The choice list the repair, weapon-refine and make-target lists share: a
// title, a list box of item names and OK and Cancel. The list box answers
// with the OK control's id, so a double click on a row is OK. What OK and
// Cancel send, and what a row keeps, is each list's own.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <span>
#include <vector>

class UIListBox;

class ItemChoiceListWnd : public UIFrameWnd {
public:
    static constexpr int kOkControl = 169;
    static constexpr int kCancelControl = 170;
    static constexpr int kMsgAppend = 31;
    static constexpr int kMsgRestore = 123;

    ItemChoiceListWnd(int windowKind, int titleMessage, uint16_t beginTag);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    int RowCount() const { return static_cast<int>(itemIds.size()); }
    int SelectedRow() const;

    UIListBox* list = nullptr;
    std::vector<int32_t> itemIds;
    std::vector<int32_t> itemIndexes;

protected:
    // Both answer the server and close the window.
    virtual void Accept(int row) = 0;
    virtual void Refuse() = 0;
    // Whether OK on a list without rows answers with the refusal.
    virtual bool RefusesAnEmptyList() const { return true; }
    virtual void Append(intptr_t a, intptr_t b) = 0;
    // The payload of a row's state record, and its replay.
    virtual std::vector<uint8_t> RowRecord(int row) const = 0;
    virtual void RestoreRow(std::span<const uint8_t> payload) = 0;
    // A row with the name of an identified, unrefined item of that id.
    void AddRow(int32_t itemId, int32_t itemIndex);
    void Close();

    int windowKind;
    int titleMessage;
    uint16_t beginTag;

private:
    void Restore(intptr_t pointer, intptr_t length);
};
