/*
 * Drives the table manager through its static calls: first with no instance, then through
 * creation, lookup, insertion, reload, replacement and destruction, and last with files that
 * cannot be loaded. The global useBinaryTable picks what a creation reads, the .bex record file
 * when true and the .xls workbook when false. Each test puts its files under Data/Table of a
 * temporary directory, and a recorder collects the message boxes, because a creation reports a
 * failed load only through a box and the table it leaves behind.
 */
#include "spreadsheet/CTableMng.h"

#include "SampleTables.h"
#include "support/TempDir.h"
#include "EntryQueueTableExpect.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tal::test::BoxRecorder;
using tal::test::ExpectTableHolds;
using tal::test::kBexLoadFail;
using tal::test::kXlsLoadFail;

// An unknown name is recorded as a failure but does not stop the test; the caller goes on with an
// empty vector.
std::vector<uint8_t> SampleFile(const std::string& name) {
    for (auto& [file, bytes] : tal::tools::SampleBexFiles())
        if (file == name) return bytes;
    ADD_FAILURE() << name;
    return {};
}

class TableMngTest : public ::testing::Test {
protected:
    // The instance and the flag are both global, so either one left as a test set it would carry
    // over into the next test in the same process.
    void TearDown() override {
        CTableMng::DestroyInstance();
        useBinaryTable = true;
    }
    tal::test::TempDir dir_{true};
    BoxRecorder boxes_;
};

TEST_F(TableMngTest, ForwardersAnswerNothingWithoutAnInstance) {
    auto record = std::make_unique<EntryQueueInfo>();
    EXPECT_EQ(CTableMng::GetInstance(), nullptr);
    EXPECT_EQ(CTableMng::FindEntryQueue(101), nullptr);
    EXPECT_FALSE(CTableMng::Reload());
    EXPECT_FALSE(CTableMng::InsertEntryQueue(1, record));
    // A refused insertion must not consume the record: the caller's pointer is still set, just as
    // with the repeated id in the next test.
    EXPECT_NE(record, nullptr);
    EXPECT_FALSE(CTableMng::SaveTable());
    CTableMng::DestroyInstance();
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

TEST_F(TableMngTest, RecordFileLoadsAtCreationAndReloadsFromScratch) {
    dir_.Write("Data/Table/EntryQueue.bex", SampleFile("two.bex"));
    ASSERT_TRUE(CTableMng::CreateInstance());
    CTableMng* first = CTableMng::GetInstance();
    ASSERT_NE(first, nullptr);
    const auto samples = tal::tools::SampleEntryQueues();
    ExpectTableHolds(first->Table(), samples);
    EXPECT_EQ(CTableMng::FindEntryQueue(205), first->Find(205));
    EXPECT_EQ(CTableMng::FindEntryQueue(300), nullptr);

    // An id already present leaves the record with its caller.
    auto taken = std::make_unique<EntryQueueInfo>();
    taken->id = 101;
    EXPECT_FALSE(CTableMng::InsertEntryQueue(101, taken));
    ASSERT_NE(taken, nullptr);
    // The record that was refused for id 101 is used again under a free id, and this time the null
    // pointer shows that the table took it.
    taken->id = 300;
    EXPECT_TRUE(CTableMng::InsertEntryQueue(300, taken));
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(CTableMng::FindEntryQueue(300)->id, 300);

    EXPECT_TRUE(CTableMng::Reload());
    // Sizes are compared too, so record 300 inserted above must be gone. The pointer first is
    // still used here, since a reload refills the same instance.
    ExpectTableHolds(first->Table(), samples);

    // A second creation replaces the instance.
    ASSERT_TRUE(CTableMng::CreateInstance());
    ExpectTableHolds(CTableMng::GetInstance()->Table(), samples);
    CTableMng::DestroyInstance();
    EXPECT_EQ(CTableMng::GetInstance(), nullptr);
    EXPECT_TRUE(BoxRecorder::Boxes().empty());
}

TEST_F(TableMngTest, RecordFileFaultsShowThePathAndFailTheLoad) {
    struct Case {
        const char* what;
        const char* file;  // null: no file at all
        size_t records;
    };
    const Case cases[] = {
        {"missing", nullptr, 0},
        {"cut short", "short.bex", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case wrote, so that "missing" really has no file whatever the
        // order of the cases.
        std::filesystem::remove_all(dir_.Path() + "/Data");
        if (c.file) dir_.Write("Data/Table/EntryQueue.bex", SampleFile(c.file));
        BoxRecorder::Boxes().clear();
        ASSERT_TRUE(CTableMng::CreateInstance()) << "creation reports success whatever the load";
        EXPECT_EQ(CTableMng::GetInstance()->Table().size(), c.records);
        EXPECT_EQ(BoxRecorder::Boxes(), std::vector{kBexLoadFail});
        EXPECT_FALSE(CTableMng::Reload());
        // Still the same count after a second failed load: the one whole record of short.bex is
        // neither lost nor doubled.
        EXPECT_EQ(CTableMng::GetInstance()->Table().size(), c.records);
    }
}

TEST_F(TableMngTest, UnreadableWorkbookFailsLoadAndSave) {
    useBinaryTable = false;
    // A good record file lies beside the workbook the whole time. The empty table below shows that
    // a failed workbook load does not fall back to it; it is read only by the explicit
    // ReloadFromBex, which gives SaveTable records to write.
    dir_.Write("Data/Table/EntryQueue.bex", SampleFile("two.bex"));
    const char* const workbooks[] = {nullptr, "not a workbook at all", ""};
    for (const char* workbook : workbooks) {
        SCOPED_TRACE(workbook ? workbook : "missing");
        const std::string path = dir_.Path() + "/Data/Table/EntryQueue.xls";
        std::filesystem::remove(path);
        if (workbook) dir_.Write("Data/Table/EntryQueue.xls", std::string(workbook));
        BoxRecorder::Boxes().clear();
        ASSERT_TRUE(CTableMng::CreateInstance());
        EXPECT_TRUE(CTableMng::GetInstance()->Table().empty());
        EXPECT_EQ(BoxRecorder::Boxes(), std::vector{kXlsLoadFail});
        EXPECT_FALSE(CTableMng::Reload());

        // Saving needs the old workbook's header rows; what is there stays.
        ASSERT_TRUE(CTableMng::GetInstance()->ReloadFromBex());
        EXPECT_FALSE(CTableMng::SaveTable());
        if (workbook)
            EXPECT_EQ(dir_.Read("Data/Table/EntryQueue.xls"), workbook);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
    }
}

}  // namespace
