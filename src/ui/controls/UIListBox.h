#pragma once
// List boxes: rows of one-line text one row height apart, a highlighted
// selected row, vertical and horizontal scroll bars, the wheel, and the
// scrolling and selection messages of their parent.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UIScrollBar;

class UIListBox : public UIWindow {
public:
    static constexpr int kMsgPrevRow = 18;
    static constexpr int kMsgNextRow = 19;
    static constexpr int kMsgSelectRow = 40;
    static constexpr int kMsgItemLink = 98;
    static constexpr int kWheelRows = 3;
    static constexpr int kSideStep = 15;

    // 48..51
    virtual void Setup(int px, int py, int w, int h, uint8_t isTransparent);
    virtual void AddString(const char* text);
    virtual void ClearStrings();
    virtual void UpdateScrollBar();

    void Resize(int w, int h) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnRBtnDown(int, int) override {}
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;

    int GetRowAt(int px, int py) const;
    int GetRowCount() const { return static_cast<int>(rows.size()); }
    int GetTotalTextLength() const;
    bool GetAllText(char* buffer, int length) const;
    void SetScrollBarPos(int pos);
    int Page() const { return rowHeight > 0 ? height / rowHeight : 0; }

    int backRed = 255, backGreen = 255, backBlue = 255;
    std::vector<std::string> rows;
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
    uint8_t outlineMode = 0;
    uint32_t selectionColour = 0xFBDFCA;
    uint8_t selectable = 1;
    uint32_t textColour = 0;
    uint8_t centreVertically = 0;

protected:
    // The colour key when transparent (the parent redraws what shows
    // through), else the opaque colour.
    void ClearBackground(uint32_t opaque);
    int ScrollRows(int delta);
    int ScrollSideways(int delta);
    void SelectRow(int row, int scrollBefore, int scrollAfter);
    // One row's text from (tx, ty); colour codes switch colour and stay in
    // force for what follows.
    void DrawRowText(int tx, int ty, const std::string& text, uint32_t& colour);
    // The row's colour before its text: what the previous row left.
    virtual uint32_t RowStartColour(int row, uint32_t carried) const;
    // What a double click reports for a row: its index.
    virtual int32_t ReportOf(int row) const { return row; }
    // A row's fill when it is not the selected one (kNoFill: none).
    static constexpr uint32_t kNoFill = 0xFFFFFFFF;
    virtual uint32_t RowFill(int) const { return kNoFill; }
    void SelectRowAt(int px, int py);

    // The keyed variants keep their first row on a resize, invalidate their
    // top-level window when they scroll and answer no item links.
    bool keyedRows = false;
};

// Route rows that can be marked and are then drawn grey; every click on a
// row reports it.
class UIListBoxNavi : public UIListBox {
public:
    void AddString(const char* text) override;
    void ClearStrings() override;
    void OnLBtnDown(int px, int py) override;

    void SetMarkBase(int n) { markBase = n; }
    int GetMarkBase() const { return markBase; }
    void SetRowMark(int index, int mark);
    void ClearMarks();
    void SetMarkColor(uint32_t colour) {
        markColour = colour;
        Invalidate();
    }

    uint32_t markColour = 0xD2D2D2;
    std::vector<int32_t> marks;
    int32_t markBase = -1;

protected:
    uint32_t RowStartColour(int row, uint32_t carried) const override;
};

// The server list: a hover text per row, shown in a balloon beside the row.
class UIServerListBox : public UIListBox {
public:
    ~UIServerListBox() override;
    void OnMouseHover(int px, int py) override;

    std::vector<std::string> hoverTexts;
    UIWindow* balloon = nullptr;

private:
    void DropBalloon();
};
