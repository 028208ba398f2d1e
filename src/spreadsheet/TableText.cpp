#include "spreadsheet/TableText.h"

#include "app/CMode.h"
#include "platform/CodePage.h"
#include "ui/framework/TextStep.h"

#include <algorithm>
#include <cstring>

namespace tal {

void CopyTableText(char (&field)[EntryQueueInfo::kTextBytes], std::string_view text) {
    const size_t end = std::min(text.find('\0'), text.size());
    constexpr size_t kRoom = EntryQueueInfo::kTextBytes - 1;
    size_t kept = 0;
    while (kept < end) {
        const size_t step = static_cast<size_t>(CharLength(text.data() + kept, static_cast<int>(end - kept)));
        if (kept + step > kRoom) break;
        kept += step;
    }
    SetEntryQueueText(field, text.substr(0, kept));
}

std::u16string TableTextToWide(const char (&field)[EntryQueueInfo::kTextBytes]) {
    return platform::ToUtf16(ServiceCodePage(), std::string(field, strnlen(field, sizeof field)));
}

std::string WideToTableText(const std::u16string& units) { return platform::FromUtf16(ServiceCodePage(), units); }

}  // namespace tal
