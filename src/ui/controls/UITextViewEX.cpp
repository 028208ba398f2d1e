/*
 * Turns marked-up text into hidden child items, groups them into lines and places them when drawn.
 * SetText drops the old items, ParseText cuts the text into blocks and coloured words, and
 * LayoutLines then fills the lines from the item widths. Layout decides only which line an item is
 * on; OnDraw gives it its position and shows it, so scrolling needs no new layout. The lines hold
 * the same pointers as the item list, and both must be emptied together.
 */
#include "ui/controls/UITextViewEX.h"

#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIString.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kEndTag[] = "<\\end>";
// sizeof counts the closing zero, so 1 comes off and the tag is 6 characters long.
constexpr size_t kEndTagLength = sizeof kEndTag - 1;
constexpr size_t kCodeLength = 7;

std::string TrimBlanks(const std::string& s) {
    const size_t from = s.find_first_not_of(" \t");
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

// Reads two hex digits. A colour code cut short by the end of the text gives 0 for the missing
// parts.
int HexAt(const std::string& s, size_t at) {
    if (at + 2 > s.size()) return 0;
    return static_cast<int>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16));
}

bool IsLineBreak(const UIString* item) { return item->text == "\n"; }

}  // namespace

void UITextViewEX::Setup(int px, int py, int w, int h, uint8_t isTransparent) {
    // The row height is set after the base call, so 21 holds whatever the base left there.
    UITextViewer::Setup(px, py, w, h, isTransparent);
    rowHeight = kLineHeight;
}

void UITextViewEX::RemoveItems() {
    for (UIString* item : items) RemoveChild(item, 1);
    items.clear();
    lines.clear();
}

void UITextViewEX::ClearStrings() {
    RemoveItems();
    UITextViewer::ClearStrings();
    Invalidate();
}

// Replaces the whole content, unlike the base viewer, which appends; null leaves the viewer empty.
void UITextViewEX::SetText(const char* text) {
    RemoveItems();
    if (text) ParseText(text);
    Invalidate();
}

UIString* UITextViewEX::MakeItem(const std::string& text) {
    auto* item = new UIString;
    item->SetString(100, 100, text.c_str());
    // Items start hidden because they have no real position until OnDraw moves them.
    item->SetShow(0);
    AddChild(item);
    items.push_back(item);
    return item;
}

// Makes one item per word. Only the first item takes the glue, and the rest get 0. When no word is
// made, the glue is returned unused, so the next run of the segment can still take it.
int UITextViewEX::AddWords(const std::string& given, int glue, int red, int green, int blue) {
    const std::string text = TrimBlanks(given);
    size_t start = 0;
    for (;;) {
        const size_t pos = text.find_first_of(" \t\n", start);
        std::string word = text.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
        bool make = !word.empty() && word != "\r";
        // A newline becomes an item only where a word would start: "a\n\nb" gives a, a line break
        // and b, as the first newline merely ends the word a.
        if (word.empty() && start < text.size() && text[start] == '\n') {
            word = "\n";
            make = true;
        }
        if (make && start < text.size()) {
            UIString* item = MakeItem(word);
            item->glue = glue;
            item->red = red;
            item->green = green;
            item->blue = blue;
            glue = 0;
        }
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return glue;
}

void UITextViewEX::ParseText(const std::string& text) {
    size_t c = 0;
    for (;;) {
        const size_t p = std::min(text.find('<', c), text.size());
        std::string segment = text.substr(c, p - c);
        // Text that touches the block before it, without a blank between, is glued to it. This is
        // read before trimming removes the blank.
        int glue = !segment.empty() && segment[0] != ' ' && segment[0] != '\t' ? 1 : 0;
        segment = TrimBlanks(segment);
        size_t e = 0;
        while (e < segment.size()) {
            const size_t r = segment.find('^', e);
            if (r != e) {
                const std::string plain = segment.substr(e, r == std::string::npos ? std::string::npos : r - e);
                glue = AddWords(plain, glue, 0, 0, 0);
                if (r == std::string::npos) break;
            }
            // A run without its closing code colours the rest of the segment.
            const size_t s = segment.find('^', r + 1);
            // In "^ff0000Hi^000000 there" the run starts at 7 and its closing code at 9, so "Hi"
            // is red and plain text goes on at 16.
            const size_t textFrom = std::min(r + kCodeLength, segment.size());
            const size_t textTo = s == std::string::npos ? segment.size() : std::max(s, textFrom);
            glue = AddWords(segment.substr(textFrom, textTo - textFrom), glue, HexAt(segment, r + 1),
                            HexAt(segment, r + 3), HexAt(segment, r + 5));
            if (s == std::string::npos) break;
            e = s + kCodeLength;
        }
        if (p >= text.size()) break;
        // A block is one item, from its "<" up to the end tag, which is left out. Without an end
        // tag the rest of the text becomes that item and parsing stops.
        const size_t q = text.find(kEndTag, p);
        MakeItem(text.substr(p, q == std::string::npos ? std::string::npos : q - p));
        if (q == std::string::npos) break;
        c = q + kEndTagLength;
    }
    LayoutLines();
}

void UITextViewEX::LayoutLines() {
    lines.clear();
    int x = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        UIString* item = items[i];
        x += item->width + kGap;
        const bool lineBreak = IsLineBreak(item);
        // With width 200 and three items of 60, x runs 65, 130, 195; 195 + 15 is over 200, so the
        // third opens the next line and x restarts at 65. A line break item also opens its line
        // but takes no room.
        if (width < x + 15 || lineBreak) {
            lines.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(lineStart),
                               items.begin() + static_cast<std::ptrdiff_t>(i));
            lineStart = i;
            x = lineBreak ? 0 : item->width + kGap;
        }
    }
    lines.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(std::min(lineStart, items.size())), items.end());
    UpdateScrollBar();
}

void UITextViewEX::UpdateScrollBar() {
    const int page = Page();
    const int count = static_cast<int>(lines.size());
    verticalActive = count - page > 0 ? 1 : 0;
    if (verticalBar) {
        verticalBar->SetRange(verticalActive ? count - page + extraRows : 0, page, count);
        verticalBar->Invalidate();
    }
}

int UITextViewEX::ScrollLines(int newFirst) {
    const int page = Page();
    const int before = firstRow;
    const int upper = std::max(static_cast<int>(lines.size()) + extraRows - page, 0);
    firstRow = std::clamp(newFirst, 0, upper);
    if (verticalBar) {
        verticalBar->SetPos(firstRow);
        verticalBar->Invalidate();
    }
    Invalidate();
    if (transparent && parent) parent->Invalidate();
    return firstRow - before;
}

int UITextViewEX::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    const int page = Page();
    switch (msg) {
        case kMsgAddText: SetText(reinterpret_cast<const char*>(a)); return 0;
        case 7: return ScrollLines(firstRow + static_cast<int>(a));
        // Paging keeps one line in view: a page of 10 moves by 9.
        case 9: return ScrollLines(firstRow - page + 1);
        case 10: return ScrollLines(firstRow + page - 1);
        case kMsgPrevRow:
        case kMsgNextRow:
            if (verticalActive) SendMsg(verticalBar, 7, msg == kMsgPrevRow ? -1 : 1);
            return 0;
        default: return UIListBox::SendMsg(sender, msg, a, b, c, d);
    }
}

void UITextViewEX::OnDraw() {
    ClearBackground(background);
    const int count = static_cast<int>(lines.size());
    // Lines above the first row must be hidden here, since an earlier draw may have shown them.
    for (int l = 0; l < std::min(firstRow, count); ++l)
        for (UIString* item : lines[static_cast<size_t>(l)]) item->SetShow(0);
    int y = 7;
    for (int l = std::max(firstRow, 0); l < count; ++l, y += kLineHeight) {
        int x = 0;
        for (UIString* item : lines[static_cast<size_t>(l)]) {
            if (IsLineBreak(item)) continue;
            item->SetShow(1);
            // A glued item takes back the gap added after its neighbour; at the start of a line x
            // stays 0.
            if (item->glue) x = std::max(x - kGap, 0);
            item->Move(x, item->link.empty() ? y : y - 7);
            x += item->width + kGap;
        }
    }
    UpdateScrollBar();
}
