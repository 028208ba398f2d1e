// Workbooks written by an independent writer (tools/workbooks/make_fixtures.py)
// read through our kit: every cell kind and value as that writer stored it.
#include "spreadsheet/Workbook.h"

#include <gtest/gtest.h>

#include <string>

namespace tal::sheet {
namespace {

// TAL_SHEET_DATA_DIR has to be defined by the build as a string, the directory of the fixture
// files.
std::string Fixture(const char* name) { return std::string(TAL_SHEET_DATA_DIR) + "/" + name; }

// Uses EXPECT because an ASSERT cannot return from a function with a result. A failed open
// therefore still hands back a book, and callers assert the sheet count before they dereference
// GetSheet(0).
Workbook OpenFixture(const char* name) {
    Workbook book;
    EXPECT_TRUE(book.Open(Fixture(name))) << name << ": " << book.LastError();
    return book;
}

// What each getter should give for one cell, including the getters that do not match its kind: a
// text cell has an integer reading too, and a number has empty texts.
struct Expect {
    size_t row, column;
    CellKind kind;
    int32_t integer;
    // Compared for Float cells alone; in other rows it is just filler.
    double number;
    std::string narrow;
    std::u16string wide;
};

// Compares one cell with its expectation. The trace names the position, since many calls share
// these lines.
void Check(Sheet& sheet, const Expect& e) {
    SCOPED_TRACE(testing::Message() << "row " << e.row << " column " << e.column);
    const Cell* cell = sheet.FindCell(e.row, e.column);
    // Leaves Check and not the calling test, so a missing cell is reported and the remaining cases
    // still run.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Kind(), e.kind);
    EXPECT_EQ(cell->GetInteger(), e.integer);
    if (e.kind == CellKind::Float) EXPECT_DOUBLE_EQ(cell->GetDouble(), e.number);
    EXPECT_EQ(cell->GetNarrowText(), e.narrow);
    EXPECT_EQ(cell->GetWideText(), e.wide);
}

TEST(WorkbookFixture, EntryQueueCasesReadAsTheirWriterStoredThem) {
    Workbook book = OpenFixture("entryqueue_cases.xls");
    ASSERT_EQ(book.SheetCount(), 1u);
    Sheet& sheet = *book.GetSheet(0);
    EXPECT_EQ(sheet.Name(), "Queues");
    // Counts are the highest index plus one: the last row read below is 9 and the last column 16.
    EXPECT_EQ(sheet.RowCount(), 10u);
    EXPECT_EQ(sheet.ColumnCount(), 17u);
    // Beyond the kinds, these fix how values convert to integers: 2.5 gives 2, the text "12abc"
    // gives 12, and a text with no leading number gives 0.
    const Expect cases[] = {
        {0, 0, CellKind::NarrowText, 0, 0, "id", u""},
        {0, 16, CellKind::NarrowText, 0, 0, "imageFile", u""},
        {1, 0, CellKind::WideText, 0, 0, "", u"\uc2dd\ubcc4"},
        {1, 1, CellKind::Integer, 7, 7, "", u""},
        {1, 2, CellKind::Float, 2, 2.5, "", u""},
        {2, 10, CellKind::Float, 8, 8.5, "", u""},
        {3, 0, CellKind::Integer, 5, 5, "", u""},
        {3, 2, CellKind::WideText, 0, 0, "", u"\uc11c\ub9ac \uacb0\ud22c\uc7a5"},
        {4, 0, CellKind::Integer, 5, 5, "", u""},
        {6, 0, CellKind::Integer, 0, 0, "", u""},
        {7, 0, CellKind::NarrowText, 0, 0, "none", u""},
        {8, 0, CellKind::NarrowText, 12, 0, "12abc", u""},  // the number it starts with
        {8, 1, CellKind::Integer, 42, 42, "", u""},
        {8, 3, CellKind::Float, 3, 3.9, "", u""},          // cut toward zero
        {8, 4, CellKind::NarrowText, 7, 0, "7 players", u""},
        {8, 5, CellKind::Integer, 300, 300, "", u""},
        {8, 10, CellKind::WideText, 0, 0, "", u"\uc2ed"},
        {8, 12, CellKind::Float, 1, 1.5, "", u""},
        {9, 0, CellKind::Float, 2000000000, 2e9, "", u""},  // past the RK range
    };
    for (const auto& e : cases) Check(sheet, e);
    // A position with no stored cell gives null, not an Empty cell.
    EXPECT_EQ(sheet.FindCell(5, 0), nullptr);
    EXPECT_EQ(sheet.FindCell(3, 13), nullptr);
}

TEST(WorkbookFixture, HeaderRowsOnly) {
    Workbook book = OpenFixture("entryqueue_headers.xls");
    ASSERT_EQ(book.SheetCount(), 1u);
    EXPECT_EQ(book.GetSheet(0)->RowCount(), 3u);
    // An index equal to the sheet count gives null, so callers can probe past the end.
    EXPECT_EQ(book.GetSheet(1), nullptr);
}

TEST(WorkbookFixture, WorkbookInsideTheMiniStream) {
    Workbook book = OpenFixture("mini_stream.xls");
    ASSERT_EQ(book.SheetCount(), 1u);
    Sheet& sheet = *book.GetSheet(0);
    // The integer reading drops the fraction toward zero, -7.25 to -7, and stops at the limit of
    // the type, 1.5e300 to INT32_MAX.
    const Expect cases[] = {
        {0, 0, CellKind::Integer, 42, 42, "", u""},
        {0, 1, CellKind::Float, -7, -7.25, "", u""},
        {0, 2, CellKind::NarrowText, 0, 0, "narrow", u""},
        {0, 3, CellKind::WideText, 0, 0, "", u"\ub113\uc740"},
        {1, 0, CellKind::Float, INT32_MAX, 1.5e300, "", u""},
    };
    for (const auto& e : cases) Check(sheet, e);
}

// Its shared strings span several CONTINUE records, long texts split across them.
TEST(WorkbookFixture, SharedStringsSplitAcrossContinueRecords) {
    Workbook book = OpenFixture("large_sst.xls");
    ASSERT_EQ(book.SheetCount(), 2u);
    Sheet& sheet = *book.GetSheet(0);
    // Rows 0 to 599 are numbered texts; 600 and 601 hold the two long ones.
    EXPECT_EQ(sheet.RowCount(), 602u);
    // First, middle and last numbered rows: if the reader lost its place at a record boundary, the
    // later strings would come out wrong.
    for (size_t row : {0u, 299u, 599u}) {
        char narrow[32];
        std::snprintf(narrow, sizeof narrow, "plain text number %04zu", row);
        Check(sheet, {row, 0, CellKind::Integer, static_cast<int32_t>(row), static_cast<double>(row), "", u""});
        Check(sheet, {row, 1, CellKind::NarrowText, 0, 0, narrow, u""});
        std::u16string wide = u"\ub113\uc740 ";
        // The prefix "plain text number " is 18 characters long, so this appends just the four
        // digits: row 299 gives the two Hangul syllables, a space and "0299".
        for (char c : std::string(narrow).substr(18)) wide.push_back(static_cast<char16_t>(c));
        Check(sheet, {row, 2, CellKind::WideText, 0, 0, "", wide});
    }
    // A BIFF8 record holds at most 8224 bytes, so 9000 narrow characters cannot fit in one, nor
    // can the 10000 bytes of the wide text below.
    Check(sheet, {600, 0, CellKind::NarrowText, 0, 0, std::string(9000, 'n'), u""});
    Check(sheet, {601, 0, CellKind::WideText, 0, 0, "", std::u16string(5000, u'\ud558')});
    EXPECT_EQ(book.GetSheet(1)->Name(), "Second");
    Check(*book.GetSheet(1), {0, 0, CellKind::NarrowText, 0, 0, "second sheet", u""});
}

// A file that cannot be opened is reported like a damaged one: false, a reason and no sheets.
TEST(WorkbookFixture, MissingFileFailsWithAReason) {
    Workbook book;
    EXPECT_FALSE(book.Open(Fixture("no_such_book.xls")));
    EXPECT_FALSE(book.LastError().empty());
    EXPECT_EQ(book.SheetCount(), 0u);
}

}  // namespace
}  // namespace tal::sheet
