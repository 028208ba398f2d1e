#pragma once
// Texts of the entry-queue table files: fields in a code page, cells in
// UTF-16. The client's fields are in the service's code page (0 stands for
// it here); the table tool keeps a workbook's texts as UTF-8, so that no
// character the service's code page lacks is lost on the way through.
#include "contents/entryqueue/EntryQueueInfo.h"

#include <string>

namespace tal {

// 0 as the service's code page, any other number as itself.
int TableCodePage(int codePage);

// A field's text as UTF-16 units.
std::u16string TableTextToWide(const char (&field)[EntryQueueInfo::kTextBytes], int codePage);
// UTF-16 units into a field: at most kTextBytes - 1 bytes of the code page,
// cut before a character that would not fit whole.
void WideToTableText(const std::u16string& units, int codePage, char (&field)[EntryQueueInfo::kTextBytes]);

}  // namespace tal
