// The entry-queue table through workbook files: ones written by xlwt
// (tools/workbooks/make_fixtures.py), and the table's own write-back
// read again by our reader and by FreeXL.
#include "spreadsheet/CTableMng.h"

#include "SampleTables.h"
#include "spreadsheet/EntryQueueXls.h"
#include "spreadsheet/Workbook.h"
#include "support/Cp949.h"
#include "support/TempDir.h"
#include "EntryQueueTableExpect.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using tal::sheet::CellKind;
using tal::test::BoxRecorder;
using tal::test::ExpectTableHolds;
using tal::test::kXlsLoadFail;

// A relative path: the tests write it through the temporary directory, open it as it stands with
// our reader, and put the directory in front of it for FreeXL.
constexpr const char* kXls = "Data/Table/EntryQueue.xls";

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TAL_SHEET_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Reading through rdbuf() leaves the state of the stream alone, so this fails when the file
    // could not be opened and not because its end was reached.
    EXPECT_TRUE(in.good()) << name;
    return bytes.str();
}

std::vector<uint8_t> TwoBex() {
    for (auto& [file, bytes] : tal::tools::SampleBexFiles())
        if (file == "two.bex") return bytes;
    return {};
}

class EntryQueueWorkbookTest : public ::testing::Test {
protected:
    // Creation reads the workbook by default in these tests; the one that starts from the record
    // file sets the flag back itself.
    void SetUp() override { useBinaryTable = false; }
    void TearDown() override {
        CTableMng::DestroyInstance();
        useBinaryTable = true;
    }
    tal::test::TempDir dir_{true};
    BoxRecorder boxes_;
};

TEST_F(EntryQueueWorkbookTest, WorkbookAndRecordFileLoadIntoEqualTables) {
    dir_.Write(kXls, Fixture("entryqueue_sample.xls"));
    ASSERT_TRUE(CTableMng::CreateInstance());
    ExpectTableHolds(CTableMng::GetInstance()->Table(), tal::tools::SampleEntryQueues());

    dir_.Write("Data/Table/EntryQueue.bex", TwoBex());
    // A second table beside the global instance. ReloadFromBex names its source directly, so it
    // reads the record file although useBinaryTable is false.
    CTableMng fromBex;
    ASSERT_TRUE(fromBex.ReloadFromBex());
    ExpectTableHolds(fromBex.Table(), tal::tools::SampleEntryQueues());
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

TEST_F(EntryQueueWorkbookTest, RowRulesHoldForAnotherWritersWorkbook) {
    struct Case {
        const char* file;
        std::vector<uint32_t> ids;
        std::vector<tal::test::Box> boxes;
    };
    // The headers file must give an empty table and no box. The other one has a repeated id in row
    // 5, counted from 1, which brings the box for that row and then the general one.
    const Case cases[] = {
        {"entryqueue_headers.xls", {}, {}},
        {"entryqueue_cases.xls",
         {5, 12, 2000000000},
         {{"Row [5]", "EntryQueue Map Key is already Exist!!!", tal::platform::MB_OK}, kXlsLoadFail}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dir_.Write(kXls, Fixture(c.file));
        BoxRecorder::Boxes().clear();
        CTableMng table;
        // True for both files: a repeated id shows its boxes but does not make the load fail.
        EXPECT_TRUE(table.ReloadFromXls());
        std::vector<uint32_t> ids;
        for (const auto& [id, record] : table.Table()) ids.push_back(id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(BoxRecorder::Boxes(), c.boxes);
        // These records exist only in the second workbook, hence the conditions. A record that is
        // wrongly absent is already caught by the comparison of ids above.
        if (const EntryQueueInfo* first = table.Find(5)) EXPECT_STREQ(first->name, "first");
        // An RK cell keeps integers in 30 signed bits, up to 536870911, so a writer has to store
        // this id in another form that the reader must know as well.
        if (const EntryQueueInfo* big = table.Find(2000000000)) EXPECT_STREQ(big->name, "big_id") << "an id past the RK range";
        if (const EntryQueueInfo* r = table.Find(12)) {
            EXPECT_STREQ(r->name, "") << "a number in a text column";
            EXPECT_STREQ(r->displayName, "Views");
            EXPECT_EQ(r->teamSize, 3);
            EXPECT_EQ(r->opponentSize, 7);
            EXPECT_EQ(r->extra1, 44);
            EXPECT_EQ(r->levelRule, 3);
            EXPECT_EQ(r->baseLevel, 0) << "wide text in a number column";
            EXPECT_STREQ(r->winReward, "");
        }
    }
}

// FreeXL's text of a cell (UTF-8), or its number as text.
std::string FreeXlCell(const void* handle, unsigned row, unsigned short column) {
    FreeXL_CellValue value;
    // Errors and unexpected kinds come back as text in angle brackets, so the comparison in the
    // test fails and shows what was found.
    if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK) return "<error>";
    switch (value.type) {
        case FREEXL_CELL_INT: return std::to_string(value.value.int_value);
        case FREEXL_CELL_DOUBLE: {
            std::ostringstream s;
            // The stream prints 8.5 as "8.5", where std::to_string would give "8.500000".
            s << value.value.double_value;
            return s.str();
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: return value.value.text_value;
        case FREEXL_CELL_NULL: return "";
        default: return "<kind " + std::to_string(value.type) + ">";
    }
}

TEST_F(EntryQueueWorkbookTest, WriteBackKeepsHeadersAndSortsRecords) {
    // This workbook provides only the header rows. Its own records 5, 12 and 2000000000 have to
    // vanish when the table loaded from the record file is saved over it.
    dir_.Write(kXls, Fixture("entryqueue_cases.xls"));
    dir_.Write("Data/Table/EntryQueue.bex", TwoBex());
    // Undoes SetUp, so that the creation below takes its records from the .bex file.
    useBinaryTable = true;
    ASSERT_TRUE(CTableMng::CreateInstance());
    auto extra = std::make_unique<EntryQueueInfo>();
    extra->id = 7;
    extra->extra2 = 255;
    SetEntryQueueText(extra->imageFile, "bf_tundra.bmp");
    ASSERT_TRUE(CTableMng::InsertEntryQueue(7, extra));
    ASSERT_TRUE(CTableMng::SaveTable());
    EXPECT_TRUE(BoxRecorder::Boxes().empty());

    // Nothing but the new workbook is left beside it.
    std::vector<std::string> names;
    // Lists the directory to catch temporary or backup files that a save might leave behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path() + "/Data/Table"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"EntryQueue.bex", "EntryQueue.xls"}));

    // Our reader: the header rows as they were, the records in id order, all texts wide.
    tal::sheet::Workbook old;
    // The file on disk has been overwritten by now, so the old headers come from the fixture
    // again. Both temporary strings live until the end of this statement, which covers the whole
    // call to Load.
    ASSERT_TRUE(old.Load(std::span(reinterpret_cast<const uint8_t*>(Fixture("entryqueue_cases.xls").data()),
                                   Fixture("entryqueue_cases.xls").size())));
    tal::sheet::Workbook saved;
    ASSERT_TRUE(saved.Open(kXls)) << saved.LastError();
    tal::sheet::Sheet& before = *old.GetSheet(0);
    tal::sheet::Sheet& after = *saved.GetSheet(0);
    // Three header rows plus the two samples and the record added above.
    EXPECT_EQ(after.RowCount(), 6u);
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < tal::kEntryQueueColumns; ++column) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            const tal::sheet::Cell* a = before.FindCell(row, column);
            const tal::sheet::Cell* b = after.FindCell(row, column);
            // A position without a cell counts the same as an empty cell, on either side.
            const CellKind kind = a ? a->Kind() : CellKind::Empty;
            EXPECT_EQ(b ? b->Kind() : CellKind::Empty, kind);
            if (!a || !b) continue;
            EXPECT_EQ(b->GetNarrowText(), a->GetNarrowText());
            EXPECT_EQ(b->GetWideText(), a->GetWideText());
            EXPECT_EQ(b->GetDouble(), a->GetDouble());
        }
    const int32_t ids[] = {7, 101, 205};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(after.FindCell(3 + i, 0)->GetInteger(), ids[i]);
        EXPECT_EQ(after.FindCell(3 + i, 16)->Kind(), CellKind::WideText);
    }
    // Column 6 is extra2 of record 7, the first one after the headers; the byte is stored as 255
    // and not as -1.
    EXPECT_EQ(after.FindCell(3, 6)->GetInteger(), 255);

    // Loaded again, the workbook gives the same table.
    CTableMng reread;
    // Reads the workbook that SaveTable has just written, so this closes the circle from table to
    // file and back.
    ASSERT_TRUE(reread.ReloadFromXls());
    ASSERT_EQ(reread.Table().size(), 3u);
    for (const auto& [id, record] : CTableMng::GetInstance()->Table())
        tal::test::ExpectSameRecord(*reread.Find(id), *record);
}

TEST_F(EntryQueueWorkbookTest, FreeXlReadsTheWriteBack) {
    dir_.Write(kXls, Fixture("entryqueue_cases.xls"));
    CTableMng table;
    // The second sample has an empty draw reward: FreeXL refuses a workbook
    // with a zero-length string anywhere.
    for (EntryQueueInfo& sample : tal::tools::SampleEntryQueues()) {
        // Add takes the record over from the pointer, so each sample is copied into one of its
        // own.
        auto record = std::make_unique<EntryQueueInfo>(sample);
        ASSERT_TRUE(table.Add(static_cast<uint32_t>(sample.id), record));
    }
    // Makes sure the sample still has the empty text that this test depends on. Without it the
    // checks below could pass and prove nothing about empty strings.
    ASSERT_STREQ(table.Find(205)->drawReward, "");
    ASSERT_TRUE(table.Save());

    const void* handle = nullptr;
    ASSERT_EQ(freexl_open((dir_.Path() + "/" + kXls).c_str(), &handle), FREEXL_OK);
    // Checked apart from the return code, as the calls below need a usable handle.
    ASSERT_NE(handle, nullptr) << "FreeXL refused the workbook";
    // FreeXL answers questions about dimensions and cells for the active sheet, so one has to be
    // selected first.
    ASSERT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    unsigned rows = 0;
    unsigned short columns = 0;
    ASSERT_EQ(freexl_worksheet_dimensions(handle, &rows, &columns), FREEXL_OK);
    // Three header rows and two records; the records of the original workbook are gone.
    EXPECT_EQ(rows, 5u);
    EXPECT_EQ(columns, 17u);
    EXPECT_EQ(FreeXlCell(handle, 0, 0), "id");
    EXPECT_EQ(FreeXlCell(handle, 2, 0), "큐 번호");
    // A fraction in the header rows, which must survive the save as a number.
    EXPECT_EQ(FreeXlCell(handle, 2, 10), "8.5");
    EXPECT_EQ(FreeXlCell(handle, 3, 0), "101");
    EXPECT_EQ(FreeXlCell(handle, 3, 1), "GlacierRift");
    // Column 8 is extra4, a single byte whose value lies above 127 and so must not turn negative
    // on the way.
    EXPECT_EQ(FreeXlCell(handle, 3, 8), "250");
    EXPECT_EQ(FreeXlCell(handle, 3, 16), "bf_glacier.bmp");
    EXPECT_EQ(FreeXlCell(handle, 4, 0), "205");
    EXPECT_EQ(FreeXlCell(handle, 4, 2), "잿빛 광장");
    EXPECT_EQ(FreeXlCell(handle, 4, 13), "") << "the empty draw reward reads as a blank";
    EXPECT_EQ(FreeXlCell(handle, 4, 14), "Cinder Mark x1");
    EXPECT_EQ(FreeXlCell(handle, 4, 15), "상대 깃발을 먼저 가져오기");
    freexl_close(handle);
}

}  // namespace
