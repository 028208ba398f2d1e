// The table tool on the sample files: prints them, and writes a record file
// back as the workbook, which then prints the same table.
#include "support/TempDir.h"
#include "tools/RunTool.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using tal::test::RunTool;

TEST(TableTool, RoundTripsTheSampleFiles) {
    tal::test::TempDir dir;
    const std::string fixtures = dir.Path() + "/fixtures";
    // Writes the sample record files into the directory, which the following commands then read.
    ASSERT_EQ(RunTool("tabletool make-fixtures " + fixtures).status, 0);

    const auto two = RunTool("tabletool print " + fixtures + "/two.bex");
    ASSERT_EQ(two.status, 0) << two.out;
    // One line for each record, with its 17 fields in column order and bars between them. The
    // empty draw reward of record 205 shows as two bars in a row.
    EXPECT_EQ(two.out,
              "101|GlacierRift|Glacier Rift|10|10|1|2|3|250|3|80|99|Rime Badge x3|Rime Badge x2|Rime Badge x1|"
              "Hold two of the three beacons|bf_glacier.bmp\n"
              "205|AshenCourt|잿빛 광장|5|7|0|0|0|0|2|60|0|Cinder Mark x5||Cinder Mark x1|"
              "상대 깃발을 먼저 가져오기|bf_ashen.bmp\n");
    EXPECT_EQ(RunTool("tabletool print " + std::string(TAL_SHEET_DATA_DIR) + "/entryqueue_sample.xls").out, two.out);
    // The file repeats id 101, and the later record is dropped, so the output does not differ from
    // that of two.bex.
    EXPECT_EQ(RunTool("tabletool print " + fixtures + "/repeated.bex").out, two.out);
    const auto count0 = RunTool("tabletool print " + fixtures + "/count0.bex");
    EXPECT_EQ(count0.status, 0);
    EXPECT_EQ(count0.out, "");
    // A cut file makes the command fail, but the record that is whole is still printed before
    // that.
    const auto cut = RunTool("tabletool print " + fixtures + "/short.bex");
    EXPECT_NE(cut.status, 0);
    // Compares just the first line with its newline, since other output may follow it. If there
    // were no newline at all, npos + 1 would wrap to 0 and the left side would be an empty string,
    // which fails the check.
    EXPECT_EQ(cut.out.substr(0, cut.out.find('\n') + 1), two.out.substr(0, two.out.find('\n') + 1));

    // The record file written back as the workbook, over the sample one's headers.
    const std::string game = dir.Path() + "/game";
    std::filesystem::create_directories(game + "/Data/Table");
    // The save command gets only the game directory and looks for both files under Data/Table, so
    // they need these names.
    std::filesystem::copy_file(fixtures + "/two.bex", game + "/Data/Table/EntryQueue.bex");
    std::filesystem::copy_file(std::string(TAL_SHEET_DATA_DIR) + "/entryqueue_cases.xls",
                               game + "/Data/Table/EntryQueue.xls");
    // Takes the records from the .bex file and writes them over the workbook, whose own records
    // must no longer show up when it is printed.
    const auto saved = RunTool("tabletool save bex " + game);
    ASSERT_EQ(saved.status, 0) << saved.out;
    EXPECT_EQ(RunTool("tabletool print " + game + "/Data/Table/EntryQueue.xls").out, two.out);
    // Now the source is the workbook that the tool itself wrote one step earlier, so its own
    // output has to be readable and stay the same when saved again.
    const auto again = RunTool("tabletool save xls " + game);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(RunTool("tabletool print " + game + "/Data/Table/EntryQueue.xls").out, two.out);
}

// Texts another writer kept in the 8-bit form (xlwt: every character below
// U+0100) print as those characters, and a save writes them back as they
// were; the workbook's path need not be ASCII. A text longer than a field
// keeps its first 259 bytes of whole characters.
TEST(TableTool, KeepsTextsOfThe8BitForm) {
    tal::test::TempDir dir;
    const std::string game = dir.Path() + "/Donn\u00e9es";
    std::filesystem::create_directories(game + "/Data/Table");
    std::filesystem::copy_file(std::string(TAL_SHEET_DATA_DIR) + "/entryqueue_latin.xls",
                               game + "/Data/Table/EntryQueue.xls");
    // A second copy under a Korean file name: print is tested on this one, while save works on the
    // copy under Data/Table.
    std::filesystem::copy_file(std::string(TAL_SHEET_DATA_DIR) + "/entryqueue_latin.xls", game + "/\ud45c.xls");
    std::string cut;
    // The character takes two bytes, so 129 of them make 258; one more would need 260, beyond the
    // 259 that a field can hold.
    for (int i = 0; i < 129; ++i) cut += "\u00e9";
    const std::string expected = "301|Stra\u00dfe|25\u00b0C|2|2|0|0|0|0|0|1|99|\u00b15 levels|Caf\u00e9 Arena|plain|" +
                                 cut + "|bf_latin.bmp\n";
    const auto printed = RunTool("tabletool print " + game + "/\ud45c.xls");
    ASSERT_EQ(printed.status, 0) << printed.out;
    EXPECT_EQ(printed.out, expected);
    const auto saved = RunTool("tabletool save xls " + game);
    ASSERT_EQ(saved.status, 0) << saved.out;
    EXPECT_EQ(RunTool("tabletool print " + game + "/Data/Table/EntryQueue.xls").out, expected);

    // Another reader sees the characters too.
    const void* handle = nullptr;
    ASSERT_EQ(freexl_open((game + "/Data/Table/EntryQueue.xls").c_str(), &handle), FREEXL_OK);
    ASSERT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    const std::pair<unsigned short, std::string> cells[] = {
        {1, "Stra\u00dfe"}, {2, "25\u00b0C"}, {12, "\u00b15 levels"}, {13, "Caf\u00e9 Arena"}};
    for (const auto& [column, text] : cells) {
        FreeXL_CellValue value;
        ASSERT_EQ(freexl_get_cell_value(handle, 3, column, &value), FREEXL_OK);
        // FreeXL reports text cells as one of two kinds, depending on whether the text is stored
        // in the cell or in the shared string table; both are fine here.
        ASSERT_TRUE(value.type == FREEXL_CELL_TEXT || value.type == FREEXL_CELL_SST_TEXT) << column;
        EXPECT_EQ(std::string(value.value.text_value), text);
    }
    freexl_close(handle);
}

// Texts the client's home code page cannot hold print whole as UTF-8, and a
// save writes back what was read (another reader sees the same characters).
TEST(TableTool, AWorkbookRoundTripKeepsEveryText) {
    tal::test::TempDir dir;
    const std::string game = dir.Path() + "/game";
    std::filesystem::create_directories(game + "/Data/Table");
    const std::string workbook = game + "/Data/Table/EntryQueue.xls";
    std::filesystem::copy_file(std::string(TAL_SHEET_DATA_DIR) + "/entryqueue_unicode.xls", workbook);
    std::string longText;
    // Three bytes each in UTF-8: 86 make 258, and the next one would end at 261, past the 259
    // bytes a text may have.
    for (int i = 0; i < 86; ++i) longText += "\u1ebf";  // 258 of the 300 bytes
    // Pairs of column and text for record 401. They serve twice: joined with bars for the printed
    // line, and one by one for the cells that FreeXL reads. The picture character in column 12
    // lies above U+FFFF and takes two UTF-16 units, so it also tests surrogate pairs.
    const std::vector<std::pair<unsigned short, std::string>> texts401 = {
        {1, "\u00e9t\u00e9 \u00e0 \u00e7a"},
        {2, "Ti\u1ebfng Vi\u1ec7t Arena"},
        {12, "\U0001F3F0 x2"},
        {13, "\u0645\u0631\u062d\u0628\u0627"},
        {14, "\uc7bf\ube5b \u00e9t\u00e9"},
        {15, longText},
        {16, "bf_\u00e9t\u00e9.bmp"}};
    // The nine numbers of columns 3 to 11 stand between the second and the third text of the list.
    const std::string expected = "401|" + texts401[0].second + "|" + texts401[1].second + "|3|3|0|0|0|0|1|10|0|" +
                                 texts401[2].second + "|" + texts401[3].second + "|" + texts401[4].second + "|" +
                                 longText + "|" + texts401[6].second + "\n" +
                                 "402|Caf\u00e9 Arena|plain|2|2|0|0|0|0|0|1|99|a|b|c|d|e\n";
    const auto printed = RunTool("tabletool print " + workbook);
    ASSERT_EQ(printed.status, 0) << printed.out;
    EXPECT_EQ(printed.out, expected);
    // The second round reads what the first one wrote, so a text that changes a little with each
    // save is noticed.
    for (int round = 0; round < 2; ++round) {
        const auto saved = RunTool("tabletool save xls " + game);
        ASSERT_EQ(saved.status, 0) << saved.out;
        EXPECT_EQ(RunTool("tabletool print " + workbook).out, expected) << round;
    }

    const void* handle = nullptr;
    ASSERT_EQ(freexl_open(workbook.c_str(), &handle), FREEXL_OK);
    ASSERT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
    for (const auto& [column, text] : texts401) {
        FreeXL_CellValue value;
        // Row 3 is the first after the headers, and 401 is the lower of the two ids.
        ASSERT_EQ(freexl_get_cell_value(handle, 3, column, &value), FREEXL_OK);
        ASSERT_TRUE(value.type == FREEXL_CELL_TEXT || value.type == FREEXL_CELL_SST_TEXT) << column;
        EXPECT_EQ(std::string(value.value.text_value), text) << column;
    }
    freexl_close(handle);
}

TEST(TableTool, RefusesWhatItCannotRead) {
    tal::test::TempDir dir;
    // Status 2 stands for a command the tool cannot make sense of: no arguments here, a file type
    // it does not know in the next line. A workbook that is missing or unreadable only has to give
    // some status other than 0.
    EXPECT_EQ(RunTool("tabletool").status, 2);
    EXPECT_EQ(RunTool("tabletool print " + dir.Path() + "/none.txt").status, 2);
    EXPECT_NE(RunTool("tabletool print " + dir.Path() + "/none.xls").status, 0);
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // tool starts.
    std::ofstream(dir.Path() + "/garbage.xls") << "not a workbook";
    EXPECT_NE(RunTool("tabletool print " + dir.Path() + "/garbage.xls").status, 0);
    // No workbook to keep the header rows of: nothing is written.
    std::filesystem::create_directories(dir.Path() + "/Data/Table");
    const auto saved = RunTool("tabletool save bex " + dir.Path());
    EXPECT_NE(saved.status, 0);
    // A failed save must not leave a new or partly written workbook behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/Data/Table/EntryQueue.xls"));
}

}  // namespace
