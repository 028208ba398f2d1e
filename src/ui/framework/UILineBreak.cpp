// Line breaking, cutting and ellipsis of window texts. Widths are the sums
// of single characters' widths; double-byte characters are never split.
#include "platform/CodePage.h"
#include "3dlib/CTextDC.h"
#include "app/CMode.h"
#include "script/ServiceText.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindow.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tal {
bool ReadColourNumber(const char* p, const char* end, uint32_t& rgb);
}

namespace {

int Len(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// Matches the two characters backslash and n as written in a text, not the newline character.
bool IsBreakSequence(const char* p, const char* end) { return p + 1 < end && p[0] == '\\' && p[1] == 'n'; }

// Text in UTF-16 units and back, through the service's code page.
std::u16string ToUtf16(const std::string& bytes) { return tal::platform::ToUtf16(ServiceCodePage(), bytes); }

std::string FromUtf16(const std::u16string& units) { return tal::platform::FromUtf16(ServiceCodePage(), units); }

// The widths of single-byte characters at face 0, size 12, for as long as
// the font stays: breaking a chat line measures every character, and each
// measure makes a text context of its own.
class ByteWidths {
public:
    explicit ByteWidths(UIWindow& window) : window_(window), table_(Table()) {
        const uint64_t key = TextMeasureKey(12);
        // The table is shared by the objects of one thread, so widths measured earlier are kept
        // while the key is the same. A new key drops them all by setting them to -1, the mark for
        // not yet measured.
        if (key == table_.key) return;
        table_.key = key;
        table_.widths.fill(-1);
    }
    int Width(char c) {
        int& width = table_.widths[static_cast<uint8_t>(c)];
        // Measured on first use only; later calls for the same byte read the table.
        if (width < 0) width = window_.GetTextWidth(&c, 1, 0, 12, false, false);
        return width;
    }

private:
    struct Widths {
        // The widths start as 0, which Width would take for measured values. This start value is
        // there to differ from the real key, so that the first constructor refills the table with
        // -1.
        uint64_t key = ~uint64_t{0};
        std::array<int, 256> widths{};
    };
    static Widths& Table() {
        // One table for each thread, so no lock is needed.
        static thread_local Widths table;
        return table;
    }
    UIWindow& window_;
    Widths& table_;
};

}  // namespace

namespace {

// Leaves out the space, the control characters and the bytes from 0x80 on, which belong to
// double-byte text.
bool IsWordByte(char c) { return static_cast<uint8_t>(c) > ' ' && static_cast<uint8_t>(c) < 0x80; }

constexpr size_t kCodeLength = 7;  // "^RRGGBB"

// The characters of the line being filled, so that a word running over the
// edge can move to the next line whole.
struct LineChars {
    // The byte offset in the line where each character starts, in step with widths. Colour and
    // bold codes get no entry, so they show up as a gap between two starts.
    std::vector<size_t> starts;
    std::vector<int> widths;
    void Clear() {
        starts.clear();
        widths.clear();
    }
    // The index of the space before the word the line ends with, when the
    // word is made of single-byte letters only (a colour code may open it)
    // and something stands before the space; -1 otherwise.
    int SpaceBeforeLastWord(const std::string& line) const {
        // Walks back from the line's end to the nearest space. In "ab cd" it passes d and c and
        // returns 2.
        for (size_t i = starts.size(); i-- > 0;) {
            const size_t next = i + 1 < starts.size() ? starts[i + 1] : line.size();
            const bool space = line[starts[i]] == ' ';
            // A character longer than one byte, or a code inside the word, ends the search. The
            // one gap allowed is 8 bytes at the space itself: the space and the 7 bytes of a
            // colour code that opens the word.
            if (next - starts[i] != 1 && !(space && next - starts[i] == 1 + kCodeLength)) return -1;
            // A space that ends the line has no word after it to move.
            if (space) return i > 0 && i + 1 < starts.size() ? static_cast<int>(i) : -1;
            if (!IsWordByte(line[starts[i]])) return -1;
        }
        return -1;
    }
    int Sum(size_t from, size_t to) const {
        int sum = 0;
        for (size_t i = from; i < to; ++i) sum += widths[i];
        return sum;
    }
    void Add(size_t start, int width) {
        starts.push_back(start);
        widths.push_back(width);
    }
    // When the next character (next, cw wide) would split a word of
    // single-byte letters, ends the line before the word, drops the space
    // and starts the next line with prefix and the word, if it fits there.
    // Other texts break at the character, as they always have.
    bool MoveLastWord(const char* next, int n, int cw, int wrapWidth, const std::string& prefix, std::string& line,
                      int& w, std::vector<std::string>& outLines, std::vector<int>& outWidths) {
        // If the next character is no word byte, the word is already complete and need not move.
        if (n != 1 || !IsWordByte(*next)) return false;
        const int space = SpaceBeforeLastWord(line);
        if (space < 0) return false;
        const size_t cut = static_cast<size_t>(space);
        // The word's width without the space before it, which is dropped.
        const int carried = Sum(cut + 1, widths.size());
        // A word that with its next character is wider than a whole line would gain nothing by
        // moving, so the caller breaks it at the character.
        if (carried + cw > wrapWidth) return false;
        const size_t from = starts[cut] + 1;
        std::string word = line.substr(from);
        // A word opened by its own colour needs no colour carried before it.
        const std::string lead = starts[cut + 1] != from ? std::string() : prefix;
        // With characters 10 wide and a width of 50, "ab cd" is full when e comes. The word and e
        // need 30, so "ab" goes out with width 20, and the new line is "cd" with w = 20.
        outLines.push_back(line.substr(0, starts[cut]));
        outWidths.push_back(Sum(0, cut));
        // Copied out first, because Clear empties the vectors they come from.
        const std::vector<size_t> wordStarts(starts.begin() + static_cast<ptrdiff_t>(cut) + 1, starts.end());
        const std::vector<int> wordWidths(widths.begin() + static_cast<ptrdiff_t>(cut) + 1, widths.end());
        Clear();
        // The offsets are counted anew from the new line's start. With a 7-byte colour in front, a
        // letter that stood right after the space now starts at 7.
        for (size_t i = 0; i < wordStarts.size(); ++i) Add(lead.size() + wordStarts[i] - from, wordWidths[i]);
        line = lead + word;
        w = carried;
        return true;
    }
};

}  // namespace

std::vector<int> UIWindow::WrapTextToLines(const char* text, std::vector<std::string>& lines, int wrapWidth, int face,
                                           int size, int style) {
    lines.clear();
    std::vector<int> widths;
    if (!text) return widths;
    const char* p = text;
    const char* end = text + Len(text);
    std::string line;
    LineChars chars;
    int w = 0;
    bool pending = false;  // a character was appended since the last break
    while (p < end) {
        if (*p == '\n' || IsBreakSequence(p, end)) {
            lines.push_back(std::move(line));
            widths.push_back(w);
            // The string was moved from and its content is unspecified, so it must be cleared
            // before it is filled again.
            line.clear();
            chars.Clear();
            w = 0;
            pending = false;
            p += *p == '\n' ? 1 : 2;
            continue;
        }
        const int n = tal::CharLength(p, static_cast<int>(end - p));
        const int cw = GetTextWidth(p, n, face, size, style != 0, false);
        // The word is tried first. If it moves, lines, widths, line and w are already up to date,
        // and the character simply joins it below; otherwise the line is closed right here.
        if (w + cw > wrapWidth && !chars.MoveLastWord(p, n, cw, wrapWidth, {}, line, w, lines, widths)) {
            lines.push_back(std::move(line));
            widths.push_back(w);
            line.clear();
            chars.Clear();
            w = 0;
            // A space at the edge ends the line; the next does not start with it.
            if (n == 1 && *p == ' ') {
                pending = false;
                ++p;
                continue;
            }
        }
        chars.Add(line.size(), cw);
        line.append(p, static_cast<size_t>(n));
        w += cw;
        pending = true;
        p += n;
    }
    // A text that ends in a break adds no empty last line: "a" with a newline gives one line, not
    // two.
    if (pending) lines.push_back(std::move(line));
    return widths;
}

std::vector<int> UIWindow::WrapColorTextToLines(const char* text, std::vector<std::string>& lines, int wrapWidth,
                                                int face, int size, int style) {
    lines.clear();
    std::vector<int> widths;
    if (!text) return widths;
    // A width below 1 means no wrapping: the text's own width becomes the limit, so only written
    // breaks divide it.
    if (wrapWidth < 1) wrapWidth = GetColorTextWidth(text, face, size, style);
    const char* p = text;
    const char* end = text + Len(text);
    std::string line, lastCode;
    LineChars chars;
    int w = 0;
    bool bold = style != 0;
    bool pending = false;
    // Ends the line. Keeping the colour repeats the last code at the start of the next line, so
    // each line can be drawn by itself. A newline and a full line keep it, while the written
    // backslash-n pair starts the next line without one.
    auto breakLine = [&](bool keepColour) {
        lines.push_back(std::move(line));
        widths.push_back(w);
        line = keepColour ? lastCode : std::string();
        chars.Clear();
        w = 0;
    };
    while (p < end) {
        const int left = static_cast<int>(end - p);
        if (*p == '\n') {
            breakLine(true);
            pending = false;
            ++p;
            continue;
        }
        if (IsBreakSequence(p, end)) {
            breakLine(false);
            pending = false;
            p += 2;
            continue;
        }
        uint32_t rgb = 0;
        // Tested before the colour, so a caret with a small b is read as bold even where hex
        // digits follow.
        if (*p == '^' && left >= 2 && p[1] == 'b') {
            bold = true;
            // Codes go into the line but add nothing to w or to chars, because they take no room
            // when drawn.
            line.append(p, 2);
            p += 2;
            pending = true;
            continue;
        }
        if (*p == '^' && left >= 3 && p[1] == '/' && p[2] == 'b') {
            // Goes back to the style the caller asked for, which may itself be bold.
            bold = style != 0;
            line.append(p, 3);
            p += 3;
            pending = true;
            continue;
        }
        if (*p == '^' && tal::ReadColourNumber(p, end, rgb)) {
            // Remembered for the lines to come: the caret and its six digits.
            lastCode.assign(p, 7);
            line.append(p, 7);
            p += 7;
            pending = true;
            continue;
        }
        const int n = tal::CharLength(p, left);
        // Measured with the bold state at this point, since bold characters can be wider.
        const int cw = GetTextWidth(p, n, face, size, bold, false);
        if (w + cw > wrapWidth && !chars.MoveLastWord(p, n, cw, wrapWidth, lastCode, line, w, lines, widths)) {
            breakLine(true);
            if (n == 1 && *p == ' ') {
                pending = false;
                ++p;
                continue;
            }
        }
        chars.Add(line.size(), cw);
        line.append(p, static_cast<size_t>(n));
        w += cw;
        pending = true;
        p += n;
    }
    if (pending) lines.push_back(std::move(line));
    return widths;
}

// Draws nothing itself: it splits the text and appends to lines, keeping what the caller already
// has there.
void UIWindow::DrawColorCodeText(const char* text, std::vector<std::string>& lines, int wrapWidth) {
    if (!text) return;
    const int total = Len(text);
    if (GetTextWidth(text, total, 0, 12, false, false) <= 0) return;
    // A colour code is measured character by character like other text, so its width is taken off
    // once when its caret is met. With characters 6 wide the sum drops by 42 there, and is level
    // again after the code's seventh character.
    const int codeWidth = GetTextWidth("^000000", 7, 0, 12, false, false);
    ByteWidths byteWidths(*this);
    const char* end = text + total;
    const char* start = text;
    // Other languages than the home one break between words where a line
    // has a space; the home service cuts at the last character that fits.
    const bool betweenWords = !IsHomeServiceText();
    // At most 1001 lines are made, each of at most 1001 characters.
    for (int count = 0; count < 1001 && start < end; ++count) {
        const char* p = start;
        // consumed tells how far the next line's start moves where that differs from the line's
        // length; -1 means the two are the same.
        int lineW = 0, lineLen = 0, consumed = -1, chars = 0;
        int afterSpace = 0;  // the line's length up to and with its last space
        while (p < end && chars < 1001) {
            const int n = tal::CharLength(p, static_cast<int>(end - p));
            if (n == 1 && (*p == '\r' || *p == '\n')) {
                lineLen += 1;
                consumed = lineLen + (p + 1 < end ? 1 : 0);
                break;
            }
            const int cw = n == 1 ? byteWidths.Width(*p) : GetTextWidth(p, n, 0, 12, false, false);
            lineW += cw;
            if (*p == '^') {
                uint32_t colour = 0;
                if (end - p >= 7) ParseColorCode(p, colour);
                // The colour stays 0 both when there is no code and when the code is black, so
                // black has to be recognised by its text.
                if ((end - p >= 7 && colour != 0) || (end - p >= 7 && std::memcmp(p, "^000000", 7) == 0))
                    lineW -= codeWidth;
            }
            if (*p == '[') {
                const char* close = static_cast<const char*>(std::memchr(p, ']', static_cast<size_t>(end - p)));
                if (close) {
                    const int part = GetTextWidth(p, static_cast<int>(close - p + 1), 0, 12, false, false);
                    // Keeps a bracketed part whole: if it fits a line of its own but not the rest
                    // of this one, the line ends before the bracket. With a width of 100, 70 used
                    // and a part of 40, it moves down. At the start of a line nothing is used yet,
                    // so this cannot break there again and again.
                    if (part <= wrapWidth && lineW - cw + part > wrapWidth) break;
                }
            }
            if (lineW > wrapWidth) {
                if (betweenWords && *p == ' ') {
                    consumed = lineLen + 1;  // the space that breaks starts no line
                } else if (betweenWords && afterSpace > 0) {
                    // Goes back to just after the last space; since start advances by lineLen, the
                    // word that did not fit opens the next line.
                    lineLen = afterSpace;
                }
                break;
            }
            lineLen += n;
            p += n;
            ++chars;
            // p has already moved on, so p[-1] is the character just taken. A space that opens the
            // line is not counted, as breaking there would leave a line with nothing but the
            // space.
            if (n == 1 && p[-1] == ' ' && lineLen > 1) afterSpace = lineLen;
        }
        if (lineLen <= 0) break;  // a first character wider than the width: no progress
        lines.emplace_back(start, static_cast<size_t>(lineLen));
        start += consumed >= 0 ? consumed : lineLen;
    }
}

// Fills from character to character without looking for words. breaks grows in step with lines,
// and its entry is true where the line ended at a carriage return rather than at the width.
void UIWindow::WordWrapText(const char* text, std::vector<std::string>& lines, std::vector<bool>& breaks,
                            int wrapWidth) {
    if (!text) return;
    const int total = Len(text);
    if (GetTextWidth(text, total, 0, 12, false, false) < 1) return;
    ByteWidths byteWidths(*this);
    const char* end = text + total;
    const char* start = text;
    while (start < end) {
        const char* p = start;
        int w = 0;
        bool hard = false;
        while (p < end) {
            const int n = tal::CharLength(p, static_cast<int>(end - p));
            if (n == 1 && *p == '\r') {
                p += (p + 1 < end) ? 2 : 1;
                hard = true;
                break;
            }
            const int cw = n == 1 ? byteWidths.Width(*p) : GetTextWidth(p, n, 0, 12, false, false);
            // A character wider than the whole width still gets a line of its own.
            if (w + cw > wrapWidth && p > start) break;
            w += cw;
            p += n;
        }
        // The line keeps its break characters, so the lines added by one call, joined together,
        // give the text back.
        lines.emplace_back(start, p);
        breaks.push_back(hard);
        start = p;
    }
}

const char* UIWindow::CutTextToBytes(const char* text, int n) {
    // Shared by all calls: the returned pointer holds only until the next cut, so a caller that
    // keeps the text must copy it. A text that is short enough is returned as it came.
    static std::string cut;
    if (!text) return text;
    const int total = Len(text);
    if (n >= total) return text;
    int taken = 0;
    while (taken < total) {
        const int step = tal::CharLength(text + taken, total - taken);
        // Stops before a character that would pass n, so with n = 3 and two-byte characters 2
        // bytes are kept.
        if (taken + step > n) break;
        taken += step;
    }
    // When not even the first character fits, the whole text comes back uncut.
    if (taken == 0) return text;
    cut.assign(text, static_cast<size_t>(taken));
    return cut.c_str();
}

const char* UIFrameWnd::EllipsizeText(const char* text, int maxWidth, int face, int size, int style) {
    // Separate from the buffer of CutTextToBytes, but with the same rule: the next call overwrites
    // it.
    static std::string cut;
    if (!text) return text;
    UIWindow measure;
    const int total = Len(text);
    const bool bold = style != 0;
    if (measure.GetTextWidth(text, total, face, size, bold, false) <= maxWidth) return text;
    const int dots = measure.GetTextWidth("...", 3, face, size, bold, false);
    int taken = 0, w = 0;
    while (taken < total) {
        const int step = tal::CharLength(text + taken, total - taken);
        const int cw = measure.GetTextWidth(text + taken, step, face, size, bold, false);
        // Leaves room for the dots: with maxWidth 100 and dots 9 wide, the characters may take 91.
        if (w + cw > maxWidth - dots) break;
        w += cw;
        taken += step;
    }
    if (taken == 0) return text;
    cut.assign(text, static_cast<size_t>(taken));
    cut += "...";
    return cut.c_str();
}

namespace {

// Shortens s by wide characters until it fits (the text plus "...").
std::string ShortenWide(UIWindow& w, const std::string& s, int maxWidth, int face, int size, bool bold) {
    std::u16string units = ToUtf16(s);
    std::string out = s;
    for (;;) {
        // Ends the loop even if the result is still too wide, and keeps the look at the last two
        // units below within the string. Each pass removes at least one unit, so this point is
        // reached at the latest.
        if (units.size() < 2) return FromUtf16(units) + "...";
        const size_t n = units.size();
        const bool both = (units[n - 1] & 0x80) && (units[n - 2] & 0x80);
        units.resize(n - (both ? 2 : 1));
        out = FromUtf16(units) + "...";
        // Measured with the dots in place and in the service's code page, just as the text is
        // returned.
        if (w.GetTextWidth(out.c_str(), static_cast<int>(out.size()), face, size, bold, false) <= maxWidth)
            return out;
    }
}

}  // namespace

std::string UIWindow::EllipsizeTextWide(const char* text, int maxWidth) {
    if (!text) return {};
    // A window without a canvas is sized first, at least 1 pixel wide, before anything is
    // measured.
    if (!canvas) Resize(maxWidth > 0 ? maxWidth : 1, 15);
    std::string s = text;
    if (GetTextWidth(s.c_str(), static_cast<int>(s.size()), 0, 12, false, false) <= maxWidth) return s;
    return ShortenWide(*this, s, maxWidth, 0, 12, false);
}

std::string UIWindow::MakeDisplayText(const char* text, int maxWidth, int face, int size, int style) {
    if (!text) return {};
    // The tags are taken out before measuring, so that hidden markup does not use up the width.
    // The result can therefore differ from the input even when nothing had to be shortened.
    std::string s = StripUrlTag(text);
    s = StripNaviTag(s);
    s = StripTipboxTag(s);
    s = StripItemTag(s);
    s = StripInfoTag(s);
    // Without a kit the links stay in the text as they are.
    if (UIControlKit* kit = GetControlKit()) s = kit->ShowLinks(s);
    s = StripQuestTag(s);
    if (GetTextWidth(s.c_str(), static_cast<int>(s.size()), face, size, style != 0, false) <= maxWidth) return s;
    return ShortenWide(*this, s, maxWidth, face, size, style != 0);
}

// ---- Small utilities -------------------------------------------------------------------------

int UIWindow::GetStringWidth(const std::string& text, int length) {
    // A length of 0 or less, or one beyond the end, means the whole text.
    const int n = length > 0 && length < static_cast<int>(text.size()) ? length : static_cast<int>(text.size());
    return GetTextWidth(text.c_str(), n, 0, 12, false, false);
}

// Appends to lines, and returns true only if the text was too wide and went through the splitting.
// A length of 0 or less measures to the terminator.
bool UIWindow::WrapToLineList(const char* text, int length, int maxWidth, std::vector<std::string>& lines) {
    if (!text) return false;
    const int n = length > 0 ? length : Len(text);
    if (GetTextWidth(text, n, 0, 12, false, false) <= maxWidth) {
        lines.emplace_back(text, static_cast<size_t>(n));
        return false;
    }
    int s = 0, p = 0;
    // Measures the whole run from the current line's start, which it reads through the reference,
    // so it follows s as lines are closed.
    auto wider = [&](int to) { return GetTextWidth(text + s, to - s, 0, 12, false, false) > maxWidth; };
    while (p < n) {
        const auto byte = static_cast<unsigned char>(text[p]);
        if (byte == '\n') {
            lines.emplace_back(text + s, static_cast<size_t>(p - s));
            s = p = p + 1;
            continue;
        }
        const int step = (byte >= 0x80 && p + 1 < n && static_cast<unsigned char>(text[p + 1]) >= 0x80) ? 2 : 1;
        if (wider(p + step)) {
            lines.emplace_back(text + s, static_cast<size_t>(p - s));
            s = p;
        }
        p += step;
    }
    // The last line is added only if it holds something, so a text ending in a newline leaves no
    // empty one.
    if (p > s) lines.emplace_back(text + s, static_cast<size_t>(p - s));
    return true;
}

int UIWindow::HalfSpare(const char* text, int face, int size, int c, int d) {
    // The length of 0 has the whole text measured.
    const int w = GetTextWidth(text, 0, face, size, false, false);
    const int half = (w - c - d) / 2;
    // The result has no sign: a width of 100 with c = 20 and d = 30 gives 25, and a width of 20
    // with c = d = 30 gives 20 instead of -20.
    return half < 0 ? -half : half;
}

// Shortens as EllipsizeTextWide does, but in the caller's font and without sizing the window
// first.
std::string UIWindow::EllipsizeToWidth(int maxWidth, const char* text, int face, int size, bool bold) {
    if (!text) return {};
    std::string s = text;
    if (GetTextWidth(s.c_str(), static_cast<int>(s.size()), face, size, bold, false) <= maxWidth) return s;
    return ShortenWide(*this, s, maxWidth, face, size, bold);
}
