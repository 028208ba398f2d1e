#pragma once
// The read-only multi-line text area of dialogs, notices and help: a list box
// whose rows are the wrapped lines of the texts added, with colour codes and
// link buttons laid over the captions of the links in them.
#include "ui/controls/UIListBox.h"

#include <cstdint>
#include <string>
#include <vector>

class UITextButton;

class UITextViewer : public UIListBox {
public:
    static constexpr int kMsgAddText = 29;
    static constexpr int kMsgLink = 98;
    static constexpr int kOutlineWidth = 138;
    static constexpr int kTipboxWrap = 32;

    UITextViewer();

    void ClearStrings() override;
    void OnDraw() override;
    void OnLBtnDown(int, int) override {}
    void OnLBtnDblClk(int, int) override {}
    void OnLBtnUp(int, int) override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Message 29: the text is read, never written (the caller's may be a literal).
    void AddText(const char* text, int lineWidth, int barRoom, int byPixels);
    // The row and x of a byte position in the text that fills the last n rows.
    void LocateTextPosition(int position, int n, int& row, int& px);
    void PlaceLinks(int oldSideOffset);
    // A tip-box caption cut to follow a 32-byte row wrap: the first piece
    // fits firstRoom bytes (an empty first piece when nothing does), pieces
    // end at a line feed or after the last space that fits.
    static std::vector<std::string> SplitTipboxCaption(const std::string& caption, int firstRoom);

    struct Link {
        UITextButton* button = nullptr;
        int32_t row = 0;
        int32_t x = 0;
    };
    std::vector<Link> links;
    uint32_t background = 0;
    uint8_t splitTipboxCaptions = 0;
    uint8_t outlinedColourText = 0;
    uint8_t bold = 0;

private:
    void SplitIntoRows(const std::string& text, int lineWidth, int barRoom, int byPixels);
    void MakeLinks(int kind, const std::string& text, int n);
    // The byte column of a position within its row of the last n rows.
    int ColumnOf(int position, int n);
};
