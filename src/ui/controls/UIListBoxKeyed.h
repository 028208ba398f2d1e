#pragma once
// List boxes whose rows carry a value each: a text colour (UIListBoxEx) or a
// caller's id (UIListBoxID, which reports the id of a double-clicked row),
// and the title list drawn on an orange bar for newly gained titles.
#include "ui/controls/UIListBox.h"

#include <cstdint>
#include <vector>

class UIListBoxEx : public UIListBox {
public:
    UIListBoxEx() { keyedRows = true; }
    virtual void AddString(const char* text, uint32_t colour);
    // A row added without a colour gets 0, what a row without an entry reads, so that
    // the rows after it keep their own colours.
    void AddString(const char* text) override { AddString(text, 0u); }
    void ClearStrings() override;

    std::vector<uint32_t> rowColours;

protected:
    uint32_t RowStartColour(int row, uint32_t carried) const override;
};

class UIListBoxID : public UIListBox {
public:
    UIListBoxID() { keyedRows = true; }
    virtual void AddString(const char* text, int32_t id);
    // A row added without an id gets -1, what a row without an entry reports, so that
    // the rows after it keep their own ids.
    void AddString(const char* text) override { AddString(text, -1); }
    void ClearStrings() override;

    std::vector<int32_t> rowIds;

protected:
    int32_t ReportOf(int row) const override;
};

class UIListBoxTitle : public UIListBoxID {
public:
    UIListBoxTitle() { rowHeight = 15; }
    uint32_t newTitleColour = 0x92C0FA;

protected:
    uint32_t RowFill(int row) const override;
};
