/*
 * Breaks a tagged text into lines of small child windows: UIText for plain runs and UITextButton
 * for links. The constructor does all the work: the text is parsed into segments, LayOut measures
 * them and appends windows to lines_, and Position then places them. During layout x_ is the width
 * already used on the current line, and each step must leave it right for the next segment. UIText
 * windows draw their own run and pass mouse input on to their parent.
 */
#include "ui/controls/CCreateLineInfo.h"

#include "platform/TextRasterizer.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/TextStep.h"

#include <algorithm>

namespace {

constexpr int kFace = 0;
constexpr int kButtonSize = 12;

struct LinkColours {
    uint32_t normal, hover;
};

LinkColours ColoursOf(int kind) {
    if (kind == tagged::kUrl) return {0xE6A300, 0xEFB700};
    return {0xF4934A, 0xFF7864};
}


}  // namespace

CCreateLineInfo::CCreateLineInfo(UIWindow* owner, const char* text, int wrapWidth, int lineGap, uint32_t colour,
                                 int size, uint32_t styleFlags, uint8_t outlineFlag, uint32_t outlineColour)
    : owner_(owner), wrapWidth_(wrapWidth), lineGap_(lineGap), outline_(outlineFlag), outlineColour_(outlineColour) {
    // Without an owner or a text the object stays without lines; Measure needs the owner for its
    // font extents.
    if (!owner || !text) return;
    TextStyle defaults;
    defaults.colour = colour;
    defaults.size = size;
    // The lowest byte of styleFlags means bold and the next one italic: 0x0100 is italic only,
    // 0x0101 both.
    defaults.bold = (styleFlags & 0xFF) != 0;
    defaults.italic = (styleFlags >> 8 & 0xFF) != 0;
    LayOut(tagged::ParseTaggedText(text, defaults));
    // Runs last because a line's height is known only once all its windows exist.
    Position();
}

void CCreateLineInfo::Measure(const std::string& text, const TextStyle& style, int& w, int& h) const {
    w = h = 0;
    if (!owner_ || text.empty()) return;
    tal::platform::TextSize extent;
    owner_->GetTextExtent(extent, text.c_str(), static_cast<int>(text.size()), kFace, style.size, style.bold != 0,
                          style.italic != 0);
    w = extent.width;
    h = extent.height;
}

// Returns the longest start of the text whose character widths, measured one by one, add up to no
// more than limit. With characters 7 wide and a limit of 30 that is four of them, 28 in all. A
// limit of zero or less gives an empty string for visible text. Whole characters are stepped, so a
// multibyte one is never split.
std::string CCreateLineInfo::CutToWidth(const std::string& text, const TextStyle& style, int limit) const {
    int sum = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const int n = tal::CharLength(text.data() + pos, static_cast<int>(text.size() - pos));
        int w = 0, h = 0;
        Measure(text.substr(pos, static_cast<size_t>(n)), style, w, h);
        if (sum + w > limit) break;
        sum += w;
        pos += static_cast<size_t>(n);
    }
    return text.substr(0, pos);
}

std::vector<std::string> CCreateLineInfo::SplitToWidth(const std::string& text, const TextStyle& style,
                                                       int limit) const {
    std::vector<std::string> pieces;
    std::string rest = text;
    while (!rest.empty()) {
        int w = 0, h = 0;
        Measure(rest, style, w, h);
        // The rest must leave one pixel spare, the same pixel MakeLink adds to a button. With
        // characters 7 wide and a limit of 30, ten of them split into 4, 4 and 2.
        if (w + 1 <= limit) {
            pieces.push_back(rest);
            break;
        }
        std::string piece = CutToWidth(rest, style, limit);
        // A character wider than the whole line stands alone rather than
        // stopping the split.
        if (piece.empty())
            piece = rest.substr(0, static_cast<size_t>(tal::CharLength(rest.data(), static_cast<int>(rest.size()))));
        rest.erase(0, piece.size());
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

CCreateLineInfo::Line& CCreateLineInfo::CurrentLine() {
    // Lets the first window be added without an explicit line break; back() on an empty list would
    // be undefined.
    if (lines_.empty()) NewLine();
    return lines_.back();
}

UIWindow* CCreateLineInfo::MakeText(const std::string& text, const TextStyle& style) {
    // No window is made for an empty text, so callers must expect null.
    if (text.empty()) return nullptr;
    int w = 0, h = 0;
    Measure(text, style, w, h);
    auto* window = new LineCutter::UIText;
    window->Create(w, h);
    window->SetText(text, style, outline_, outlineColour_);
    CurrentLine().push_back(window);
    return window;
}

void CCreateLineInfo::LayOutRun(const std::string& text, const TextStyle& style) {
    int w = 0, h = 0;
    Measure(text, style, w, h);
    // Only a run wider than a whole line is broken inside. With a wrap width of 200 and x_ at 150,
    // a run of 80 moves whole to the next line, while one of 260 first fills the 50 left and then
    // continues on new lines.
    if (wrapWidth_ < w) {
        const std::string first = CutToWidth(text, style, wrapWidth_ - x_);
        UIWindow* firstWindow = MakeText(first, style);
        const std::string rest = text.substr(first.size());
        // Characters measured singly can add up to less than the run measured whole, so the cut
        // may take everything after all.
        if (rest.empty()) {
            x_ += firstWindow ? firstWindow->width : 0;
            return;
        }
        for (const std::string& piece : SplitToWidth(rest, style, wrapWidth_)) {
            NewLine();
            UIWindow* window = MakeText(piece, style);
            // Ends as the width of the last piece, so the next segment carries on right after it.
            x_ = window ? window->width : 0;
        }
        return;
    }
    if (wrapWidth_ < x_ + w) {
        NewLine();
        x_ = 0;
    }
    // Counts the window's own width, since SetText widens an outlined text beyond what was
    // measured.
    if (UIWindow* window = MakeText(text, style)) x_ += window->width;
}

UIWindow* CCreateLineInfo::MakeLink(const std::string& piece, const TextStyle& style, int kind,
                                    const std::vector<std::string>& args) {
    const LinkColours colours = ColoursOf(kind);
    auto* button = new UITextButton;
    button->SetCaption(piece, colours.normal, kFace, kButtonSize, false, true);
    button->hoverColour = colours.hover;
    button->windowId = kind;
    int w = 0, h = 0;
    Measure(piece, style, w, h);
    button->Resize(w + 1, button->height);
    // Each piece of a split link gets the same kind and arguments, so it acts as the whole link
    // does.
    button->params.insert(button->params.end(), args.begin(), args.end());
    CurrentLine().push_back(button);
    return button;
}

// Expects the opening tag, the shown text, then the data between <INFO> and </INFO>, and a closing
// tag. If any part is not found the segment is dropped, its shown text included.
void CCreateLineInfo::LayOutLink(const TaggedSegment& segment) {
    const auto [open, close] = tagged::TagPairOfKind(segment.kind);
    if (open.empty() || close.empty()) return;
    const std::string& t = segment.text;
    const size_t openAt = t.find(open);
    if (openAt == std::string::npos) return;
    const size_t shownFrom = openAt + open.size();
    const size_t closeAt = t.find(close, shownFrom);
    const size_t infoAt = t.find("<INFO>", shownFrom);
    if (closeAt == std::string::npos || infoAt == std::string::npos) return;
    const size_t dataFrom = infoAt + 6;
    const size_t infoEnd = t.find("</INFO>", dataFrom);
    if (infoEnd == std::string::npos) return;
    // Colour codes go before measuring, since they would count toward the width; the link takes
    // its colours from ColoursOf.
    const std::string shown = UIWindow::StripColorCodes(t.substr(shownFrom, infoAt - shownFrom));
    const std::vector<std::string> args = SplitLinkFields(t.substr(dataFrom, infoEnd - dataFrom));
    int w = 0, h = 0;
    Measure(shown, segment.style, w, h);
    // Unlike a plain run, a link that is too wide does not use up the rest of the current line:
    // its first piece already starts a new one.
    if (wrapWidth_ < w) {
        for (const std::string& piece : SplitToWidth(shown, segment.style, wrapWidth_)) {
            NewLine();
            x_ = MakeLink(piece, segment.style, segment.kind, args)->width;
        }
        return;
    }
    if (wrapWidth_ < x_ + w) {
        NewLine();
        x_ = 0;
    }
    x_ += MakeLink(shown, segment.style, segment.kind, args)->width;
}

void CCreateLineInfo::LayOut(const std::vector<TaggedSegment>& segments) {
    x_ = 0;
    for (const TaggedSegment& segment : segments) {
        switch (segment.kind) {
            case tagged::kPlain:
                // Only a segment that is exactly one newline breaks the line.
                if (segment.text == "\n") {
                    NewLine();
                    x_ = 0;
                } else {
                    LayOutRun(segment.text, segment.style);
                }
                break;
            case tagged::kUrl:
            case tagged::kNavi:
            case tagged::kItem:
            case tagged::kTipBox:
            case tagged::kQuest: LayOutLink(segment); break;
            case tagged::kMsg:
                // Message tags are expanded before layout, so wrapping works on the final text.
                // With no tag manager the segment shows nothing.
                if (CTagMgr* tags = CTagMgr::GetInstance())
                    LayOutRun(tags->ExpandMsgTags(segment.text), segment.style);
                break;
            default: break;
        }
    }
}

void CCreateLineInfo::Position() {
    int top = 0;
    for (const Line& line : lines_) {
        int tallest = 0;
        for (const UIWindow* window : line) tallest = std::max(tallest, window->height);
        int left = 0;
        for (UIWindow* window : line) {
            // Aligns windows along the bottom of their line. With heights 12 and 16 and a gap of
            // 4, the first sits 4 lower than the second and the next line starts at 20. A line
            // without windows adds only the gap.
            window->Move(left, top + tallest - window->height);
            left += window->width;
        }
        top += lineGap_ + tallest;
    }
}

namespace LineCutter {

void UIText::SetText(const std::string& newText, const TextStyle& newStyle, uint8_t outline, uint32_t colour) {
    text = newText;
    style = newStyle;
    outlined = outline;
    outlineColour = colour;
    // The outline needs a pixel on every side, hence the 2 extra and the drawing offset of 1, 1 in
    // OnDraw. Plain text keeps the size given to Create.
    if (outlined)
        Resize(GetTextWidth(text.c_str(), 0, 0, style.size, style.bold != 0, style.italic != 0) + 2, style.size + 2);
    Invalidate();
}

void UIText::OnDraw() {
    ClearDC(kColourKey);
    if (outlined)
        DrawTextOutlined(1, 1, text.c_str(), 0, style.colour, outlineColour, 0, style.size, style.bold != 0,
                         style.italic != 0);
    else
        TextOut(0, 0, text.c_str(), 0, 0, style.size, style.colour, style.bold != 0, style.italic != 0);
}

// Positions arrive relative to this window and the parent expects its own: a press at 3, 5 in a
// window at 40, 20 is passed on as 43, 25. The other mouse handlers do the same.
void UIText::OnLBtnDown(int px, int py) {
    if (parent) parent->OnLBtnDown(px + x, py + y);
}
void UIText::OnLBtnDblClk(int px, int py) {
    if (parent) parent->OnLBtnDblClk(px + x, py + y);
}
void UIText::OnMouseMove(int px, int py) {
    if (parent) parent->OnMouseMove(px + x, py + y);
}
void UIText::OnMouseShape(int px, int py) {
    if (parent) parent->OnMouseShape(px + x, py + y);
}
void UIText::OnLBtnUp(int px, int py) {
    if (parent) parent->OnLBtnUp(px + x, py + y);
}
void UIText::OnRBtnDown(int px, int py) {
    if (parent) parent->OnRBtnDown(px + x, py + y);
}
void UIText::OnRBtnUp(int px, int py) {
    if (parent) parent->OnRBtnUp(px + x, py + y);
}
void UIText::OnWheel(int delta) {
    if (parent) parent->OnWheel(delta);
}

}  // namespace LineCutter
