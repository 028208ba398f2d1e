/*
 * Walks text in whole characters of the service's code page, so that no cut falls between the two
 * bytes of one. Both cutters add the next character's size to their offset and test the sum
 * against the limit before accepting it.
 */
#include "ui/framework/TextStep.h"

#include "app/CMode.h"
#include "platform/CodePage.h"

#include <cstring>

namespace tal {

int CharLength(const char* text, int remaining) { return platform::CharBytes(ServiceCodePage(), text, remaining); }

std::string CutToBytes(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    const int codePage = ServiceCodePage();
    size_t end = 0;
    while (end < text.size()) {
        const int step = platform::CharBytes(codePage, text.data() + end, static_cast<int>(text.size() - end));
        // With limit 3 and two double-byte characters, the second would end at 4, so two bytes are
        // kept.
        if (step <= 0 || end + static_cast<size_t>(step) > limit) break;
        end += static_cast<size_t>(step);
    }
    return std::string(text.substr(0, end));
}

std::vector<std::string> SplitTextToLines(const std::string& text, int width) {
    std::vector<std::string> lines;
    // A line must hold at least one double-byte character, or start would never advance.
    if (width < 2) width = 2;
    const int n = static_cast<int>(text.size());
    const int codePage = ServiceCodePage();
    int start = 0;
    while (start < n) {
        int pos = start, lastSpace = -1, end = -1, next = -1;
        // The rest fits and holds no line feed: it is the last line, unscanned.
        if (n - start <= width && !std::memchr(text.data() + start, '\n', static_cast<size_t>(n - start))) pos = n;
        while (pos < n) {
            if (text[pos] == '\n') {
                end = pos;
                next = pos + 1;
                break;
            }
            // A byte below 0x80 is a whole character in every code page.
            const int step = static_cast<unsigned char>(text[pos]) < 0x80
                                 ? 1
                                 : platform::CharBytes(codePage, text.data() + pos, n - pos);
            if (pos + step - start > width) {
                // "hello world" at width 8 overflows at 'r' and breaks at the space, which is
                // dropped. A space that opens the line is no break point, as it would give an
                // empty line.
                if (lastSpace > start) {
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    end = next = pos;
                }
                break;
            }
            if (text[pos] == ' ') lastSpace = pos;
            pos += step;
        }
        if (end < 0) end = next = n;
        std::string line = text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        // A CR LF ending leaves its CR here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = next;
    }
    return lines;
}

}  // namespace tal
