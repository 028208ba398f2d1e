/*
 * Checks how entry-queue records are read from a sheet and written to one, with sheets built in
 * memory instead of workbook files. Rows 0 to 2 are headers; each row after them is one record in
 * 17 columns: the id, two texts, nine numbers and five texts. In RowRules each case changes a
 * fresh sheet, which is then read into a map, and the ids, the message boxes and sometimes single
 * fields are compared. The write test merges the headers of an old sheet with the records of a map
 * and reads the result back.
 */
#include "spreadsheet/EntryQueueXls.h"

#include "SampleTables.h"
#include "spreadsheet/TableText.h"
#include "support/Cp949.h"
#include "EntryQueueTableExpect.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using tal::sheet::Cell;
using tal::sheet::CellKind;
using tal::sheet::Sheet;
using tal::test::Box;
using tal::test::BoxRecorder;
using tal::test::kXlsLoadFail;

// Puts narrow text, integers, wide text and a fraction into the headers and leaves most of row 2
// without cells, so the write test sees how different cell kinds and gaps are carried over.
void PutHeaders(Sheet& s) {
    for (size_t column = 0; column < tal::kEntryQueueColumns; ++column) {
        s.GetCell(0, column)->SetNarrowText("col" + std::to_string(column));
        s.GetCell(1, column)->SetInteger(static_cast<int32_t>(column));
    }
    s.GetCell(2, 0)->SetWideText(u"설명");
    s.GetCell(2, 3)->SetDouble(2.5);
}

// A row as a table author types it: numbers as integers, texts as narrow text.
void PutRow(Sheet& s, size_t row, int32_t id, const char* name) {
    s.GetCell(row, 0)->SetInteger(id);
    s.GetCell(row, 1)->SetNarrowText(name);
    s.GetCell(row, 2)->SetNarrowText(std::string("The ") + name);
    // Each number column holds its own index, 3 to 11, and each text below names its column, so a
    // value read from the wrong column can be recognised.
    for (size_t column = 3; column <= 11; ++column) s.GetCell(row, column)->SetInteger(static_cast<int32_t>(column));
    for (size_t column = 12; column <= 16; ++column) s.GetCell(row, column)->SetNarrowText("t" + std::to_string(column));
}

struct SheetCase {
    const char* what;
    // Runs after the headers are in place, so records start at row 3.
    std::function<void(Sheet&)> rows;
    // In the order of the map, which is ascending by unsigned id.
    std::vector<uint32_t> ids;
    // Compared in order and in number; an empty list means that reading must stay silent.
    std::vector<Box> boxes;
    // May be null when the ids and boxes say enough.
    std::function<void(const EntryQueueMap&)> check;
};

TEST(EntryQueueSheet, RowRules) {
    // The box counts rows from 1: the repeated id stands in row index 4 and is reported as row 5.
    const Box duplicateRow5{"Row [5]", "EntryQueue Map Key is already Exist!!!", tal::platform::MB_OK};
    const SheetCase cases[] = {
        {"header rows only", [](Sheet&) {}, {}, {}, nullptr},
        {"ids empty, 0 or text are skipped without a box",
         [](Sheet& s) {
             // PutRow first makes a complete row and then only the id cell is spoiled, so the id
             // alone can be the reason for skipping it.
             PutRow(s, 3, 1, "a");
             s.GetCell(3, 0)->Clear();
             PutRow(s, 4, 0, "b");
             PutRow(s, 5, 1, "c");
             s.GetCell(5, 0)->SetNarrowText("abc");
             PutRow(s, 6, 1, "d");
             s.GetCell(6, 0)->SetNarrowText("");
             PutRow(s, 7, 7, "e");
         },
         {7},
         {},
         nullptr},
        {"a repeated id keeps the first row and names the second",
         [](Sheet& s) {
             PutRow(s, 3, 5, "first");
             PutRow(s, 4, 5, "second");
             // Reading goes on after the repeated id, so this row is still loaded. The general
             // failure box comes once, after the one that names the row.
             PutRow(s, 5, 6, "third");
         },
         {5, 6},
         {duplicateRow5, kXlsLoadFail},
         [](const EntryQueueMap& t) { EXPECT_STREQ(t.at(5)->name, "first"); }},
        {"integer views of other cells",
         [](Sheet& s) {
             PutRow(s, 3, 1, "a");
             // Narrow text counts as the number it begins with, here 12, and leading blanks are
             // passed over, so the "  40 levels" below gives 40.
             s.GetCell(3, 0)->SetNarrowText("12abc");
             // Fractions are cut towards zero: 3.9 gives 3 and -3.9 gives -3, not -4.
             s.GetCell(3, 3)->SetDouble(3.9);
             s.GetCell(3, 4)->SetDouble(-3.9);
             // Wide text is not parsed as a number, so baseLevel becomes 0 even though the text is
             // "15".
             s.GetCell(3, 10)->SetWideText(u"15");
             s.GetCell(3, 11)->SetNarrowText("  40 levels");
         },
         {12},
         {},
         [](const EntryQueueMap& t) {
             const EntryQueueInfo& r = *t.at(12);
             EXPECT_EQ(r.teamSize, 3);
             EXPECT_EQ(r.opponentSize, -3);
             EXPECT_EQ(r.baseLevel, 0);
             EXPECT_EQ(r.baseLevelMax, 40);
         }},
        {"byte columns keep the low 8 bits",
         [](Sheet& s) {
             PutRow(s, 3, 2, "a");
             // 300 is 0x12C, whose low byte 0x2C is 44. The -1 put into column 6 below becomes
             // 0xFF, which is 255.
             for (size_t column = 5; column <= 9; ++column) s.GetCell(3, column)->SetInteger(300);
             s.GetCell(3, 6)->SetInteger(-1);
         },
         {2},
         {},
         [](const EntryQueueMap& t) {
             const EntryQueueInfo& r = *t.at(2);
             EXPECT_EQ(r.extra1, 44);
             EXPECT_EQ(r.extra2, 255);
             EXPECT_EQ(r.extra3, 44);
             EXPECT_EQ(r.extra4, 44);
             EXPECT_EQ(r.levelRule, 44);
         }},
        {"text columns: wide text converted, numbers and blanks empty",
         [](Sheet& s) {
             PutRow(s, 3, 3, "a");
             s.GetCell(3, 1)->SetInteger(77);
             s.GetCell(3, 2)->SetWideText(u"잿빛 광장");
             s.GetCell(3, 12)->SetDouble(1.5);
             s.GetCell(3, 13)->Clear();
         },
         {3},
         {},
         [](const EntryQueueMap& t) {
             const EntryQueueInfo& r = *t.at(3);
             // The number 77 is not turned into text. The whole field has to be zero, not just its
             // first byte.
             EXPECT_EQ(tal::test::Field(r.name), std::string(260, '\0'));
             EXPECT_EQ(std::string(r.displayName), tal::test::Cp949("잿빛 광장"));
             EXPECT_STREQ(r.winReward, "");
             EXPECT_STREQ(r.drawReward, "");
             EXPECT_STREQ(r.lossReward, "t14");
         }},
        {"long texts are cut to 259 bytes on whole characters",
         [](Sheet& s) {
             PutRow(s, 3, 4, "a");
             s.GetCell(3, 1)->SetNarrowText(std::string(300, 'n'));
             // 200 characters of two bytes each would need 400 bytes. The 259 that are free hold
             // 129 of them, 258 bytes, and the last free byte is not filled with half a character.
             s.GetCell(3, 2)->SetWideText(std::u16string(200, u'빙'));
         },
         {4},
         {},
         [](const EntryQueueMap& t) {
             const EntryQueueInfo& r = *t.at(4);
             EXPECT_EQ(std::string(r.name), std::string(259, 'n'));
             std::string expected;
             for (int i = 0; i < 129; ++i) expected += tal::test::Cp949("빙");
             EXPECT_EQ(std::string(r.displayName), expected);
         }},
        {"ids order as unsigned numbers",
         [](Sheet& s) {
             // As an unsigned key -1 is 0xFFFFFFFF, so this row comes last in the map although it
             // is the first in the sheet.
             PutRow(s, 3, -1, "a");
             PutRow(s, 4, 9, "b");
             PutRow(s, 5, 2, "c");
         },
         {2, 9, 0xFFFFFFFFu},
         {},
         nullptr},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case starts with an empty list, so boxes of an earlier case
        // cannot be counted again.
        BoxRecorder boxes;
        Sheet sheet("Sheet1");
        PutHeaders(sheet);
        c.rows(sheet);
        EntryQueueMap table;
        tal::ReadEntryQueueSheet(sheet, table);
        std::vector<uint32_t> ids;
        for (const auto& [id, record] : table) {
            ids.push_back(id);
            // The key and the id inside the record must agree; the cast is needed for the id
            // stored as -1.
            EXPECT_EQ(static_cast<uint32_t>(record->id), id);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(BoxRecorder::Boxes(), c.boxes);
        if (c.check) c.check(table);
    }
}

TEST(EntryQueueSheet, WriteKeepsHeadersSortsRowsAndWritesWideText) {
    Sheet old("Sheet1");
    PutHeaders(old);
    PutRow(old, 3, 999, "stale");  // rows past the headers are not carried over
    EntryQueueMap table;
    for (EntryQueueInfo& r : tal::tools::SampleEntryQueues()) {
        const uint32_t id = static_cast<uint32_t>(r.id);
        table.emplace(id, std::make_unique<EntryQueueInfo>(r));
    }
    auto low = std::make_unique<EntryQueueInfo>();
    // The id lies below those of the samples, so the record must come out first although it is
    // added last. Its texts stay empty on purpose, see the cell kinds below.
    low->id = 7;
    low->extra3 = 255;
    table.emplace(7, std::move(low));

    Sheet out("Sheet1");
    ASSERT_TRUE(tal::WriteEntryQueueSheet(old, table, out));
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < tal::kEntryQueueColumns; ++column) {
            const Cell* from = old.FindCell(row, column);
            const Cell* to = out.FindCell(row, column);
            if (!from) {
                // A header position without a cell may come out with no cell or with an empty one;
                // both count as unchanged.
                EXPECT_TRUE(!to || to->Kind() == CellKind::Empty);
                continue;
            }
            ASSERT_TRUE(to) << row << "," << column;
            EXPECT_EQ(to->Kind(), from->Kind());
            EXPECT_EQ(to->GetNarrowText(), from->GetNarrowText());
            EXPECT_EQ(to->GetWideText(), from->GetWideText());
            EXPECT_EQ(to->GetDouble(), from->GetDouble());
        }
    // Three header rows and three records; the stale row of the old sheet would make it seven.
    EXPECT_EQ(out.RowCount(), 6u);
    const int32_t ids[] = {7, 101, 205};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out.FindCell(3 + i, 0)->Kind(), CellKind::Integer);
        EXPECT_EQ(out.FindCell(3 + i, 0)->GetInteger(), ids[i]);
        // This covers the record with id 7 too: an empty text is still written as a wide text cell
        // and not left out.
        for (size_t column : {1, 2, 12, 13, 14, 15, 16}) EXPECT_EQ(out.FindCell(3 + i, column)->Kind(), CellKind::WideText);
        for (size_t column = 3; column <= 11; ++column) EXPECT_EQ(out.FindCell(3 + i, column)->Kind(), CellKind::Integer);
    }
    // Column 7 is extra3. A byte of 255 must be written as 255, not as a signed -1.
    EXPECT_EQ(out.FindCell(3, 7)->GetInteger(), 255);
    EXPECT_EQ(out.FindCell(5, 2)->GetWideText(), u"잿빛 광장");
    EXPECT_EQ(out.FindCell(4, 16)->GetWideText(), u"bf_glacier.bmp");

    EntryQueueMap back;
    BoxRecorder boxes;
    tal::ReadEntryQueueSheet(out, back);
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
    ASSERT_EQ(back.size(), table.size());
    for (const auto& [id, record] : table) tal::test::ExpectSameRecord(*back.at(id), *record);
}

}  // namespace
