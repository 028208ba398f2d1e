/*
 * Moves the entry-queue table between its workbook and the map in memory. Loading opens the
 * workbook, takes its first sheet and turns the rows after the headers into records keyed by id; a
 * bad row is dropped with a box while the others still load. Saving opens the existing workbook
 * for its header rows, fills a fresh one-sheet workbook with them and the records, then replaces
 * the file. The column numbers in ReadRecordColumns and WriteEntryQueueSheet must agree, as
 * nothing checks one against the other.
 */
#include "spreadsheet/EntryQueueXls.h"

#include "foundation/Log.h"
#include "platform/Fs.h"
#include "platform/MessageBox.h"
#include "spreadsheet/TableText.h"

#include <cstdio>
#include <memory>

namespace tal {
namespace {

using sheet::Cell;
using sheet::CellKind;

constexpr size_t kCellText = EntryQueueInfo::kTextBytes;

void ShowLoadFail() {
    platform::ShowMessageBox("Load Failed", std::string(kEntryQueueXlsPath) + " Load Fail",
                             platform::MB_OK | platform::MB_ICONWARNING);
}

// Narrow text is passed on byte for byte and codePage plays no part; only wide text is converted.
// A number or an empty cell leaves the field as the new record had it.
void ReadCellText(const Cell& cell, int codePage, char (&field)[kCellText]) {
    if (cell.Kind() == CellKind::NarrowText)
        SetEntryQueueText(field, cell.GetNarrowText());
    else if (cell.Kind() == CellKind::WideText)
        WideToTableText(cell.GetWideText(), codePage, field);
}

// Reads columns 1 to 16; false when the kit has no cell for one of them.
bool ReadRecordColumns(sheet::Sheet& sheet, size_t row, int codePage, EntryQueueInfo& r) {
    // GetCell returns null only past the sheet's limits. A blank cell within them comes back as an
    // empty one, so its number reads as 0. Entry 0 stays null because the caller has already read
    // the id.
    Cell* cells[kEntryQueueColumns] = {};
    for (size_t column = 1; column < kEntryQueueColumns; ++column)
        if (!(cells[column] = sheet.GetCell(row, column))) return false;
    auto integer = [&](size_t column) { return cells[column]->GetInteger(); };
    // Keeps the low eight bits only: 300 in the sheet becomes 44, and -1 becomes 255.
    auto byte = [&](size_t column) { return static_cast<uint8_t>(integer(column)); };
    auto text = [&](size_t column, char (&field)[kCellText]) { ReadCellText(*cells[column], codePage, field); };
    text(1, r.name);
    text(2, r.displayName);
    r.teamSize = integer(3);
    r.opponentSize = integer(4);
    r.extra1 = byte(5);
    r.extra2 = byte(6);
    r.extra3 = byte(7);
    r.extra4 = byte(8);
    r.levelRule = byte(9);
    r.baseLevel = integer(10);
    r.baseLevelMax = integer(11);
    text(12, r.winReward);
    text(13, r.drawReward);
    text(14, r.lossReward);
    text(15, r.objective);
    text(16, r.imageFile);
    return true;
}

// Copies the value under its own kind, so a header number stays a number. An empty source leaves
// the target as it is.
void CopyHeaderCell(const Cell& from, Cell& to) {
    switch (from.Kind()) {
        case CellKind::NarrowText: to.SetNarrowText(from.GetNarrowText()); break;
        case CellKind::WideText: to.SetWideText(from.GetWideText()); break;
        case CellKind::Integer: to.SetInteger(from.GetInteger()); break;
        case CellKind::Float: to.SetDouble(from.GetDouble()); break;
        default: break;
    }
}

}  // namespace

void ReadEntryQueueSheet(sheet::Sheet& sheet, EntryQueueMap& table, int codePage) {
    const size_t rows = sheet.RowCount();
    for (size_t row = kEntryQueueHeaderRows; row < rows; ++row) {
        auto record = std::make_unique<EntryQueueInfo>();
        Cell* idCell = sheet.GetCell(row, 0);
        record->id = idCell ? idCell->GetInteger() : 0;
        if (record->id == 0) continue;
        if (!ReadRecordColumns(sheet, row, codePage, *record)) {
            ShowLoadFail();
            continue;
        }
        // A negative id is kept too, under its unsigned value: -1 becomes key 4294967295.
        const uint32_t key = static_cast<uint32_t>(record->id);
        if (table.count(key)) {
            char caption[32];
            // Rows count from 0 here but from 1 in a spreadsheet program, so the first record row,
            // index 3, is shown as "Row [4]".
            std::snprintf(caption, sizeof caption, "Row [%zu]", row + 1);
            platform::ShowMessageBox(caption, "EntryQueue Map Key is already Exist!!!", platform::MB_OK);
            ShowLoadFail();
            continue;
        }
        table.emplace(key, std::move(record));
    }
}

bool WriteEntryQueueSheet(sheet::Sheet& header, const EntryQueueMap& table, sheet::Sheet& out, int codePage) {
    const size_t columns = header.ColumnCount();
    // FindCell makes no cells, so gaps in the old headers stay gaps in the new sheet.
    for (size_t row = 0; row < kEntryQueueHeaderRows; ++row)
        for (size_t column = 0; column < columns; ++column)
            if (const Cell* from = header.FindCell(row, column))
                if (Cell* to = out.GetCell(row, column)) CopyHeaderCell(*from, *to);
    size_t row = kEntryQueueHeaderRows;
    for (const auto& [key, record] : table) {
        // With three header rows, 65,533 records fit. The test also keeps GetCell from returning
        // null to the two lambdas below, which use its result unchecked.
        if (row >= sheet::Sheet::kMaxRows) return false;
        const EntryQueueInfo& r = *record;
        auto integer = [&](size_t column, int32_t value) { out.GetCell(row, column)->SetInteger(value); };
        auto text = [&](size_t column, const char (&field)[kCellText]) {
            out.GetCell(row, column)->SetWideText(TableTextToWide(field, codePage));
        };
        integer(0, r.id);
        text(1, r.name);
        text(2, r.displayName);
        integer(3, r.teamSize);
        integer(4, r.opponentSize);
        integer(5, r.extra1);
        integer(6, r.extra2);
        integer(7, r.extra3);
        integer(8, r.extra4);
        integer(9, r.levelRule);
        integer(10, r.baseLevel);
        integer(11, r.baseLevelMax);
        text(12, r.winReward);
        text(13, r.drawReward);
        text(14, r.lossReward);
        text(15, r.objective);
        text(16, r.imageFile);
        ++row;
    }
    return true;
}

}  // namespace tal

bool LoadEntryQueueXls(tal::sheet::Workbook& book, EntryQueueMap& table, int codePage) {
    if (!book.Open(tal::kEntryQueueXlsPath)) {
        tal::Logf("%s: %s", tal::kEntryQueueXlsPath, book.LastError().c_str());
        tal::ShowLoadFail();
        return false;
    }
    // Rows dropped inside the sheet do not change the result: true means only that the first sheet
    // was there to read.
    tal::sheet::Sheet* sheet = book.GetSheet(0);
    if (!sheet) return false;
    tal::ReadEntryQueueSheet(*sheet, table, codePage);
    return true;
}

bool SaveEntryQueueXls(const EntryQueueMap& table, int codePage) {
    const std::string path = tal::kEntryQueueXlsPath;
    tal::sheet::Workbook old;
    // The header rows exist only in the old workbook, so without it there is nothing to build the
    // new one from.
    if (!old.Open(path)) {
        tal::Logf("%s: %s; nothing written", tal::kEntryQueueXlsPath, old.LastError().c_str());
        return false;
    }
    tal::sheet::Sheet* header = old.GetSheet(0);
    if (!header) return false;
    tal::sheet::Workbook book;
    // Only sheet 0 is carried over: the saved workbook has a single sheet, named "Sheet1".
    book.New(1);
    tal::sheet::Sheet* out = book.GetSheet(0);
    if (!out) return false;
    if (!tal::WriteEntryQueueSheet(*header, table, *out, codePage)) return false;
    // The header pointer leads into this workbook, so it may be closed only after the rows are
    // copied.
    old.Close();
    // The kit writes beside the old file and renames over it, so a failed
    // save keeps the old workbook.
    if (!book.Save(path)) {
        tal::Logf("%s: %s", tal::kEntryQueueXlsPath, book.LastError().c_str());
        return false;
    }
    return true;
}
