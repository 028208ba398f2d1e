#pragma once
// Tagged text (colour codes, item names, link tags, FONT/B/I) turned into
// child windows arranged in lines of a pixel width: plain runs become text
// windows, links underlined link buttons carrying their kind and data. The
// builder works in its constructor; the viewer adopts the windows it made.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TextStyle {
    uint32_t colour = 0;
    int size = 12;
    uint8_t bold = 0;
    uint8_t italic = 0;
};

struct TaggedSegment {
    std::string text;
    TextStyle style;
    int kind = 551;
};

namespace tagged {

constexpr int kPlain = 551;
constexpr int kUrl = 422;
constexpr int kNavi = 423;
constexpr int kItem = 449;
constexpr int kItemLink = 486;
constexpr int kTipBox = 502;
constexpr int kQuest = 524;
constexpr int kNaviLink = 547;
constexpr int kMsg = 548;
// Font sizes a text asks for are held to what the fonts draw sensibly.
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 48;

// The open and close tags of a link kind; two empty texts for other numbers.
std::pair<std::string, std::string> TagPairOfKind(int kind);

// Steps 1 and 2 of the builder: the unescaped text cut into styled segments.
std::vector<TaggedSegment> ParseTaggedText(const std::string& text, const TextStyle& defaults);

}  // namespace tagged

namespace LineCutter {

// One run of plain text; the mouse goes on to the window it lies in.
class UIText : public UIWindow {
public:
    void SetText(const std::string& newText, const TextStyle& newStyle, uint8_t outline, uint32_t outlineColour);

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    void OnWheel(int delta) override;

    TextStyle style;
    uint8_t outlined = 0;
    uint32_t outlineColour = 0xFFFFFF;
    std::string text;
};

}  // namespace LineCutter

class CCreateLineInfo {
public:
    using Line = std::vector<UIWindow*>;

    // styleFlags: bold in the low byte, italic in the second.
    CCreateLineInfo(UIWindow* owner, const char* text, int wrapWidth, int lineGap, uint32_t colour, int size,
                    uint32_t styleFlags, uint8_t outlineFlag, uint32_t outlineColour);
    virtual ~CCreateLineInfo() = default;

    std::vector<Line> GetLines() const { return lines_; }

    // The longest prefix of text whose characters, measured one by one in
    // style, fit in limit pixels (may be empty).
    std::string CutToWidth(const std::string& text, const TextStyle& style, int limit) const;
    // Pieces that each fit limit; a character wider than the limit stands alone.
    std::vector<std::string> SplitToWidth(const std::string& text, const TextStyle& style, int limit) const;

private:
    void Measure(const std::string& text, const TextStyle& style, int& w, int& h) const;
    void LayOut(const std::vector<TaggedSegment>& segments);
    void LayOutRun(const std::string& text, const TextStyle& style);
    void LayOutLink(const TaggedSegment& segment);
    void Position();
    Line& CurrentLine();
    void NewLine() { lines_.emplace_back(); }
    UIWindow* MakeText(const std::string& text, const TextStyle& style);
    UIWindow* MakeLink(const std::string& piece, const TextStyle& style, int kind,
                       const std::vector<std::string>& args);

    UIWindow* owner_ = nullptr;
    int wrapWidth_ = 0;
    int lineGap_ = 0;
    uint8_t outline_ = 0;
    uint32_t outlineColour_ = 0xFFFFFF;
    int x_ = 0;
    std::vector<Line> lines_;
};
