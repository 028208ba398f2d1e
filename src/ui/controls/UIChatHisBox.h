#pragma once
// Chat history boxes: the source history (chat lines as handed over, up to
// 240) and the display history (rows of at most the box width), each
// trimmed by halves; lines with item or navigation links get a button over
// every "<caption>". A resize to a new width lays the rows out again.
#include "script/ItemInfo.h"
#include "ui/controls/UIListBox.h"

#include <cstdint>
#include <string>
#include <vector>

class UIItemTagButton;
class UINaviLinkButton;

class UIChatHisBox : public UIListBox {
public:
    static constexpr int kMsgDrawBehind = 116;
    static constexpr int kWhisperTarget = 332;
    static constexpr uint32_t kCaptionColour = 0x82F2E1;
    static constexpr int kLayoutChat = 4;
    static constexpr int kLayoutWordWrap = 3;

    UIChatHisBox();

    // 52
    virtual void InsertLine(const char* text, uint32_t colour, const char* name);

    void Resize(int w, int h) override;
    bool IsInputTransparent() override { return true; }
    void SetShow(int flag) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override { selectedRow = GetRowAt(px, py); }
    void OnLBtnDblClk(int px, int py) override;
    void OnLBtnUp(int, int) override {}
    void Setup(int px, int py, int w, int h, uint8_t isTransparent) override;
    void ClearStrings() override;

    void AddLine(const char* text, uint32_t colour, const char* name);
    void AddWrappedText(const char* text, uint32_t colour, const char* name);
    void Relayout();
    void Resize(int w, int h, bool relayout);
    void CopyHistory(const UIChatHisBox& other);
    void RebuildTagLine(const char* name);
    std::string ReplaceItemLinks(const std::string& text);
    const char* GetRowName(int row) const;

    // The link layout.
    void AddItemLinkLine(const std::string& text, uint32_t colour, int kind);
    void AddNaviLinkLine(const std::string& text, uint32_t colour, int kind);
    std::vector<std::string> WrapForLayout(int kind, const std::string& text);
    void KeepCaptionsWhole(std::vector<std::string>& lines, int kind);
    std::string MakeTagCaption(const std::string& name);

    std::vector<std::vector<UIItemTagButton*>> itemButtonLines;
    std::vector<std::vector<UINaviLinkButton*>> naviButtonLines;
    std::vector<uint32_t> rowColours;
    uint32_t maxLines = 240;
    std::vector<std::string> rowNames;
    std::vector<std::string> sourceTexts;
    std::vector<uint32_t> sourceColours;
    std::vector<std::string> sourceNames;

protected:
    // The width source lines wrap to.
    int WrapWidth() const { return verticalBar ? width - 16 : width; }
    // What one source line becomes on the display, before its rows are added.
    std::vector<std::string> SourceRows(const std::string& text);
    bool AtBottom() const;
    // The common steps of adding one line to the display.
    void InsertDisplayLine(const std::string& line, uint32_t colour, const char* name, int kind, bool follow);
    void FollowBottom();
    void DropOlderRows(int half);
    void DropOlderItemButtons(int half);
    void DropOlderNaviButtons(int half);
    void DropOlderSourceLines();
    void DeleteAllLinkButtons();
    // Moves every button to its drawn row or out of sight.
    void PlaceButtons();
    // Rows of the display, in the row's colour, one per drawn row.
    void DrawRows(bool shadow);

private:
    struct FoundLink {
        size_t start = 0;   // where the link begins
        size_t end = 0;     // just behind its closing tag
        bool decoded = false;
        size_t position = 0;  // the link's start, or its end when it does not decode
    };
    bool FindItemLink(const std::string& text, size_t& search, FoundLink& link, ItemInfo& item);
    std::string BuildItemLinkRow(const std::string& line, std::string& remaining);
    std::string BuildNaviLinkRow(const std::string& line, std::string& remaining);

    // The display rows of each source line once wrapped (by a relayout or
    // as the newest line was shown), so that a trimmed history is laid out
    // again without wrapping the lines it keeps; good for one wrap width and
    // font.
    struct WrapKey {
        int width = -1;
        uint64_t font = 0;
        bool operator==(const WrapKey&) const = default;
    };
    struct WrappedLine {
        bool wrapped = false;
        std::vector<std::string> rows;
    };
    // False when the wrap width or the font changed: every line is wrapped anew.
    bool WrapKeyHolds();
    std::vector<WrappedLine> wrappedSources_;
    WrapKey wrappedFor_;
};

class UIChatHisBox2 : public UIChatHisBox {
public:
    bool IsInputTransparent() override { return false; }
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnRBtnUp(int px, int py) override;
    void Setup(int px, int py, int w, int h, uint8_t isTransparent) override;

    int backRed2 = 255, backGreen2 = 255, backBlue2 = 255;
};

// Lays link lines out by word breaks and can stop following new lines.
class UIChatHisBox3 : public UIChatHisBox2 {
public:
    // 53
    virtual void InsertWordWrappedLine(const char* text, uint32_t colour);

    bool IsInputTransparent() override { return false; }
    void Resize(int w, int h) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;

    int32_t followNewLines = 1;
    int32_t fontHeight = 12;
};

class UIMemberListBox : public UIChatHisBox2 {
public:
    static constexpr int kMsgMemberMenu = 49;

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    void OnMouseHover(int px, int py) override;
};
