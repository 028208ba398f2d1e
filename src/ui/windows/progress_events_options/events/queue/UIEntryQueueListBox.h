#pragma once
// The queue list of the entry-queue window: one row per display name, each
// row carrying the id of the queue it was first added for.
#include "ui/controls/UIListBox.h"

#include <cstdint>
#include <map>
#include <string>

class UIEntryQueueListBox : public UIListBox {
public:
    static constexpr int kMsgRowChosen = 135;

    // A text seen before keeps its first id and gets no second row.
    virtual void AddRow(const std::string& text, int32_t id);
    // The id behind a row's text; -1 for a row out of range or unknown.
    virtual int32_t GetRowValue(int row) const;

    // Tells the parent the row chosen: message 135 with the control id and the row.
    void OnLBtnUp(int px, int py) override;

    std::map<std::string, int32_t> idOfText;
};
