#pragma once
// List boxes whose rows are kept by row index with a value per row: a text
// colour (UIListBoxEx) or a caller's id (UIListBoxID, which reports the id
// of a double-clicked row), and the title list drawn on an orange bar for
// newly gained titles.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <map>
#include <string>

class UIScrollBar;

class UIKeyedListBox : public UIWindow {
public:
    virtual void Setup(int px, int py, int w, int h, uint8_t isTransparent);
    virtual void ClearStrings();
    virtual void UpdateScrollBar();

    void Resize(int w, int h) override;
    void OnCreate(int w, int h) override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;

    int GetRowAt(int px, int py) const;
    virtual int GetRowCount() const = 0;
    int Page() const { return rowHeight > 0 ? height / rowHeight : 0; }

    int backRed = 255, backGreen = 255, backBlue = 255;
    int32_t selectedRow = 0;
    int32_t firstRow = 0;
    int32_t sideOffset = 0;
    int32_t widestRow = 0;
    int32_t verticalActive = 0;
    int32_t extraRows = 0;
    UIScrollBar* verticalBar = nullptr;
    UIScrollBar* horizontalBar = nullptr;
    int32_t transparent = 0;
    int32_t rowHeight = 16;
    uint32_t selectionColour = 0xFBDFCA;

protected:
    // What a double click reports for the selected row.
    virtual int32_t ReportOf(int row) const { return row; }
    virtual const std::string* TextOf(int row) const = 0;
    // The row's colour before its text, given what the last row left.
    virtual uint32_t StartColour(int row, uint32_t carried) const = 0;
    // A row's fill when it is not the selected one (0xFFFFFFFF: none).
    virtual uint32_t RowFill(int) const { return 0xFFFFFFFF; }
    void DrawRows(uint32_t firstColour);
    void Measure(const std::string& text);
    int ScrollRows(int delta);
    int ScrollSideways(int delta);
};

class UIListBoxEx : public UIKeyedListBox {
public:
    struct Row {
        std::string text;
        uint32_t colour = 0;
    };
    virtual void AddString(const char* text, uint32_t colour);
    void ClearStrings() override;
    void OnDraw() override { DrawRows(0); }
    int GetRowCount() const override { return static_cast<int>(rows.size()); }

    std::map<int32_t, Row> rows;

protected:
    const std::string* TextOf(int row) const override;
    uint32_t StartColour(int row, uint32_t carried) const override;
};

class UIListBoxID : public UIKeyedListBox {
public:
    struct Row {
        int32_t id = 0;
        std::string text;
    };
    virtual void AddString(const char* text, int32_t id);
    void ClearStrings() override;
    void OnDraw() override { DrawRows(0); }
    int GetRowCount() const override { return static_cast<int>(rows.size()); }

    std::map<int32_t, Row> rows;

protected:
    int32_t ReportOf(int row) const override;
    const std::string* TextOf(int row) const override;
    uint32_t StartColour(int, uint32_t carried) const override { return carried; }
};

class UIListBoxTitle : public UIListBoxID {
public:
    UIListBoxTitle() { rowHeight = 15; }
    uint32_t newTitleColour = 0x92C0FA;

protected:
    uint32_t RowFill(int row) const override;
};
