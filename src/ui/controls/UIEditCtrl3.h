#pragma once
// The multi-line text input: hard breaks (CR LF), wrapping to the width, a
// vertical scroll bar, a caret that moves between lines and item links
// shown as clickable captions. While focused its text lives in the input
// buffer, as for every edit; lines and caret line are rebuilt at each draw.
#include "ui/controls/UIEditVariants.h"

#include <map>
#include <string>
#include <vector>

class UIItemTagButton;
class UIScrollBar;

class UIEditCtrl3 : public UIEditCtrl2 {
public:
    static constexpr int kMaxKeptLines = 41;
    static constexpr uint32_t kLinkColour = 0x82F2E1;

    ~UIEditCtrl3() override = default;

    void Resize(int w, int h) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;
    void SetText(const char* s) override;
    void DrawText() override;
    void LimitLength() override;
    // 51
    virtual void UpdateScrollBar();

    void SetTextWithItemLinks(const std::string& s);
    void SetLinkButtonColor(uint32_t colour);
    int VisibleLines() const { return lineHeight > 0 ? height / lineHeight : 0; }

    std::vector<std::vector<UIItemTagButton*>> linkButtonGroups;
    std::vector<std::string> shownLines;
    UIScrollBar* scrollBar = nullptr;  // the mail body puts its slim bar here
    int32_t scrollBarShown = 0;
    int32_t lineHeight = 14;
    int32_t lineCount = 0;
    int32_t caretLineLength = 0;
    int32_t caretColumn = 0;
    int32_t bytesAfterCaret = 0;
    int32_t caretX = 0;
    int32_t verticalTarget = 0;
    int32_t caretAtLastMove = 0;
    int32_t firstVisibleLine = 0;
    uint8_t userScrolled = 0;
    uint8_t movedUp = 0;
    uint8_t movedDown = 0;
    std::string previousLine;
    std::string nextLine;
    std::vector<std::string> lines;
    std::vector<bool> hardBreaks;
    uint8_t boundaryToEarlierLine = 0;
    uint8_t enterSubmits = 0;
    // The line each navigation-link button was last placed on.
    std::map<UINaviLinkButton*, int> naviLines;

protected:
    int UsableWidth() const;
    void Wrap(const std::string& shown, int usable);
    void KeepCaptionsWhole();
    void DeleteLinkButtons();
    int Scroll(int delta);
    int NearestBoundary(const std::string& line, int x);
    void MoveUp();
    void MoveDown();
    int OnKey(int key);
    void PlaceNaviLinks(int line, int lineStart, int tx, int y);
    bool EndsWithBreak(size_t i) const { return i < hardBreaks.size() && hardBreaks[i]; }
};
