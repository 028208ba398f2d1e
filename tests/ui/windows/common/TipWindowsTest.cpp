// The tip box and the tip of the day: page turning, title lines, the dots
// of a path, searching, and the start-up option both windows share.
#include "app/ClientInfo.h"
#include "app/SetupSettings.h"
#include "platform/Registry.h"
#include "script/CTipBoxMgr.h"
#include "script/CTipStore.h"
#include "support/TempDir.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIListBoxKeyed.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UITipOfTheDayWnd.h"
#include "ui/windows/common/UITipboxWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Fills the tip manager with a few tips, opens the tip box on them and steers it with the messages
// its buttons would send. The box and the manager share the current tip and page: a button message
// moves the manager's page index, and the tests call OnProcess before they read the page text. The
// tip manager, the setup settings and the registry are shared by the whole program, so SetUp
// prepares them and TearDown puts back what other tests could trip over. The tip of the day keeps
// its own list, which is loaded once, so its test asks the list for its size and texts.
class TipWindowsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // Comes after XDG_CONFIG_HOME has been pointed at the temporary folder, so that the
        // registry is read again with that folder in force.
        tal::platform::ReloadRegistry();
        RegisterCommonWindows();
        // The list of tips of the day loads once per program, whichever test comes first.
        dir.Write("tipOfTheday.txt", "First tip\nits second line\n#Second tip\n#Third tip\n#");
        // Load is not called here; the tests add the tips they need.
        CTipBoxMgr::CreateInstance();
        GetSetupSettings().showTipsAtStartup = 1;
    }
    void TearDown() override {
        // The windows go first, because the tip box works on the manager that is destroyed next.
        UIWindowMgr::ResetInstance();
        CTipBoxMgr::DestroyInstance();
        // The start-up test changes this setting, which outlives the fixture.
        GetSetupSettings().showTipsAtStartup = 1;
        UITest::TearDown();
    }
    // Follows the pointer without a check, so it may be used only between CreateInstance in SetUp
    // and DestroyInstance in TearDown.
    static CTipBoxMgr& Tips() { return *CTipBoxMgr::GetInstance(); }
    // The one listed tip, so that the box opens on it.
    static void OnlyTip(const std::string& title, int pages) {
        Tips().AddTip(5, title, 1, "");
        // The doubled backslash puts a backslash and the letter n into the page, not a line break.
        // The box has to make the break itself, which is why the page is expected as two rows.
        for (int p = 1; p <= pages; ++p) Tips().AddPage(5, "Page " + std::to_string(p) + "\\nsecond line");
    }
    // Null when the window is missing or of another type. While a box is open this returns the
    // same one, so a test that wants a new box has to delete the old one first.
    UITipboxWnd* Open() { return dynamic_cast<UITipboxWnd*>(mgr().MakeWindow(UITipboxWnd::kWindowId)); }
    static std::vector<std::string> Rows(const UITextViewer* viewer) { return viewer->rows; }
    // Reads the stored option past the setup settings. 99 means that the key could not be opened
    // and 98 that the value is absent or not a four-byte number; neither can be mistaken for 0 or
    // 1.
    static uint32_t RegistryOption() {
        using namespace tal::platform;
        RegKey key = 0;
        if (!OpenRegistryKey(HKEY_LOCAL_MACHINE, kProductRegistryKey, key)) return 99;
        uint32_t type = 0;
        std::vector<uint8_t> data;
        const bool found = QueryRegistryValue(key, "SHOWTIPSATSTARTUP", type, data);
        CloseRegistryKey(key);
        // Only the first of the four bytes is returned, which is enough for 0 and 1 stored low
        // byte first.
        return found && type == REG_DWORD && data.size() == 4 ? data[0] : 98;
    }

    tal::test::TempDir dir{true};
};

TEST_F(TipWindowsTest, PagesTurnAndTheirButtonsFollow) {
    OnlyTip("Ferries", 3);
    UITipboxWnd* box = Open();
    ASSERT_NE(box, nullptr);
    // Half of the 160 pixels by which 800 exceeds 640 is added to 120, which gives x = 200.
    EXPECT_EQ(box->x, 120 + (800 - 640) / 2);
    box->OnProcess();
    EXPECT_EQ(Rows(box->pageText), (std::vector<std::string>{"Page 1", "second line"}));
    EXPECT_TRUE(box->prevButton->disabled);
    EXPECT_FALSE(box->nextButton->disabled);
    EXPECT_EQ(box->pageLabel->fullText + box->countLabel->fullText, "1/3");
    box->SendMsg(nullptr, 6, UITipboxWnd::kNextId);
    box->SendMsg(nullptr, 6, UITipboxWnd::kNextId);
    box->OnProcess();
    // The index counts from 0 while the label counts from 1, so index 2 reads "3/3".
    EXPECT_EQ(Tips().m_pageIndex, 2);
    EXPECT_TRUE(box->nextButton->disabled);
    EXPECT_FALSE(box->prevButton->disabled);
    EXPECT_EQ(Rows(box->pageText).front(), "Page 3");
    EXPECT_EQ(box->pageLabel->fullText + box->countLabel->fullText, "3/3");
    // Both labels centred together in the 36 pixels from x = 426.
    const int p = box->GetTextWidth("3", 0, 0, 12, true, false), c = box->GetTextWidth("/3", 0, 0, 12, false, false);
    // With text widths of 6 and 10, say, 20 pixels are left over, and the first label starts 10
    // in, at 436. The division drops an odd pixel.
    EXPECT_EQ(box->pageLabel->x, 426 + (36 - c - p) / 2);
    EXPECT_EQ(box->countLabel->x, box->pageLabel->x + p);
    box->SendMsg(nullptr, 6, UITipboxWnd::kNextId);  // already on the last page
    EXPECT_EQ(Tips().m_pageIndex, 2);
    box->SendMsg(nullptr, 6, UITipboxWnd::kPrevId);
    EXPECT_FALSE(box->nextButton->disabled);
    box->SendMsg(nullptr, 6, UITipboxWnd::kPrevId);
    EXPECT_TRUE(box->prevButton->disabled);
    EXPECT_EQ(Tips().m_pageIndex, 0);
}

TEST_F(TipWindowsTest, ATipWithoutPagesShowsNone) {
    OnlyTip("Blank", 0);
    UITipboxWnd* box = Open();
    ASSERT_NE(box, nullptr);
    box->OnProcess();
    EXPECT_TRUE(Rows(box->pageText).empty());
    EXPECT_TRUE(box->nextButton->disabled);
    // Sent straight to the window, past the disabled button, so the window has to refuse the turn
    // by itself.
    box->SendMsg(nullptr, 6, UITipboxWnd::kNextId);
    box->OnProcess();
    EXPECT_EQ(Tips().m_pageIndex, 0);
    EXPECT_TRUE(Rows(box->pageText).empty());
}

TEST_F(TipWindowsTest, LongTitlesTakeTwoLinesAndMoveTheText) {
    // Words after '#' are not shown, and a title too long for two lines loses its end. The second
    // line pushes the text down by 20 and takes 20 from its height, so the bottom stays at 315: 70
    // + 245 and 90 + 225.
    const struct {
        const char* title;
        std::vector<std::string> shown;
        int textY, textH;
    } cases[] = {
        {"Short#hidden words", {"Short"}, 70, 245},
        {"The ferry crossing to the vale and back again by night and by day",
         {"The ferry crossing to the", "vale and back again by night"}, 90, 225},
    };
    for (const auto& c : cases) {
        // Every pass uses tip number 5 again, so the previous tip has to go first.
        Tips().m_tips.clear();
        OnlyTip(c.title, 1);
        UITipboxWnd* box = Open();
        ASSERT_NE(box, nullptr);
        std::vector<std::string> shown;
        // Title lines that are not in use stay in the array but hidden, so only the visible ones
        // count.
        for (UIStaticText* line : box->titleLines)
            if (line->shown) shown.push_back(line->fullText);
        EXPECT_EQ(shown, c.shown) << c.title;
        EXPECT_EQ(box->pageText->y, c.textY) << c.title;
        EXPECT_EQ(box->pageText->height, c.textH) << c.title;
        // Without this the next pass would get the same window back, still laid out for the
        // previous title.
        mgr().DeleteWindow(UITipboxWnd::kWindowId);
    }
}

TEST_F(TipWindowsTest, DotsLightOneBy300MsAndGoOutTogether) {
    OnlyTip("Dots", 1);
    Tips().AddPageEx(5, {6, 0, 0, 0, 40, 0, 4.0f});
    UITipboxWnd* box = Open();
    ASSERT_NE(box, nullptr);
    std::vector<float> xs;
    for (const auto& p : box->pathPoints) xs.push_back(p.x);
    // The path of 40 pixels is cut into four steps of 10. Each dot stands at the start of its
    // step, so x = 40 gets none.
    EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 30}));
    std::vector<int> lit;
    for (int step = 0; step < 6; ++step) {
        clock.Advance(300);
        box->OnProcess();
        int n = 0;
        for (const auto& p : box->pathPoints) n += p.shown;
        lit.push_back(n);
    }
    // One round takes five steps: four to light the dots and one with all of them out. The sixth
    // step begins the next round with one dot.
    EXPECT_EQ(lit, (std::vector<int>{1, 2, 3, 4, 0, 1}));
}

TEST_F(TipWindowsTest, SearchShowsTitlesAndAChoiceBringsThePagesBack) {
    // The word searched for below stands only after the '#' in both tips, so finding them proves
    // that the hidden words are searched, while the result list shows the part before it.
    Tips().AddTip(2, "Refining#upgrade weapon", 1, "");
    Tips().AddPage(2, "Take the ore to the smith.");
    Tips().AddPage(2, "Luck helps.");
    Tips().AddTip(1001, "Harbour tolls#weapon", 1, "");
    UITipboxWnd* box = Open();
    ASSERT_NE(box, nullptr);

    box->searchEdit->SetText("nothing like it");
    box->SendMsg(nullptr, 6, UITipboxWnd::kSearchId);
    EXPECT_TRUE(box->searchList->shown);
    EXPECT_EQ(box->searchList->GetRowCount(), 0);
    EXPECT_FALSE(Tips().HasFoundTips());  // the no-results picture
    EXPECT_FALSE(box->nextButton->shown);
    EXPECT_FALSE(box->prevButton->shown);
    // A search empties the field, so pressing the button again would find nothing to look for.
    EXPECT_EQ(box->searchEdit->GetText(), "");

    box->searchEdit->SetText("weapon");
    box->SendMsg(nullptr, 0);  // Enter searches
    ASSERT_EQ(box->searchList->rows, (std::vector<std::string>{"Refining", "Harbour tolls"}));
    box->searchList->selectedRow = 1;
    // Stands in for a click in the result list: the row is selected by hand and the tip's number,
    // 1001, travels as the extra argument.
    box->SendMsg(box->searchList, 6, UITipboxWnd::kListId, 1001);
    EXPECT_FALSE(box->searchList->shown);
    EXPECT_TRUE(box->nextButton->shown);
    // The stored title keeps its hidden words; they are cut only for display.
    EXPECT_EQ(Tips().m_currentTip.title, "Harbour tolls#weapon");

    // An empty field does nothing.
    box->SendMsg(nullptr, 6, UITipboxWnd::kSearchId);
    EXPECT_FALSE(box->searchList->shown);
}

TEST_F(TipWindowsTest, ShowTipByNumberKeepsTheWindow) {
    OnlyTip("First", 1);
    Tips().AddTip(1002, "By number", 1, "");
    Tips().AddPage(1002, "Asked for by a notice.");
    UITipboxWnd* box = Open();
    ASSERT_NE(box, nullptr);
    box->ShowTip(1002);
    // The same pointer shows that ShowTip changed the tip inside the open box and that no second
    // box was made.
    EXPECT_EQ(mgr().MakeWindow(UITipboxWnd::kWindowId), box);
    box->OnProcess();
    EXPECT_EQ(box->titleLines[0]->fullText, "By number");
    EXPECT_EQ(Rows(box->pageText), (std::vector<std::string>{"Asked for by a notice."}));
    box->ShowTip(4444);  // unknown: the tip stays
    EXPECT_EQ(box->titleLines[0]->fullText, "By number");
}

TEST_F(TipWindowsTest, TheStartUpOptionIsSharedAndKept) {
    UITipOfTheDayWnd* day = dynamic_cast<UITipOfTheDayWnd*>(mgr().MakeWindow(UITipOfTheDayWnd::kWindowId));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->startupCheck->state, 1);
    day->startupCheck->OnLBtnDown(1, 1);
    EXPECT_EQ(GetSetupSettings().showTipsAtStartup, 0u);
    // The click has to reach both the setting in memory and the stored value.
    EXPECT_EQ(RegistryOption(), 0u);
    OnlyTip("Seen after", 1);
    UITipboxWnd* box = Open();
    ASSERT_NE(box, nullptr);
    // The box is opened after the click in the other window, so it must start from the changed
    // setting.
    EXPECT_EQ(box->startupCheck->state, 0);
    box->startupCheck->OnLBtnDown(1, 1);
    EXPECT_EQ(GetSetupSettings().showTipsAtStartup, 1u);
    EXPECT_EQ(RegistryOption(), 1u);
    box->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(mgr().GetWindow(UITipboxWnd::kWindowId), nullptr);
}

TEST_F(TipWindowsTest, TipOfTheDayPagesWrapAround) {
    UITipOfTheDayWnd* day = dynamic_cast<UITipOfTheDayWnd*>(mgr().MakeWindow(UITipOfTheDayWnd::kWindowId));
    ASSERT_NE(day, nullptr);
    // The list loads once per program, from the file of whichever test came first.
    CTipStore& list = UITipOfTheDayWnd::TipList();
    const int n = list.CountTipsOfTheDay();
    // With a single tip both buttons would stay on index 0, and wrapping could not be told from
    // standing still.
    ASSERT_GE(n, 2);
    // Starts on the last tip so that one step forward has to wrap; with three tips, index 2 goes
    // to 0.
    day->tipIndex = n - 1;
    day->SendMsg(nullptr, 6, UITipOfTheDayWnd::kNextId);
    EXPECT_EQ(day->tipIndex, 0);
    const CTipStore::Tip first = list.GetTipOfTheDay(0);
    ASSERT_GE(day->viewer->rows.size(), 2u);  // the header, then the tip's lines
    EXPECT_EQ(day->viewer->rows[1], first[0]);
    day->SendMsg(nullptr, 6, UITipOfTheDayWnd::kPrevId);
    EXPECT_EQ(day->tipIndex, n - 1);
    EXPECT_EQ(day->viewer->rows[1], list.GetTipOfTheDay(n - 1).front());
    day->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(mgr().GetWindow(UITipOfTheDayWnd::kWindowId), nullptr);
}

}  // namespace
