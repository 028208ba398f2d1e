#pragma once
// The entry-queue workbook: sheet 0, three header rows, then one record a
// row in 17 columns in the field order of EntryQueueInfo.
#include "contents/entryqueue/EntryQueueInfo.h"
#include "spreadsheet/Workbook.h"

namespace tal {

inline constexpr const char* kEntryQueueXlsPath = "Data\\Table\\EntryQueue.xls";
inline constexpr size_t kEntryQueueHeaderRows = 3;
inline constexpr size_t kEntryQueueColumns = 17;

// Adds the sheet's records to the table, their texts in `codePage` (0: the
// service's). A row whose id reads as 0 is skipped; a row with a missing
// cell or an id already present is dropped with the load-fail box (a
// repeated id first with its own box).
void ReadEntryQueueSheet(sheet::Sheet& sheet, EntryQueueMap& table, int codePage = 0);

// Copies the header rows of `header` and writes the records from row 3 on,
// their texts read in `codePage`; false when the sheet has no room for them all.
bool WriteEntryQueueSheet(sheet::Sheet& header, const EntryQueueMap& table, sheet::Sheet& out, int codePage = 0);

}  // namespace tal

// Opens "Data\Table\EntryQueue.xls" in the workbook object and reads its
// first sheet into the table.
bool LoadEntryQueueXls(tal::sheet::Workbook& book, EntryQueueMap& table, int codePage = 0);

// Writes the table back as "Data\Table\EntryQueue.xls", keeping the header
// rows of the file there; the old file stays until the new one is complete.
bool SaveEntryQueueXls(const EntryQueueMap& table, int codePage = 0);
