// Waypoint files in "Navigationdata": reading lines into results, the file
// names that may be opened, and the pop-up list of the files.
#include "platform/Fs.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIComboBoxWnd.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviDataFiles.h"

#include <gtest/gtest.h>

namespace data_files_test {

// Each test writes files below a temporary directory and loads them into the shared navigation
// manager, which knows one map, "harrowgate", so a line naming another map is refused. Entries are
// checked against the map's pointer, hence the harrowgate member.
class NaviDataFilesTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        tal::ui::InstallControlKit();
        harrowgate = new CNavi_Map(0, "harrowgate", "Harrowgate", 300, 300, 5001);
        navi().AddMap(harrowgate);
    }
    void TearDown() override {
        // The manager is a singleton, so whatever stays in it reaches the next test. Results point
        // at map entries, so they go before the tables that hold the maps.
        navi().ClearResults();
        navi().ClearRows();
        navi().ClearNaviTables();
        tal::ui::UninstallControlKit();
        UITest::TearDown();
    }
    static CNaviMgr& navi() { return CNaviMgr::GetInstance(); }
    // The loader takes a list of names and an index into it; one name with index 0 is the plain
    // case.
    bool Load(const std::string& name) { return tal::navi::LoadNaviDataFileAt({name}, 0, start, nullptr); }

    tal::test::TempDir dir{true};
    // Members are initialised in declaration order, so dir exists before this line asks for the
    // current directory. Load finds what dir.Write wrote because both mean the same place.
    std::string start = tal::platform::CurrentDirectory();
    CNavi_Map* harrowgate = nullptr;
};

TEST_F(NaviDataFilesTest, EachLineBecomesAnEntryOrIsSkipped) {
    struct Case {
        const char* what;
        std::string line;
        bool taken;
        int x, y;
        std::string text;
    };
    // The first word is the map, the second the cell, and each further word is added to the text
    // with one space before it: ",,harrowgate ,\t 3/4 ,, far  east" gives (3, 4) and " far east".
    // Cells run from 0 to 500 inclusive, whatever the map's own size of 300. The last row passes
    // its length of 16, as a plain literal would stop at the zero byte.
    const Case cases[] = {
        {"words", "harrowgate 150/150 Tool\tDealer\n", true, 150, 150, " Tool Dealer"},
        {"comma-joined", "harrowgate,150/150\n", true, 150, 150, ""},
        {"runs of separators", ",,harrowgate ,\t 3/4 ,, far  east\n", true, 3, 4, " far east"},
        {"CR LF in the description", "harrowgate 10/20 Old Well\r\n", true, 10, 20, " Old Well\r"},
        {"CR LF after the cell", "harrowgate 11/21\r\n", true, 11, 21, ""},
        {"upper corner", "harrowgate 0/500", true, 0, 500, ""},
        {"cell without a slash", "harrowgate 150 150\n", false, 0, 0, ""},
        {"x of 501", "harrowgate 501/20\n", false, 0, 0, ""},
        {"negative x", "harrowgate -1/20\n", false, 0, 0, ""},
        {"wrong case", "Harrowgate 1/1\n", false, 0, 0, ""},
        {"one word", "harrowgate\n", false, 0, 0, ""},
        {"zero byte ends the line", std::string("harrowgate\0 1/1\n", 16), false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        dir.Write("Navigationdata/one.txt", c.line);
        ASSERT_TRUE(Load("one.txt")) << c.what;
        // A load replaces the earlier results, so the count is 1 or 0 and does not grow from case
        // to case. Loading succeeds even when its one line is refused.
        ASSERT_EQ(navi().GetResultCount(), c.taken ? 1 : 0) << c.what;
        if (!c.taken) continue;
        const NaviTarget got = navi().GetResultEntry(0);
        EXPECT_EQ(got.kind, 0) << c.what;
        EXPECT_EQ(got.entry, harrowgate) << c.what;
        EXPECT_EQ(std::make_pair(got.x, got.y), std::make_pair(c.x, c.y)) << c.what;
        EXPECT_EQ(got.text, c.text) << c.what;
        EXPECT_EQ(navi().ResultRows(), (std::vector<std::vector<int>>{{0}})) << c.what;
    }
}

TEST_F(NaviDataFilesTest, LongLinesAreReadInPiecesOf1023Bytes) {
    // The first piece ends after 1023 bytes; the rest of the line is a line of its own.
    const std::string head = "harrowgate 5/5 ";
    // The head is 15 bytes, so 1008 letters fill the first piece and "harrowgate 7/8 tail" starts
    // the second. The 5000 letters make four full pieces and a rest of 908, none of them with a
    // cell, so they add no results.
    const std::string line = head + std::string(1023 - head.size(), 'a') + "harrowgate 7/8 tail\n" +
                             std::string(5000, 'b') + "\nharrowgate 9/9\n";
    dir.Write("Navigationdata/long.txt", line);
    ASSERT_TRUE(Load("long.txt"));
    ASSERT_EQ(navi().GetResultCount(), 3);
    // The text is the joining space and the 1008 letters, 1009 bytes.
    EXPECT_EQ(navi().GetResultEntry(0).text.size(), 1 + 1023 - head.size());
    EXPECT_EQ(navi().GetResultEntry(1).x, 7);
    EXPECT_EQ(navi().GetResultEntry(1).text, " tail");
    EXPECT_EQ(navi().GetResultEntry(2).y, 9);
    EXPECT_EQ(navi().ResultRows().size(), 3u);
}

TEST_F(NaviDataFilesTest, FilesThatCannotBeReadChangeNothing) {
    dir.Write("Navigationdata/good.txt", "harrowgate 1/2 spring\n");
    dir.Write("Navigationdata/bad.txt", "nowhere 1/2\nharrowgate 600/1\n");
    // This file lies one level above the data directory and holds a valid line, so following
    // "../secret.txt" would show as the text " outside".
    dir.Write("secret.txt", "harrowgate 3/3 outside\n");
    ASSERT_TRUE(Load("good.txt"));
    const std::string hostile[] = {"", "..", "../secret.txt", "..\\secret.txt", "sub/good.txt", "c:good.txt",
                                   "missing.txt"};
    for (const std::string& name : hostile) {
        EXPECT_FALSE(Load(name)) << name;
        ASSERT_EQ(navi().GetResultCount(), 1) << name;
        // The count alone would not notice one entry replaced by another, so the text is compared
        // too.
        EXPECT_EQ(navi().GetResultEntry(0).text, " spring") << name;
    }
    // Index 1 is one past the end of a list with one name; the next call has no names at all.
    EXPECT_FALSE(tal::navi::LoadNaviDataFileAt({"good.txt"}, 1, start, nullptr));
    EXPECT_FALSE(tal::navi::LoadNaviDataFileAt({}, 0, start, nullptr));
    EXPECT_EQ(tal::navi::NaviDataFilePath(start, "good.txt"), start + "\\Navigationdata\\good.txt");
    // A file whose lines are all refused empties the list.
    EXPECT_TRUE(Load("bad.txt"));
    EXPECT_EQ(navi().GetResultCount(), 0);
}

TEST_F(NaviDataFilesTest, TheListOpensBesideTheNavigationWindow) {
    auto* nav = Listed<RecordingWnd>(300, 100, 280, 200);
    // The old name shows that the list is emptied even when no file is found and no window opens.
    std::vector<std::string> names = {"stale.txt"};
    EXPECT_FALSE(tal::navi::OpenNaviDataFileList(*nav, start, names));
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(mgr().GetWindow(UIComboBoxWnd::kWindowId), nullptr);

    for (int i = 0; i < 12; ++i) dir.Write("Navigationdata/route" + std::to_string(i) + ".txt", "");
    dir.Write("Navigationdata/notes.md", "");
    ASSERT_TRUE(tal::navi::OpenNaviDataFileList(*nav, start, names));
    EXPECT_EQ(names.size(), 12u);
    auto* popup = dynamic_cast<UIComboBoxWnd*>(mgr().GetWindow(UIComboBoxWnd::kWindowId));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->list, nullptr);
    // The rows and the caller's names must agree in order, so that a row number can serve as an
    // index into names.
    EXPECT_EQ(popup->list->rows, names);
    EXPECT_EQ(popup->list->selectedRow, 0);
    EXPECT_EQ(popup->list->targetId, 203);
    EXPECT_EQ(std::make_pair(popup->width, popup->height), std::make_pair(160, 160));
    // The pop-up starts at x 415 and is 160 wide, so it ends at 575, five short of the window's
    // right edge at 580.
    EXPECT_EQ(std::make_pair(popup->x, popup->y), std::make_pair(300 + 280 - 165, 100 + 36));
}

}  // namespace data_files_test
