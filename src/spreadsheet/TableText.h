#pragma once
// Texts of the entry-queue table files: fields in the client's code page,
// cells in UTF-16.
#include "contents/entryqueue/EntryQueueInfo.h"

#include <string>
#include <string_view>

namespace tal {

// A field's text as UTF-16 units, and UTF-16 units as field text.
std::u16string TableTextToWide(const char (&field)[EntryQueueInfo::kTextBytes]);
std::string WideToTableText(const std::u16string& units);

}  // namespace tal
