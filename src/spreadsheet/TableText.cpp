/*
 * Converts table texts between fixed-size fields in a code page and UTF-16 cells, resolving code
 * page 0 on each call and cutting long texts between characters.
 */
#include "spreadsheet/TableText.h"

#include "app/CMode.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tal {

int TableCodePage(int codePage) { return codePage == 0 ? ServiceCodePage() : codePage; }

std::u16string TableTextToWide(const char (&field)[EntryQueueInfo::kTextBytes], int codePage) {
    return platform::ToUtf16(TableCodePage(codePage), std::string(field, strnlen(field, sizeof field)));
}

void WideToTableText(const std::u16string& units, int codePage, char (&field)[EntryQueueInfo::kTextBytes]) {
    const int page = TableCodePage(codePage);
    std::string text = platform::FromUtf16(page, units);
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    constexpr size_t kLimit = EntryQueueInfo::kTextBytes - 1;
    if (text.size() > kLimit) {
        size_t end = 0;
        if (page == platform::kUtf8CodePage) {
            // Steps back over UTF-8 continuation bytes. If a three-byte character starts at kLimit
            // - 1, text[kLimit] is its second byte, so end drops to kLimit - 1.
            end = kLimit;
            while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        } else {
            // In a double-byte page a trail byte can look like a lead byte, so characters are
            // stepped from the start.
            while (end < text.size()) {
                const int step = platform::CharBytes(page, text.data() + end, static_cast<int>(text.size() - end));
                if (end + static_cast<size_t>(step) > kLimit) break;
                end += static_cast<size_t>(step);
            }
        }
        text.resize(end);
    }
    SetEntryQueueText(field, text);
}

}  // namespace tal
