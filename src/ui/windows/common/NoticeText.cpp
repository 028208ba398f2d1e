/*
 * Reads the notice once, byte by byte, building lines, page ranges and the change count side by
 * side. Line numbers start at 0, and a "^" closes one page and opens the next on the following
 * line. Reaching the line or page limit ends the loop, and the closing steps still run on what was
 * read.
 */
#include "ui/windows/common/NoticeText.h"

#include <algorithm>

namespace tal::ui {

namespace {
const std::string kNoticeNoLine;
constexpr int kNoticeListSize = 21;
}  // namespace

// Out-of-range indexes get a shared empty string, so the returned reference stays valid.
const std::string& NoticeText::Line(int index) const {
    if (index < 0 || index >= static_cast<int>(lines.size())) return kNoticeNoLine;
    return lines[static_cast<size_t>(index)];
}

NoticeText ScanNotice(const std::string& notice, const std::string& copy) {
    NoticeText text;
    // Without a copy the notice counts as fully changed, and the loop can add nothing more.
    text.changedCount = copy.empty() ? NoticeText::kComparedBytes : 0;
    std::array<int, kNoticeListSize> rowLines{};
    int r = 1;
    text.lines.emplace_back();
    for (size_t i = 0; i < notice.size(); ++i) {
        const char c = notice[i];
        if (c == '\n') {
            if (text.lineCount + 1 >= NoticeText::kMaxLines) {
                text.cut = true;
                break;
            }
            ++text.lineCount;
            text.lines.emplace_back();
            // The cap on r keeps this index inside the 21 entries.
            rowLines[static_cast<size_t>(r)] = text.lineCount;
            r = std::min(r + 1, kNoticeListSize - 1);
        } else if (c == '\r') {
        } else if (c == '^') {
            if (text.lastPage + 1 >= NoticeText::kMaxPages) {
                text.cut = true;
                break;
            }
            text.pageEnds[static_cast<size_t>(text.lastPage)] = text.lineCount - 1;
            ++text.lastPage;
            text.pageStarts[static_cast<size_t>(text.lastPage)] = text.lineCount + 1;
            r = std::max(r - 1, 0);
            text.lines.back() += c;
        } else {
            // Compares bytes at equal positions within the first 1000; bytes beyond the copy's end
            // are not counted.
            if (i < copy.size() && i < static_cast<size_t>(NoticeText::kComparedBytes) && c != copy[i])
                ++text.changedCount;
            text.lines.back() += c;
        }
    }
    text.pageEnds[static_cast<size_t>(text.lastPage)] = text.lineCount;
    const int shown = std::min(r, NoticeText::kRows);
    for (int k = 0; k < shown; ++k) text.firstDisplay.push_back(rowLines[static_cast<size_t>(k)]);
    return text;
}

}  // namespace tal::ui
