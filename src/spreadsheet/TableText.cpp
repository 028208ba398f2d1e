#include "spreadsheet/TableText.h"

#include "app/CMode.h"
#include "platform/CodePage.h"

#include <cstring>

namespace tal {

std::u16string TableTextToWide(const char (&field)[EntryQueueInfo::kTextBytes]) {
    return platform::ToUtf16(ServiceCodePage(), std::string(field, strnlen(field, sizeof field)));
}

std::string WideToTableText(const std::u16string& units) { return platform::FromUtf16(ServiceCodePage(), units); }

}  // namespace tal
