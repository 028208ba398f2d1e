#pragma once
// Texts of the entry-queue table files: fields in the client's code page,
// cells in UTF-16.
#include "contents/entryqueue/EntryQueueInfo.h"

#include <string>
#include <string_view>

namespace tal {

// Copies text up to its first zero into the field, at most kTextBytes - 1
// bytes and never half a double-byte character, and terminates it.
void CopyTableText(char (&field)[EntryQueueInfo::kTextBytes], std::string_view text);

// A field's text as UTF-16 units, and UTF-16 units as field text.
std::u16string TableTextToWide(const char (&field)[EntryQueueInfo::kTextBytes]);
std::string WideToTableText(const std::u16string& units);

}  // namespace tal
