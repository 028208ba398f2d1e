/*
 * Fits text to a pixel width and draws colour-coded text, measuring through GetTextWidth of the
 * window passed in. Cutting and wrapping step by whole characters through tal::CharLength and keep
 * no state between calls. Drawing splits the text into runs between colour codes and hands the
 * last colour back through its reference, so a caller that draws wrapped lines in order carries
 * the colour from line to line.
 */
#include "ui/controls/UITextFit.h"

#include "3dlib/CTextDC.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindow.h"

namespace {

constexpr int kMaxLines = 1000;

// A count of zero is answered here and never reaches GetTextWidth, which other controls give 0 to
// measure a whole string.
int Width(UIWindow& window, const char* text, int n, int face, int size, bool bold) {
    return n > 0 ? window.GetTextWidth(text, n, face, size, bold, false) : 0;
}

}  // namespace

std::string EllipsizeToWidth(UIWindow& window, const std::string& text, int maxWidth, int face, int size,
                             bool bold) {
    const int n = static_cast<int>(text.size());
    if (Width(window, text.data(), n, face, size, bold) <= maxWidth) return text;
    int keep = 0;
    for (int at = 0; at < n;) {
        const int next = at + tal::CharLength(text.data() + at, n - at);
        // The dots are measured together with the text, so the kept part leaves room for them.
        const std::string candidate = text.substr(0, static_cast<size_t>(next)) + "...";
        if (Width(window, candidate.data(), static_cast<int>(candidate.size()), face, size, bold) > maxWidth) break;
        keep = next;
        at = next;
    }
    if (keep == 0 && n > 0) keep = tal::CharLength(text.data(), n);
    return text.substr(0, static_cast<size_t>(keep)) + "...";
}

void WrapToWidth(UIWindow& window, const std::string& text, std::vector<std::string>& lines, int wrapWidth) {
    const char* p = text.c_str();
    const int n = static_cast<int>(text.size());
    int start = 0;
    // Text past kMaxLines lines is dropped.
    for (int count = 0; start < n && count < kMaxLines; ++count) {
        int at = start, lineWidth = 0, lastBreak = -1;
        bool hardEnd = false;
        while (at < n) {
            if (p[at] == '\r' || p[at] == '\n') {
                hardEnd = true;
                break;
            }
            if (IsColourCode(p + at, p + n)) {
                at += 7;
                continue;
            }
            if (p[at] == '[') {
                // A group that fits a line is not broken: break before it.
                const std::string rest(p + at, static_cast<size_t>(n - at));
                const size_t close = rest.find(']');
                if (close != std::string::npos) {
                    const int groupWidth = Width(window, p + at, static_cast<int>(close) + 1, 0, 12, false);
                    // The group moves down only when it does not fit the rest of this line but
                    // fits an empty one: with width 100, 70 used and a group of 50, the line ends
                    // before the bracket.
                    if (lineWidth + groupWidth > wrapWidth && groupWidth <= wrapWidth && at > start) {
                        lastBreak = at;
                        break;
                    }
                }
            }
            const int step = tal::CharLength(p + at, n - at);
            const int w = Width(window, p + at, step, 0, 12, false);
            if (lineWidth + w > wrapWidth && at > start) break;
            lineWidth += w;
            // The break falls after the space, so the space stays at the end of the upper line.
            if (p[at] == ' ') lastBreak = at + step;
            at += step;
        }
        int end = at;
        if (!hardEnd && at < n && lastBreak > start) end = lastBreak;
        std::string line(p + start, static_cast<size_t>(end - start));
        // A blank line is stored as one space, so no entry is empty.
        lines.push_back(line.empty() ? std::string(" ") : line);
        start = end;
        // CR LF counts as one line end, and one at the very end of the text adds no further line.
        if (hardEnd && start < n && p[start] == '\r') ++start;
        if (hardEnd && start < n && p[start] == '\n') ++start;
    }
}

void DrawColourCodedText(UIWindow& window, int tx, int ty, const std::string& text, uint32_t& colour, bool shadow) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    const char* run = p;
    int penX = tx;
    auto flush = [&](const char* upTo) {
        if (upTo <= run) return;
        const int n = static_cast<int>(upTo - run);
        if (shadow) window.TextOut(penX + 1, ty + 1, run, n, 0, 12, 0x000000, false, false);
        window.TextOut(penX, ty, run, n, 0, 12, colour, false, false);
        penX += window.GetTextWidth(run, n, 0, 12, false, false);
    };
    while (p < end) {
        if (IsColourCode(p, end)) {
            flush(p);
            uint32_t rgb = 0;
            for (int i = 1; i <= 6; ++i) {
                const char c = p[i];
                rgb = rgb << 4 | static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            }
            // Red and blue swap places for the drawing calls: ^FF8000 is read as 0xFF8000 and
            // becomes 0x0080FF.
            colour = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
            p += 7;
            run = p;
            continue;
        }
        ++p;
    }
    flush(end);
}
