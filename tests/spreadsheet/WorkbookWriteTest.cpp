// Workbooks we write: read back by our reader and by FreeXL, another reader
// of the format; saved so that a failed save keeps the old file.
#include "spreadsheet/Workbook.h"

#include "spreadsheet/BiffWriter.h"
#include "spreadsheet/CompoundFile.h"

#include "support/TempDir.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tal::sheet {
namespace {

// Every kind, integers on both sides of the RK range, texts long enough to
// split the shared string table.
void FillKinds(Workbook& book) {
    book.New(2);
    Sheet& s = *book.GetSheet(0);
    s.GetCell(0, 0)->SetInteger(0);
    s.GetCell(0, 1)->SetInteger(-1);
    // The two ends of a signed 30-bit number, 536870911 and -536870912: the last integers that
    // still fit an RK record.
    s.GetCell(0, 2)->SetInteger((1 << 29) - 1);
    s.GetCell(0, 3)->SetInteger(-(1 << 29));
    s.GetCell(0, 4)->SetDouble(3.9);
    // Far too small and too precise for an RK number, so it tests the full double form and its
    // sign.
    s.GetCell(0, 5)->SetDouble(-1e-300);
    s.GetCell(1, 0)->SetNarrowText("frost_duel");
    s.GetCell(1, 1)->SetNarrowText(std::string("\xb1\xe2\xbb\xe7", 4));  // code-page text: written wide
    s.GetCell(1, 2)->SetWideText(u"\uc11c\ub9ac \uacb0\ud22c\uc7a5");
    s.GetCell(1, 3)->SetNarrowText("frost_duel");  // shared with (1, 0)
    s.GetCell(1, 4)->SetWideText(u"latin");        // stays wide
    s.GetCell(1, 5)->SetNarrowText("");            // empty texts stay texts of their width
    s.GetCell(1, 6)->SetWideText(u"");
    // Column 255 is the last one BIFF8 allows, and 9000 characters exceed the 8224 bytes of a
    // single record.
    s.GetCell(2, 255)->SetNarrowText(std::string(9000, 'n'));
    s.GetCell(3, 0)->SetWideText(std::u16string(6000, u'\ud558'));
    s.GetCell(4, 7);  // made but empty: not written
    // The last row BIFF8 allows, on the second sheet, so that sheet's own offset and row numbers
    // are tested as well.
    book.GetSheet(1)->GetCell(65535, 0)->SetInteger(12);
}

// Walks the cells of the source book and looks each one up in the copy. Two positions differ on
// purpose: the made but empty cell and the code-page text.
TEST(WorkbookWrite, EveryKindRoundTrips) {
    Workbook book;
    FillKinds(book);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(book.SaveToBytes(bytes)) << book.LastError();
    Workbook back;
    ASSERT_TRUE(back.Load(bytes)) << back.LastError();
    ASSERT_EQ(back.SheetCount(), 2u);
    EXPECT_EQ(back.GetSheet(0)->Name(), "Sheet1");
    EXPECT_EQ(back.GetSheet(1)->Name(), "Sheet2");
    const auto& original = book.GetSheet(0)->Cells();
    for (const auto& [at, cell] : original) {
        SCOPED_TRACE(testing::Message() << "row " << at.first << " column " << at.second);
        const Cell* read = back.GetSheet(0)->FindCell(at.first, at.second);
        // An Empty cell leaves no record behind, so the copy has nothing at all at that position.
        if (cell.Kind() == CellKind::Empty) {
            EXPECT_EQ(read, nullptr);
            continue;
        }
        ASSERT_NE(read, nullptr);
        if (at == std::pair<uint32_t, uint32_t>{1, 1}) {
            // The 8-bit form holds UTF-16 units, not code-page bytes: these go out wide.
            EXPECT_EQ(read->Kind(), CellKind::WideText);
            // Four code-page bytes make two Hangul syllables, U+AE30 and U+C0AC.
            EXPECT_EQ(read->GetWideText(), u"\uae30\uc0ac");
            continue;
        }
        EXPECT_EQ(read->Kind(), cell.Kind());
        EXPECT_EQ(read->GetInteger(), cell.GetInteger());
        // Exact equality: a stored double must come back with no rounding at all.
        EXPECT_EQ(read->GetDouble(), cell.GetDouble());
        EXPECT_EQ(read->GetNarrowText(), cell.GetNarrowText());
        EXPECT_EQ(read->GetWideText(), cell.GetWideText());
    }
    // The source has five rows because of its empty cell at (4, 7); without a record for it the
    // copy ends at row 3.
    EXPECT_EQ(back.GetSheet(0)->RowCount(), 4u);
    EXPECT_EQ(back.GetSheet(0)->ColumnCount(), 256u);
    EXPECT_EQ(back.GetSheet(1)->FindCell(65535, 0)->GetInteger(), 12);
}

// Integers past the 30 bits of an RK number travel as floating-point numbers.
TEST(WorkbookWrite, IntegersPastTheRkRangeKeepTheirValue) {
    // The first values outside the range on either side, 536870912 and -536870913, then the limits
    // of the type.
    for (int32_t v : {1 << 29, -(1 << 29) - 1, INT32_MAX, INT32_MIN}) {
        Workbook book;
        book.New(1);
        book.GetSheet(0)->GetCell(0, 0)->SetInteger(v);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(book.SaveToBytes(bytes));
        Workbook back;
        ASSERT_TRUE(back.Load(bytes)) << back.LastError();
        // The kind changes on the way, but the value does not: a double holds any 32-bit integer
        // exactly.
        EXPECT_EQ(back.GetSheet(0)->FindCell(0, 0)->Kind(), CellKind::Float);
        EXPECT_EQ(back.GetSheet(0)->FindCell(0, 0)->GetInteger(), v);
    }
}

// Small workbooks go into the mini stream, large ones into regular sectors
// (past 109 FAT sectors the FAT is listed through DIFAT sectors).
TEST(WorkbookWrite, SizesAcrossTheContainerLayouts) {
    for (size_t rows : {1u, 200u, 250u}) {
        SCOPED_TRACE(rows);
        Workbook book;
        book.New(1);
        for (size_t r = 0; r < rows; ++r) {
            // Row numbers double as a check on the far end of the stream, where the last row is
            // read back.
            book.GetSheet(0)->GetCell(r, 0)->SetInteger(static_cast<int32_t>(r));
            // 250 rows of long texts: some 8 MB, more than 109 FAT sectors map.
            if (rows == 250u) book.GetSheet(0)->GetCell(r, 1)->SetNarrowText(std::string(32000, static_cast<char>('a' + r % 26)) + std::to_string(r));
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(book.SaveToBytes(bytes));
        if (rows == 1u) EXPECT_LT(bytes.size(), 4096u);
        if (rows == 200u) EXPECT_GT(bytes.size(), 4096u);
        // 109 FAT sectors of 128 entries, each mapping 512 bytes, cover 7143424 bytes. The 250
        // texts alone take over 8000000, and the row number at the end of each keeps them
        // distinct, so the shared table cannot merge them.
        if (rows == 250u) EXPECT_GT(bytes.size(), 109u * 128u * 512u);
        Workbook back;
        ASSERT_TRUE(back.Load(bytes)) << back.LastError();
        EXPECT_EQ(back.GetSheet(0)->RowCount(), rows);
        EXPECT_EQ(back.GetSheet(0)->FindCell(rows - 1, 0)->GetInteger(), static_cast<int32_t>(rows - 1));
        // 249 % 26 is 15, which makes the filler letter 'p'.
        if (rows == 250u) EXPECT_EQ(back.GetSheet(0)->FindCell(249, 1)->GetNarrowText(), std::string(32000, 'p') + "249");
    }
}

// A second reader guards against a mistake that our writer and reader share, which a round trip
// would not show. Both container layouts are tried.
TEST(WorkbookWrite, FreeXlReadsWhatWeWrite) {
    for (bool small : {true, false}) {
        SCOPED_TRACE(small ? "mini stream" : "regular sectors");
        test::TempDir dir;
        Workbook book;
        if (small) {
            book.New(1);
            book.GetSheet(0)->GetCell(0, 0)->SetInteger(7);
            book.GetSheet(0)->GetCell(0, 1)->SetNarrowText("pebble");
            book.GetSheet(0)->GetCell(1, 2)->SetDouble(3.9);
            book.GetSheet(0)->GetCell(1, 3)->SetWideText(u"\ub113\uc740");
            // FreeXL drops a whole workbook over one zero-length string.
            book.GetSheet(0)->GetCell(1, 4)->SetNarrowText("");
            book.GetSheet(0)->GetCell(2, 0)->SetWideText(u"");
        } else {
            FillKinds(book);
        }
        // FreeXL opens a path, so the book has to reach the disk through Save.
        const std::string path = dir.Path() + "/written.xls";
        ASSERT_TRUE(book.Save(path)) << book.LastError();

        const void* handle = nullptr;
        ASSERT_EQ(freexl_open(path.c_str(), &handle), FREEXL_OK);
        ASSERT_NE(handle, nullptr) << "FreeXL refused the workbook";  // its refusals can come back as FREEXL_OK
        unsigned int sheets = 0;
        ASSERT_EQ(freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets), FREEXL_OK);
        EXPECT_EQ(sheets, book.SheetCount());
        // The dimension and cell calls below work on the selected sheet, so this has to come
        // first.
        ASSERT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
        unsigned int rows = 0;
        unsigned short columns = 0;
        ASSERT_EQ(freexl_worksheet_dimensions(handle, &rows, &columns), FREEXL_OK);
        EXPECT_EQ(rows, book.GetSheet(0)->RowCount() - (small ? 0 : 1));  // the empty cell is not written
        // In the larger book the text in column 255 sets this to 256; dropping the empty cell in
        // column 7 does not change it.
        EXPECT_EQ(columns, book.GetSheet(0)->ColumnCount());
        for (const auto& [at, cell] : book.GetSheet(0)->Cells()) {
            // Nothing was written for these, so there is nothing to compare.
            if (cell.Kind() == CellKind::Empty) continue;
            SCOPED_TRACE(testing::Message() << "row " << at.first << " column " << at.second);
            FreeXL_CellValue value;
            ASSERT_EQ(freexl_get_cell_value(handle, at.first, static_cast<unsigned short>(at.second), &value), FREEXL_OK);
            // Numbers also have empty texts, so the kind has to be tested before the cell counts
            // as an empty text.
            if (cell.GetNarrowText().empty() && cell.GetWideText().empty() && cell.Kind() != CellKind::Integer &&
                cell.Kind() != CellKind::Float) {
                EXPECT_EQ(value.type, FREEXL_CELL_NULL) << "an empty text reads as a blank";
                continue;
            }
            switch (cell.Kind()) {
                case CellKind::Integer:
                    // The integers of this sheet all fit an RK record; one outside that range
                    // would arrive as a double instead.
                    ASSERT_EQ(value.type, FREEXL_CELL_INT);
                    EXPECT_EQ(value.value.int_value, cell.GetInteger());
                    break;
                case CellKind::Float:
                    ASSERT_EQ(value.type, FREEXL_CELL_DOUBLE);
                    EXPECT_EQ(value.value.double_value, cell.GetDouble());
                    break;
                case CellKind::NarrowText:
                    ASSERT_EQ(value.type, FREEXL_CELL_SST_TEXT);
                    // FreeXL gives UTF-8; our ASCII texts read alike.
                    if (cell.GetNarrowText()[0] != '\xb1') EXPECT_EQ(value.value.text_value, cell.GetNarrowText());
                    break;
                case CellKind::WideText: {
                    ASSERT_EQ(value.type, FREEXL_CELL_SST_TEXT);
                    std::string utf8;
                    // Encodes to UTF-8 for comparison with one-byte and three-byte forms alone,
                    // which suffices for these ASCII and Hangul texts. A character from U+0080 to
                    // U+07FF or a surrogate pair would need its own branch. U+D558 gives ED 95 98.
                    for (char16_t c : cell.GetWideText()) {
                        if (c < 0x80) {
                            utf8.push_back(static_cast<char>(c));
                        } else {
                            utf8.push_back(static_cast<char>(0xE0 | c >> 12));
                            utf8.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
                            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
                        }
                    }
                    EXPECT_EQ(value.value.text_value, utf8);
                    break;
                }
                case CellKind::Empty: break;
            }
        }
        // Closed in each round, before the temporary directory that holds the file goes out of
        // scope.
        freexl_close(handle);
    }
}

TEST(WorkbookWrite, SaveReplacesTheFileOnlyWhenWhole) {
    test::TempDir dir;
    const std::string path = dir.Path() + "/table.xls";
    Workbook book;
    book.New(1);
    book.GetSheet(0)->GetCell(0, 0)->SetInteger(1);
    ASSERT_TRUE(book.Save(path));
    // A new value, so that reading 2 back proves the second save took the place of the first.
    book.GetSheet(0)->GetCell(0, 0)->SetInteger(2);
    ASSERT_TRUE(book.Save(path));  // over an existing file
    Workbook back;
    ASSERT_TRUE(back.Open(path));
    EXPECT_EQ(back.GetSheet(0)->FindCell(0, 0)->GetInteger(), 2);

    // Failed saves leave what was there and report why.
    const std::string before = dir.Read("table.xls");
    // This value exists in memory alone; if it reached table.xls, the comparison with the earlier
    // bytes would fail.
    book.GetSheet(0)->GetCell(0, 0)->SetInteger(3);
    // The parent directory does not exist, so the file cannot be created.
    EXPECT_FALSE(book.Save(dir.Path() + "/missing/table.xls"));
    EXPECT_FALSE(book.LastError().empty());
    // Makes a directory that is not empty at the target path: a file cannot replace it, and its
    // contents must survive the attempt.
    dir.Write("taken/inside.txt", "x");
    EXPECT_FALSE(book.Save(dir.Path() + "/taken"));
    EXPECT_EQ(dir.Read("taken/inside.txt"), "x");
    EXPECT_EQ(dir.Read("table.xls"), before);

    // A book without New or Load has no sheets, and saving it is an error with a reason, not an
    // empty file.
    Workbook none;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(none.SaveToBytes(bytes));
    EXPECT_FALSE(none.LastError().empty());
}

// Sheet names are UTF-8 whichever form they are written in: 8-bit units
// while every character is below U+0100, else wide; cut at 31 UTF-16 units,
// never inside a character. Our reader and FreeXL read them back alike.
TEST(WorkbookWrite, SheetNamesKeepOneEncodingAndAreCutWhole) {
    // Forty letters of two UTF-8 bytes but one UTF-16 unit each: the limit counts units, so 31
    // letters remain, not 15.
    std::string cyrillic;
    for (int i = 0; i < 40; ++i) cyrillic += "\u041b";
    std::string cut;
    for (int i = 0; i < 31; ++i) cut += "\u041b";
    // The name given to the sheet and the name both readers should return.
    struct NameCase {
        std::string name, read;
    };
    // The emoji takes two units: after 30 letters it would end at 32 and is dropped whole, after
    // 29 it ends at exactly 31 and stays. One character above U+00FF, the omega, makes its whole
    // name wide. The byte 0xFF is not valid UTF-8 and reads back as U+FFFD.
    const std::vector<NameCase> cases = {{"Alpha", "Alpha"},
                 {"Donn\u00e9es", "Donn\u00e9es"},
                 {"\u041b\u0438\u0441\u0442", "\u041b\u0438\u0441\u0442"},
                 {"\uc2dc\ud2b8\uc77c\ubc88", "\uc2dc\ud2b8\uc77c\ubc88"},
                 {"\u00c9t\u00e9\u03a9", "\u00c9t\u00e9\u03a9"},
                 {cyrillic, cut},
                 {std::string(30, 'a') + "\U0001F600", std::string(30, 'a')},
                 {std::string(29, 'a') + "\U0001F600", std::string(29, 'a') + "\U0001F600"},
                 {std::string("a\xff") + "b", "a\ufffdb"}};
    // Sheets are built directly and passed to the record writer, which lets each carry its own
    // name instead of the "Sheet1" and "Sheet2" that New gives.
    std::vector<Sheet> sheets;
    for (const auto& c : cases) sheets.emplace_back(c.name).GetCell(0, 0)->SetInteger(1);
    const std::vector<uint8_t> bytes = WriteCompoundFile(u"Workbook", WriteBiffWorkbook(sheets));
    Workbook back;
    ASSERT_TRUE(back.Load(bytes)) << back.LastError();
    // Stops here on a mismatch, since the loop below dereferences a sheet for each case.
    ASSERT_EQ(back.SheetCount(), cases.size());
    test::TempDir dir;
    // The same bytes go to disk, so both readers judge one and the same file.
    dir.Write("names.xls", std::string(bytes.begin(), bytes.end()));
    const void* handle = nullptr;
    ASSERT_EQ(freexl_open((dir.Path() + "/names.xls").c_str(), &handle), FREEXL_OK);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(back.GetSheet(i)->Name(), cases[i].read);
        const char* name = nullptr;
        ASSERT_EQ(freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name), FREEXL_OK);
        // A std::string must not be built from a null pointer; a missing name becomes an empty one
        // and fails the comparison instead.
        EXPECT_EQ(std::string(name ? name : ""), cases[i].read);
    }
    freexl_close(handle);
}

}  // namespace
}  // namespace tal::sheet
