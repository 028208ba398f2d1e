// The notice file beside the client is a file players pass around: each input
// is split into a notice and the copy of the last opening, scanned, and every
// page and row the window would show must name a line that was read.
#include "FuzzQuiet.h"
#include "ui/windows/common/NoticeText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte says how much of the rest is the copy.
    const size_t copyLength = size == 0 ? 0 : data[0] * (size - 1) / 255;
    const std::string rest(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);
    const std::string copy = rest.substr(0, copyLength);
    const tal::ui::NoticeText text = tal::ui::ScanNotice(rest, copy);
    using tal::ui::NoticeText;
    if (text.lastPage < 0 || text.lastPage >= NoticeText::kMaxPages) __builtin_trap();
    if (text.lines.size() > static_cast<size_t>(NoticeText::kMaxLines)) __builtin_trap();
    if (text.lines.size() != static_cast<size_t>(text.lineCount) + 1) __builtin_trap();
    if (text.firstDisplay.size() > static_cast<size_t>(NoticeText::kRows)) __builtin_trap();
    for (int line : text.firstDisplay)
        if (line < 0 || line > text.lineCount) __builtin_trap();
    for (int page = 0; page <= text.lastPage; ++page) {
        const int start = text.pageStarts[static_cast<size_t>(page)];
        const int end = text.pageEnds[static_cast<size_t>(page)];
        if (end > text.lineCount) __builtin_trap();
        // The window asks for any line of the page, or past it on a short one: never out of bounds.
        for (int k = 0; k < NoticeText::kRows; ++k) (void)text.Line(start + k).size();
    }
    return 0;
}
