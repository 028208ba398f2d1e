// Colour-coded text: finding, reading, stripping, measuring and drawing
// "^RRGGBB" colour codes and the "^b" / "^/b" bold switches.
#include "3dlib/CTextDC.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindow.h"

#include <cstdlib>
#include <cstring>

namespace {

// A character that is no hex digit counts as 0, so callers check the code beforehand.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// A value 0x00RRGGBB as a GDI colour 0x00BBGGRR.
uint32_t GdiColour(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The text's code-page escape ("|" and two hex digits), or empty.
std::string FindEscape(const char* text, int length) {
    // The bound keeps both digits inside the length; a text shorter than three bytes has no
    // escape.
    for (int i = 0; i + 2 < length; ++i)
        if (text[i] == '|' && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) return std::string(text + i, 3);
    return {};
}

}  // namespace

namespace tal {

// The number test: the six characters after '^' (fewer at the end of the
// text), read completely by strtol in base 16.
bool ReadColourNumber(const char* p, const char* end, uint32_t& rgb) {
    // On every failure rgb keeps its old value.
    if (!p || p >= end || *p != '^') return false;
    char digits[7] = {};
    int n = 0;
    while (n < 6 && p + 1 + n < end && p[1 + n] != 0) {
        digits[n] = p[1 + n];
        ++n;
    }
    if (n < 6) return false;
    char* stop = nullptr;
    const long value = std::strtol(digits, &stop, 16);
    // strtol must use up all six characters: "12G456" stops it after two and is refused.
    if (stop != digits + 6) return false;
    // strtol also accepts a sign, so the mask keeps the value within 24 bits.
    rgb = static_cast<uint32_t>(value) & 0xFFFFFFu;
    return true;
}

}  // namespace tal

// Returns end, not null, when no code is found, so callers can use the result directly as the end
// of a plain stretch. Null comes back only for a null begin.
const char* UIWindow::FindColorCode(const char* begin, const char* end) {
    if (!begin) return nullptr;
    const char* p = begin;
    while (p < end) {
        if (*p == '^' && IsColourCode(p, end)) return p;
        // Whole characters are stepped over, so a '^' value in the second byte of a double-byte
        // character is not taken for a code.
        p += tal::CharLength(p, static_cast<int>(end - p));
    }
    return end;
}

// Reads six characters after '^' without a bound, so the caller must know that the whole code is
// there. Without a '^', both the position and the colour stay as they were.
const char* UIWindow::ParseColorCode(const char* p, uint32_t& colour) {
    if (!p) return nullptr;
    if (*p != '^') return p;
    const int r = HexValue(p[1]) * 16 + HexValue(p[2]);
    const int g = HexValue(p[3]) * 16 + HexValue(p[4]);
    const int b = HexValue(p[5]) * 16 + HexValue(p[6]);
    // Red goes into the low byte, as GDI wants it: "^FF0000" becomes 0x000000FF.
    colour = static_cast<uint32_t>(r | (g << 8) | (b << 16));
    return p + 7;
}

std::string UIWindow::StripColorCodes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* code = FindColorCode(p, end);
        out.append(p, code);
        // A code is seven bytes, '^' and six digits; end itself must not be stepped past.
        p = code == end ? end : code + 7;
    }
    return out;
}

// Moves the first escape to the front of each plain stretch, so that a stretch still carries it
// when handled alone: "|00A^FF0000B" becomes "|00A|00B". Text made only of codes gives an empty
// string.
std::string UIWindow::StripColorCodesKeepEscape(const char* text, int length) {
    if (!text || length <= 0) return {};
    const std::string escape = FindEscape(text, length);
    std::string plain(text, static_cast<size_t>(length));
    // Taken out first, or the first stretch would carry the escape twice.
    if (!escape.empty()) plain.erase(plain.find(escape), 3);
    std::string out;
    const char* p = plain.data();
    const char* end = p + plain.size();
    while (p < end) {
        const char* code = FindColorCode(p, end);
        if (code > p) {
            out += escape;
            out.append(p, code);
        }
        p = code == end ? end : code + 7;
    }
    return out;
}

// Draws nothing; it returns a width, corrected when the first colour code found is not black. A
// length of 0 or less means up to the terminator.
int UIWindow::DrawColorCodeTextAt(const char* text, int length, int face, int size, bool bold) {
    if (!text) return 0;
    const int n = length > 0 ? length : static_cast<int>(std::strlen(text));
    const int w = GetTextWidth(text, n, face, size, bold, false);
    const char* code = FindColorCode(text, text + n);
    if (code == text + n) return w;
    uint32_t colour = 0;
    ParseColorCode(code, colour);
    if (colour == 0) return w;
    // The code's width is measured at face 0 and size 12, whatever font the text uses. Two such
    // widths come off and 6 is added: with w = 200 and c = 45 the result is 116.
    const int c = GetTextWidth("^000000", 7, 0, 12, false, false);
    return w - 2 * c + 6;
}

// Draws stretch by stretch, each in the colour of the code before it. The colour is a reference,
// so the last code's colour stays with the caller and can carry on into a following call.
void UIWindow::DrawColorCodeTextShadow(int tx, int ty, const char* text, int length, uint32_t& colour, int face,
                                       int size, bool shadow) {
    if (!text) return;
    const int n = length > 0 ? length : static_cast<int>(std::strlen(text));
    const std::string escape = FindEscape(text, n);
    const uint8_t keepOpaque = opaqueText;
    const char* p = text;
    const char* end = text + n;
    while (p < end) {
        if (IsColourCode(p, end)) p = ParseColorCode(p, colour);
        const char* next = FindColorCode(p, end);
        // Two codes in a row leave an empty stretch; the next round then reads the second code.
        if (next > p) {
            std::string piece = escape + std::string(p, next);
            // The shadow goes first, one pixel right and down in colour 0, so that the text lies
            // over it.
            if (shadow) TextOut(tx + 1, ty + 1, piece.c_str(), static_cast<int>(piece.size()), face, size, 0, false,
                                false);
            if (keepOpaque)
                DrawTextOpaque(tx, ty, piece.c_str(), static_cast<int>(piece.size()), face, size, colour,
                               textBkColor);
            else
                TextOut(tx, ty, piece.c_str(), static_cast<int>(piece.size()), face, size, colour, false, false);
            // The advance is measured on the stretch without the escape put before it.
            tx += GetTextWidth(p, static_cast<int>(next - p), face, size, false, false);
        }
        p = next;
    }
}

// Walks the stretches as the shadowed drawing does and likewise hands the last colour back, but
// only the inner text follows the codes; the outline keeps one colour throughout.
void UIWindow::DrawColorCodeTextOutlined(int tx, int ty, const char* text, int length, uint32_t& colour,
                                         uint32_t outline, int face, int size, bool bold) {
    if (!text) return;
    const int n = length > 0 ? length : static_cast<int>(std::strlen(text));
    const std::string escape = FindEscape(text, n);
    const char* p = text;
    const char* end = text + n;
    const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    while (p < end) {
        if (IsColourCode(p, end)) p = ParseColorCode(p, colour);
        const char* next = FindColorCode(p, end);
        if (next > p) {
            std::string piece = escape + std::string(p, next);
            const int m = static_cast<int>(piece.size());
            // Four copies shifted by one pixel form the outline; the text must come after them to
            // stay on top.
            for (const auto& o : offsets) TextOut(tx + o[0], ty + o[1], piece.c_str(), m, face, size, outline, bold, false);
            TextOut(tx, ty, piece.c_str(), m, face, size, colour, bold, false);
            tx += GetTextWidth(p, static_cast<int>(next - p), face, size, bold, false);
        }
        p = next;
    }
}

namespace {

// One step of the character-by-character walk: the markup at p (bytes to
// skip, and its effect), or the next character.
struct MarkupStep {
    int bytes = 1;
    enum Kind { Char, BoldOn, BoldOff, Colour, LineBreak } kind = Char;
    uint32_t rgb = 0;
};

// Needs p before end. Markup that is incomplete or unreadable falls through to the last lines and
// counts as an ordinary character, so the walk still moves on.
MarkupStep NextStep(const char* p, const char* end) {
    MarkupStep s;
    const int left = static_cast<int>(end - p);
    if (*p == '^') {
        // Tested before the colour number, as 'b' is also a hex digit: "^bcdef0" switches bold on
        // and leaves "cdef0" as text, while "^BCDEF0" is a colour.
        if (left >= 2 && p[1] == 'b') return {2, MarkupStep::BoldOn};
        if (left >= 3 && p[1] == '/' && p[2] == 'b') return {3, MarkupStep::BoldOff};
        if (tal::ReadColourNumber(p, end, s.rgb)) {
            s.bytes = 7;
            s.kind = MarkupStep::Colour;
            return s;
        }
    }
    if (*p == '\\' && left >= 2 && p[1] == 'n') return {2, MarkupStep::LineBreak};
    s.bytes = tal::CharLength(p, left);
    return s;
}

}  // namespace

// Sums the widths of single characters, each measured with the bold state in force at that point;
// the markup itself adds nothing. Drawing aligns lines by this sum.
int UIWindow::GetColorTextWidth(const char* text, int face, int size, int style) {
    if (!text) return 0;
    const char* p = text;
    const char* end = text + std::strlen(text);
    bool bold = style != 0;
    int width = 0;
    while (p < end) {
        const MarkupStep s = NextStep(p, end);
        if (s.kind == MarkupStep::BoldOn) bold = true;
        else if (s.kind == MarkupStep::BoldOff) bold = style != 0;
        else if (s.kind == MarkupStep::Char) width += GetTextWidth(p, s.bytes, face, size, bold, false);
        p += s.bytes;
    }
    return width;
}

// Alignment 2 takes tx as the right edge, 6 centres the line in lineWidth, and other values start
// at tx. The colour is a copy, so a code's effect ends with the line.
void UIWindow::DrawColorTextLine(int tx, int ty, const char* line, int lineWidth, int alignment, int face, int size,
                                 uint32_t colour, int style) {
    if (!line) return;
    const int w = GetColorTextWidth(line, face, size, style);
    if (lineWidth == 0) lineWidth = w;
    // Centring a 40 pixel line in 100 from tx 10 starts it at 40.
    if (alignment == 2) tx -= w;
    else if (alignment == 6) tx = static_cast<int>((lineWidth - w) * 0.5 + tx);
    bool bold = style != 0;
    int advance = 0;
    const char* p = line;
    const char* end = line + std::strlen(line);
    while (p < end) {
        MarkupStep s = NextStep(p, end);
        switch (s.kind) {
        case MarkupStep::BoldOn: bold = true; break;
        // Bold off returns to the caller's style, so text that began bold stays bold.
        case MarkupStep::BoldOff: bold = style != 0; break;
        case MarkupStep::Colour: colour = GdiColour(s.rgb); break;
        // With the step cut to one byte, the backslash is drawn now and the 'n' in the next round.
        case MarkupStep::LineBreak: s.bytes = 1; [[fallthrough]];  // drawn as characters here
        case MarkupStep::Char: {
            const int cw = GetTextWidth(p, s.bytes, face, size, bold, false);
            TextOut(tx + advance, ty, p, s.bytes, face, size, colour, bold, false);
            advance += cw;
            // Tested after drawing, so the character that crosses the line's width still appears
            // and the rest is left out.
            if (advance > lineWidth) return;
            break;
        }
        }
        p += s.bytes;
    }
}

// Returns the height used, with the gap only between lines: three lines of size 12 and gap 4 give
// 44. Null or empty text gives 0.
int UIWindow::DrawWrappedColorText(int tx, int ty, const char* text, int wrapWidth, int gap, int alignment, int face,
                                   int size, uint32_t colour, int style) {
    if (!text || !*text) return 0;
    std::vector<std::string> lines;
    WrapColorTextToLines(text, lines, wrapWidth, face, size, style);
    // Set only after wrapping, which still receives the 0. This width, taken at face 0 and size
    // 12, then serves alignment and the cut-off in each line.
    if (wrapWidth == 0) wrapWidth = GetColorTextWidth(text, 0, 12, 0);
    int offset = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) offset += gap;
        DrawColorTextLine(tx, ty + offset, lines[i].c_str(), wrapWidth, alignment, face, size, colour, style);
        offset += size;
    }
    return offset;
}
